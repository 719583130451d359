/*
 * Declares a behaviour with no state or callbacks of its own.
 */
#pragma once
#include "platform/Engine.h"

class CamSizer : public fi::Behaviour {
    FI_TYPE(CamSizer)
public:
};
