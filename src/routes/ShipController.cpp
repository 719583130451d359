/*
 * Defines the ShipController type with a Reflect that registers no members.
 */
#include "routes/ShipController.h"

FI_DEFINE_TYPE(ShipController)

void ShipController::Reflect(fi::TypeBuilder<ShipController>& t) {}
