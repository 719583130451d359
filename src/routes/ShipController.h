/*
 * Declares ShipController as a Behaviour known to the type system through FI_TYPE.
 */
#pragma once
#include "platform/Engine.h"

class ShipController : public fi::Behaviour {
    FI_TYPE(ShipController)
public:
};
