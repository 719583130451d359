/*
 * Declares TestSC as a Behaviour; its source registers the reflected members.
 */
#pragma once
#include "platform/Engine.h"

class TestSC : public fi::Behaviour {
    FI_TYPE(TestSC)
public:
};
