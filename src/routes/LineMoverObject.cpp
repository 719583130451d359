#include "routes/LineMoverObject.h"

FI_DEFINE_TYPE(LineMoverObject)

void LineMoverObject::Reflect(fi::TypeBuilder<LineMoverObject>& t) {}
