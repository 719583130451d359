#pragma once
// Making a scene object's part at the child index the game reads it by, for the fixture builders.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"

namespace fi::testing {

// A part made at the child index the game reads it by (the layout headers name the indices), so that
// the builder follows the game's layout wherever it puts a part. Plain parts fill the places between.
inline GameObject* CreatePart(Scene& scene, const std::string& name, Transform* parent, int index) {
    if (index > parent->childCount()) {
        std::fprintf(stderr, "CreatePart: %s goes to child %d of %s, which has only %d children\n", name.c_str(),
                     index, parent->gameObject()->name.c_str(), parent->childCount());
        std::abort();
    }
    GameObject* part = scene.CreateObject(name, parent);
    part->transform()->SetSiblingIndex(index);
    return part;
}

}  // namespace fi::testing
