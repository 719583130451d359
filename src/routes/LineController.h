/*
 * Declares LineController as a Behaviour; FI_DEFINE_TYPE in its source completes the type.
 */
#pragma once
#include "platform/Engine.h"

class LineController : public fi::Behaviour {
    FI_TYPE(LineController)
public:
};
