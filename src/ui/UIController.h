#pragma once
#include "platform/Engine.h"

class UIController : public fi::Behaviour {
    FI_TYPE(UIController)
public:
};
