/*
 * Defines the ObuchenieSC type with a Reflect that registers no members.
 */
#include "tutorial/ObuchenieSC.h"

FI_DEFINE_TYPE(ObuchenieSC)

void ObuchenieSC::Reflect(fi::TypeBuilder<ObuchenieSC>& t) {}
