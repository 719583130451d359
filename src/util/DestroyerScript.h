/*
 * Declares DestroyerScript as a Behaviour known to the type system through FI_TYPE.
 */
#pragma once
#include "platform/Engine.h"

class DestroyerScript : public fi::Behaviour {
    FI_TYPE(DestroyerScript)
public:
};
