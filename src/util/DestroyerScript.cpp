/*
 * Defines the DestroyerScript type with a Reflect that registers no members.
 */
#include "util/DestroyerScript.h"

FI_DEFINE_TYPE(DestroyerScript)

void DestroyerScript::Reflect(fi::TypeBuilder<DestroyerScript>& t) {}
