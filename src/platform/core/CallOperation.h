#pragma once
// Calling an operation by its registered name, as buttons and animation events do.
#include <string>

#include "platform/scenefile/Reflection.h"

namespace fi {

class GameObject;

// Calls `op` on the first component of `obj` that has it (or on the first of class `cls` when `cls`
// is not empty); false when none has it.
bool CallOperation(GameObject* obj, const std::string& cls, const std::string& op, const OpArg& arg);

}  // namespace fi
