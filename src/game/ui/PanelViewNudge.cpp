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
    const fi::Vector3 at = camera->WorldToScreenPoint(front);
    const float y0 = at.y;
    if (y0 >= panelTop + kMarginPixels) return;
    fi::Transform* cam = camera->transform();
    // A panel at the right side of a wide screen: the building moves to its left rather than up,
    // where the hints stand.
    if (r.x > static_cast<float>(camera->scene()->input().screenWidth) * 0.25f) {
        const float sx = camera->WorldToScreenPoint(building->position()).x;
        if (sx <= r.x - kMarginPixels) return;
        const fi::Vector3 start = cam->position();
        cam->SetPosition(start + fi::Vector3{1, 0, 0});
        const float perUnitX = sx - camera->WorldToScreenPoint(building->position()).x;
        cam->SetPosition(start);
        if (perUnitX <= 0) return;
        const float shiftX = (sx - (r.x - kMarginPixels)) / perUnitX;
        cam->SetPosition(start + fi::Vector3{shiftX, 0, 0});
        camera_ = camera;
        appliedX_ = shiftX;
        return;
    }
    // Moving the camera toward -z raises what it sees; measure how far per unit on this camera.
    const fi::Vector3 start = cam->position();
    cam->SetPosition(start - fi::Vector3{0, 0, 1});
    const float perUnit = camera->WorldToScreenPoint(front).y - y0;
    cam->SetPosition(start);
    if (perUnit <= 0) return;
    const float shift = (panelTop + kMarginPixels - y0) / perUnit;
    cam->SetPosition(start - fi::Vector3{0, 0, shift});
    camera_ = camera;
    applied_ = shift;
}

void PanelViewNudge::Undo() {
    if (camera_ && applied_ != 0) {
        fi::Transform* cam = camera_->transform();
        cam->SetPosition(cam->position() + fi::Vector3{0, 0, applied_});
    }
    if (camera_ && appliedX_ != 0) {
        fi::Transform* cam = camera_->transform();
        cam->SetPosition(cam->position() - fi::Vector3{appliedX_, 0, 0});
    }
    camera_ = nullptr;
    applied_ = 0;
    appliedX_ = 0;
}
