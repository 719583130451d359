#pragma once
// Following a path of child indices down from a scene object, for the layout headers that name the
// parts of buildings, routes, cargo, ships and panels. A missing step gives nullptr, never a wrong part.
#include "platform/core/Transform.h"

namespace LayoutPath {

inline fi::Transform* PartAt(fi::Transform* from) { return from; }

template <class... Rest>
fi::Transform* PartAt(fi::Transform* from, int index, Rest... rest) {
    return PartAt(from ? from->GetChild(index) : nullptr, rest...);
}

}  // namespace LayoutPath
