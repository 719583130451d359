/*
 * Registers a behaviour that adds no reflected fields or operations.
 */
#include "input/CamSizer.h"

FI_DEFINE_TYPE(CamSizer)

void CamSizer::Reflect(fi::TypeBuilder<CamSizer>& t) {}
