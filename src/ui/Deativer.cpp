/*
 * Defines the Deativer type with a Reflect that registers no members.
 */
#include "ui/Deativer.h"

FI_DEFINE_TYPE(Deativer)

void Deativer::Reflect(fi::TypeBuilder<Deativer>& t) {}
