/*
 * Runs two separate hints on the map while a route is dragged: a mark under the target building,
 * in one of two looks, and a refusal text that goes away by itself. ShowTarget sets both marks on
 * each call, so one look replaces the other without a hide between them. ShowRefusal starts the
 * countdown in reasonLeft_, which Update runs down until HideReason ends it.
 */
#include "game/routes/RouteDragHint.h"

FI_DEFINE_TYPE(RouteDragHint)

void RouteDragHint::Reflect(fi::TypeBuilder<RouteDragHint>& t) {
    t.field("WillConnect", &RouteDragHint::WillConnect)
        .field("WillNotConnect", &RouteDragHint::WillNotConnect)
        .field("Reason", &RouteDragHint::Reason)
        .field("ReasonSeconds", &RouteDragHint::ReasonSeconds)
        .field("ReasonOffset", &RouteDragHint::ReasonOffset)
        .state("ReasonLeft", &RouteDragHint::reasonLeft_);
}

namespace {
void Place(fi::GameObject* mark, const fi::Transform* building, bool show) {
    if (!mark) return;
    if (show && building) {
        const fi::Vector3 at = building->position();
        const fi::Vector3 own = mark->transform()->position();
        // Stays at its own height above the ground, under the building.
        mark->transform()->SetPosition({at.x, own.y, at.z});
    }
    mark->SetActive(show);
}
}  // namespace

void RouteDragHint::Start() {
    HideTarget();
    HideReason();
}

void RouteDragHint::Update() {
    if (reasonLeft_ <= 0) return;
    reasonLeft_ -= fi::Time::deltaTime();
    if (reasonLeft_ <= 0) HideReason();
}

void RouteDragHint::ShowTarget(const fi::Transform* building, bool willConnect) {
    target_ = building;
    // A null building makes both conditions false, so both marks go off; HideTarget relies on
    // this.
    Place(WillConnect, building, building && willConnect);
    Place(WillNotConnect, building, building && !willConnect);
}

void RouteDragHint::HideTarget() { ShowTarget(nullptr, false); }

void RouteDragHint::ShowRefusal(const fi::Transform* building, RouteVerdict verdict) {
    // A call that returns here leaves a reason already on screen, and its countdown, as they were.
    if (!Reason || !building || verdict == RouteVerdict::Accepted) return;
    Reason->text = std::string(RefusalText(verdict));
    Reason->transform()->SetPosition(building->position() + ReasonOffset);
    Reason->gameObject()->SetActive(true);
    reasonLeft_ = ReasonSeconds;
}

bool RouteDragHint::reasonShown() const { return Reason && Reason->gameObject()->activeSelf() && reasonLeft_ > 0; }

void RouteDragHint::HideReason() {
    reasonLeft_ = 0;
    if (Reason) Reason->gameObject()->SetActive(false);
}
