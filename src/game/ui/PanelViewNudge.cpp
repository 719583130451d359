#include "game/ui/PanelViewNudge.h"

namespace {
constexpr float kMarginPixels = 40.0f;
}

void PanelViewNudge::RaiseAbove(fi::Camera* camera, const fi::Transform* building, const fi::GameObject* panel,
                                float frontDepth) {
    Undo();
    if (!camera || !building || !panel || !panel->activeInHierarchy()) return;
    const auto* rect = panel->GetComponent<fi::UIRect>();
    if (!rect) return;
    const fi::ScreenRect r = rect->ScreenRectangle();
    const float panelTop = r.y + r.h;
    const fi::Vector3 front = building->position() - fi::Vector3{0, 0, frontDepth};
    if (camera->WorldToScreenPoint(front).y >= panelTop + kMarginPixels) return;
    // Below the panel the building's front moves up, by moving the camera toward -z. A panel at the
    // right side of a wide screen moves the building itself to its left instead (the camera toward +x),
    // where the hints stand. `reach` is how far the point stands on screen in the direction it moves;
    // it has to reach `goal`.
    const bool beside = r.x > static_cast<float>(camera->scene()->input().screenWidth) * 0.25f;
    const fi::Vector3 point = beside ? building->position() : front;
    const float goal = beside ? kMarginPixels - r.x : panelTop + kMarginPixels;
    auto reach = [&] {
        const fi::Vector3 at = camera->WorldToScreenPoint(point);
        return beside ? -at.x : at.y;
    };
    const float before = reach();
    if (before >= goal) return;
    alongX_ = beside;
    // How far the point moves on this camera per world unit the camera moves.
    fi::Transform* cam = camera->transform();
    const fi::Vector3 start = cam->position();
    cam->SetPosition(Moved(start, 1));
    const float perUnit = reach() - before;
    cam->SetPosition(start);
    if (perUnit <= 0) return;
    const float shift = (goal - before) / perUnit;
    cam->SetPosition(Moved(start, shift));
    camera_ = camera;
    applied_ = shift;
}

fi::Vector3 PanelViewNudge::Moved(fi::Vector3 position, float units) const {
    if (alongX_) position.x += units;
    else position.z -= units;
    return position;
}

void PanelViewNudge::Undo() {
    if (camera_ && applied_ != 0) camera_->transform()->SetPosition(Moved(camera_->transform()->position(), -applied_));
    camera_ = nullptr;
    applied_ = 0;
}
