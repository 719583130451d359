/*
 * Declares TestLineMooverSC as a Behaviour; its source registers the reflected members.
 */
#pragma once
#include "platform/Engine.h"

class TestLineMooverSC : public fi::Behaviour {
    FI_TYPE(TestLineMooverSC)
public:
};
