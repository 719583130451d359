/*
 * Registers a behaviour type whose reflection lists nothing of its own.
 */
#include "input/PlayerController.h"

FI_DEFINE_TYPE(PlayerController)

void PlayerController::Reflect(fi::TypeBuilder<PlayerController>& t) {}
