/*
 * Gives CityController an empty Reflect, so it describes no members.
 */
#include "cities/CityController.h"

FI_DEFINE_TYPE(CityController)

void CityController::Reflect(fi::TypeBuilder<CityController>& t) {}
