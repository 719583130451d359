/*
 * Defines the FactorySC type for the engine, with no fields reflected.
 */
#include "production/FactorySC.h"

FI_DEFINE_TYPE(FactorySC)

void FactorySC::Reflect(fi::TypeBuilder<FactorySC>& t) {}
