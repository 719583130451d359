/*
 * Declares a Behaviour that adds nothing beyond what FI_TYPE brings.
 */
#pragma once
#include "platform/Engine.h"

class FactorySC : public fi::Behaviour {
    FI_TYPE(FactorySC)
public:
};
