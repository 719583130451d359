#include "game/util/RotateSc.h"

FI_DEFINE_TYPE(RotateSc)

void RotateSc::Reflect(fi::TypeBuilder<RotateSc>& t) { t.field("Speed", &RotateSc::Speed); }

void RotateSc::FixedUpdate() {
    // A turn about the object's own up axis, applied in its own space, so that axis never tilts.
    fi::Transform* self = transform();
    self->SetLocalRotation(self->localRotation() * fi::Quaternion::Euler(0.0f, Speed, 0.0f));
}
