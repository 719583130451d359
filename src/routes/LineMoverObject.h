/*
 * Declares LineMoverObject as a Behaviour; its source registers the reflected members.
 */
#pragma once
#include "platform/Engine.h"

class LineMoverObject : public fi::Behaviour {
    FI_TYPE(LineMoverObject)
public:
};
