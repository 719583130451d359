/*
 * Declares a behaviour with no members beyond its type macro.
 */
#pragma once
#include "platform/Engine.h"

class BuyFabricSc : public fi::Behaviour {
    FI_TYPE(BuyFabricSc)
public:
};
