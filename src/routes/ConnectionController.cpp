#include "routes/ConnectionController.h"

FI_DEFINE_TYPE(ConnectionController)

void ConnectionController::Reflect(fi::TypeBuilder<ConnectionController>& t) {}
