#pragma once
// What must hold in a running game whatever the player does: the checks a soak run makes after every
// frame. Each broken rule comes back as one line naming the object, the class and the field.
#include <string>
#include <vector>

namespace fi {

class Scene;

class GameInvariants {
public:
    /// How far outside the box around its route's waypoints a carrier may be (it turns at the corners).
    static constexpr float kRouteMargin = 1.5f;

    /// Every rule the scene breaks now; empty when all is well.
    static std::vector<std::string> Check(const Scene& scene);
};

}  // namespace fi
