/*
 * Declares Deativer as a Behaviour known to the type system through FI_TYPE.
 */
#pragma once
#include "platform/Engine.h"

class Deativer : public fi::Behaviour {
    FI_TYPE(Deativer)
public:
};
