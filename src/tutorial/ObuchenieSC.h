/*
 * Declares ObuchenieSC as a Behaviour known to the type system through FI_TYPE.
 */
#pragma once
#include "platform/Engine.h"

class ObuchenieSC : public fi::Behaviour {
    FI_TYPE(ObuchenieSC)
public:
};
