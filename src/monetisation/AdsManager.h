/*
 * Declares a behaviour that adds no data and handles no events.
 */
#pragma once
#include "platform/Engine.h"

class AdsManager : public fi::Behaviour {
    FI_TYPE(AdsManager)
public:
};
