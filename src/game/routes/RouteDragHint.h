#pragma once
// The map's answer while a route is drawn: the building under the finger lights up in one look when
// lifting there makes a route and in another when it does not, and a building that refused a route
// shows the reason beside it for a moment.
#include <string>

#include "platform/core/Engine.h"
#include "game/routes/RouteVerdict.h"

class RouteDragHint : public fi::Behaviour {
    FI_TYPE(RouteDragHint)
public:
    // Laid under the building that would take the route (a ring).
    fi::GameObject* WillConnect = nullptr;
    // Laid under the building that would refuse it (a ring with a cross: told apart by shape too).
    fi::GameObject* WillNotConnect = nullptr;
    // The refusal reason; its object is moved beside the building.
    fi::TextMesh* Reason = nullptr;
    // How long a reason stays, in seconds of game time.
    float ReasonSeconds = 1.6f;
    // Where the reason stands, from the building root.
    fi::Vector3 ReasonOffset{0, 40, 0};

    void Start() override;
    void Update() override;

    /// Lights up `building` as taking (`willConnect`) or refusing the route; none hides the light.
    void ShowTarget(const fi::Transform* building, bool willConnect);
    void HideTarget();
    /// Shows beside `building` why it refused a route.
    void ShowRefusal(const fi::Transform* building, RouteVerdict verdict);

    const fi::Transform* target() const { return target_; }
    bool reasonShown() const;

private:
    void HideReason();

    const fi::Transform* target_ = nullptr;
    float reasonLeft_ = 0;
};
