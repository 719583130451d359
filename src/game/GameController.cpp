/*
 * Gives GameController an empty Reflect, so it describes no members.
 */
#include "game/GameController.h"

FI_DEFINE_TYPE(GameController)

void GameController::Reflect(fi::TypeBuilder<GameController>& t) {}
