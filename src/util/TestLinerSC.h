/*
 * Declares TestLinerSC as a Behaviour; its source registers the reflected member.
 */
#pragma once
#include "platform/Engine.h"

class TestLinerSC : public fi::Behaviour {
    FI_TYPE(TestLinerSC)
public:
};
