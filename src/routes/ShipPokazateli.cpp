/*
 * Defines the ShipPokazateli type with a Reflect that registers no members.
 */
#include "routes/ShipPokazateli.h"

FI_DEFINE_TYPE(ShipPokazateli)

void ShipPokazateli::Reflect(fi::TypeBuilder<ShipPokazateli>& t) {}
