/*
 * Declares an empty behaviour that overrides none of the lifecycle calls.
 */
#pragma once
#include "platform/Engine.h"

class PlayerController : public fi::Behaviour {
    FI_TYPE(PlayerController)
public:
};
