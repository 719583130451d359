/*
 * Defines the RotateSc type with a Reflect that registers no members.
 */
#include "util/RotateSc.h"

FI_DEFINE_TYPE(RotateSc)

void RotateSc::Reflect(fi::TypeBuilder<RotateSc>& t) {}
