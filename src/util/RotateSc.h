/*
 * Declares RotateSc as a Behaviour known to the type system through FI_TYPE.
 */
#pragma once
#include "platform/Engine.h"

class RotateSc : public fi::Behaviour {
    FI_TYPE(RotateSc)
public:
};
