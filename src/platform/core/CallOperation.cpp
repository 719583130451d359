/*
 * Looks an operation up by name on an object's components, in the order they are held, and runs
 * the first match.
 */
#include "platform/core/CallOperation.h"

#include "platform/core/GameObject.h"

namespace fi {

bool CallOperation(GameObject* obj, const std::string& cls, const std::string& op, const OpArg& arg) {
    if (!obj) return false;
    for (auto& c : obj->components()) {
        const TypeInfo& t = c->type();
        if (!cls.empty() && t.name != cls) continue;
        if (const OpInfo* info = t.FindOp(op)) {
            info->call(*c, arg);
            // Leaving right after the call means the loop never goes on over a list the operation
            // may have changed.
            return true;
        }
    }
    return false;
}

}  // namespace fi
