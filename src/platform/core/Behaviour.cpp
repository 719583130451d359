/*
 * Passes a behaviour's enabled switch to its scene, and its coroutines and delayed calls to the
 * scene's routine scheduler, naming itself as their owner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fi {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Scene* s = scene()) s->OnEnabledChanged(this);
}

// The object's hierarchy flag already covers its ancestors, so no walk up the parents is needed.
bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject() && gameObject()->activeInHierarchy();
}

// These calls need a scene: the behaviour must be attached before it starts, stops or asks about
// anything.
void Behaviour::StartCoroutine(std::string_view name) { scene()->routines_.StartRoutine(this, name); }
void Behaviour::StopCoroutine(std::string_view name) { scene()->routines_.StopRoutine(this, name); }
void Behaviour::StopAllCoroutines() { scene()->routines_.StopRoutines(this); }
void Behaviour::Invoke(std::string_view op, float seconds) { scene()->routines_.AddInvoke(this, op, seconds); }
void Behaviour::CancelInvoke(std::string_view op) { scene()->routines_.CancelInvoke(this, &op); }
// The null stands in place of a name, as this form singles out no operation.
void Behaviour::CancelInvoke() { scene()->routines_.CancelInvoke(this, nullptr); }
bool Behaviour::IsInvoking(std::string_view op) const { return scene()->routines_.IsInvoking(this, op); }

}  // namespace fi
