/*
 * Makes ConnectionController an engine Behaviour and passes its name to FI_TYPE.
 */
#pragma once
#include "platform/Engine.h"

class ConnectionController : public fi::Behaviour {
    FI_TYPE(ConnectionController)
public:
};
