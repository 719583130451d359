/*
 * Finds touches by finger id; a touch that ended this frame is still found but not down.
 */
#include "platform/ui/Input.h"

namespace fi {

Touch* Input::Find(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool Input::IsDown(int id) const {
    for (auto& t : touches_)
        if (t.fingerId == id && t.phase != TouchPhase::Ended) return true;
    return false;
}

}  // namespace fi
