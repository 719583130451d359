/*
 * Declares ShipPokazateli as a Behaviour known to the type system through FI_TYPE.
 */
#pragma once
#include "platform/Engine.h"

class ShipPokazateli : public fi::Behaviour {
    FI_TYPE(ShipPokazateli)
public:
};
