/*
 * Declares TestLineSc as a Behaviour; its source registers the reflected members.
 */
#pragma once
#include "platform/Engine.h"

class TestLineSc : public fi::Behaviour {
    FI_TYPE(TestLineSc)
public:
};
