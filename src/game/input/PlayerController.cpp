/*
 * Sorts touches on the map into taps, route drags, camera pans and pinches. The first finger down
 * casts a ray and leaves either a selected building in ConectSC or the origin of a pan; drag
 * events act on that choice, and the lift ends it as a tap or a drag. TapCount decides between
 * one-finger and pinch handling, while PlayerDragBool and CamSizePlayerBool carry the kind of
 * gesture on to the lift. The count moves by one per event, so each pointer down needs its
 * matching up.
 */
#include "game/input/PlayerController.h"

#include <cmath>
#include <limits>

#include "game/BuildingLayout.h"
#include "game/cities/BuyFabricSc.h"
#include "game/flow/GameController.h"
#include "platform/core/Log.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/RouteDragHint.h"
#include "game/ui/UIController.h"

FI_DEFINE_TYPE(PlayerController)

void PlayerController::Reflect(fi::TypeBuilder<PlayerController>& t) {
    t.field("GC", &PlayerController::GC)
        .field("_camera", &PlayerController::_camera)
        .state("PlayerDragBool", &PlayerController::PlayerDragBool)
        .state("ConectSC", &PlayerController::ConectSC)
        .field("UI_Controller", &PlayerController::UI_Controller)
        .field("Sensitivity_X", &PlayerController::Sensitivity_X)
        .field("Sensitivity_Y", &PlayerController::Sensitivity_Y)
        .state("TapCount", &PlayerController::TapCount)
        .field("PartycleTap", &PlayerController::PartycleTap)
        .field("PartycleConnect", &PlayerController::PartycleConnect)
        .state("PC", &PlayerController::PC)
        .state("BuySC", &PlayerController::BuySC)
        .field("ObuchBool", &PlayerController::ObuchBool)
        .field("Obuchenie_Gameobject", &PlayerController::Obuchenie_Gameobject)
        .field("SizeBlocker", &PlayerController::SizeBlocker)
        .state("CamSizePlayerBool", &PlayerController::CamSizePlayerBool)
        .state("touchesPrevPosDifference", &PlayerController::touchesPrevPosDifference)
        .state("touchesCurPosDifference", &PlayerController::touchesCurPosDifference)
        .state("zoomModifier", &PlayerController::zoomModifier)
        .state("firstTouchPrevPos", &PlayerController::firstTouchPrevPos)
        .state("secondTouchPrevPos", &PlayerController::secondTouchPrevPos)
        .state("zoomModifierSpeed", &PlayerController::zoomModifierSpeed)
        .state("StartFingerPoint", &PlayerController::StartFingerPoint)
        .state("ActiveFingerPoint", &PlayerController::ActiveFingerPoint)
        .state("StartCamPos", &PlayerController::StartCamPos)
        .field("CameraTransform", &PlayerController::CameraTransform)
        .field("MainCamera", &PlayerController::MainCamera)
        .field("Z_Ogranichenie_Max", &PlayerController::Z_Ogranichenie_Max)
        .field("Z_Ogranichenie_Min", &PlayerController::Z_Ogranichenie_Min)
        .field("X_Ogranichenie_Max", &PlayerController::X_Ogranichenie_Max)
        .field("X_Ogranichenie_Min", &PlayerController::X_Ogranichenie_Min)
        .field("DragHint", &PlayerController::DragHint)
        .op("TapVoid", &PlayerController::TapVoid)
        .op("ConnectDrawing", &PlayerController::ConnectDrawing)
        .op("CamSizeVoid", &PlayerController::CamSizeVoid)
        .op("ResetVoid", &PlayerController::ResetVoid);
}

namespace {
using BuildingLayout::IsBuildingTag;
using BuildingLayout::TouchPointOf;
}  // namespace

void PlayerController::Start() {
    PC = this;
    if (!MainCamera) return;
    // Just past the starting size, so that size itself lies inside and a pinch can come back to it.
    const float start = MainCamera->orthographicSize;
    if (start <= kMinPinchSize) pinchMin_ = std::nextafter(start, -std::numeric_limits<float>::infinity());
    // Needed at exactly 300 too, because CamSizeVoid compares strictly. A camera starting at 400
    // gets an upper limit one float step above 400 and keeps 190 as the lower one.
    if (start >= kMaxPinchSize) pinchMax_ = std::nextafter(start, std::numeric_limits<float>::infinity());
}

bool PlayerController::TutorialRunning() const {
    // A hidden parent ends the tutorial as well as hiding the object itself, and a scene without
    // the object counts as having no tutorial.
    return Obuchenie_Gameobject && Obuchenie_Gameobject->activeInHierarchy();
}

fi::Vector3 PlayerController::PointerPosition() const {
    const fi::Vector2 p = scene()->input().mousePosition();
    return {p.x, p.y, 0.0f};
}

// Read `hit` only after this returns true. A miss empties it, so the object of an earlier touch is
// not taken for this one, but a missing camera returns before `ray` or `hit` is touched.
bool PlayerController::Cast() {
    if (!_camera) {
        fi::Log::Warning("PlayerController on '" + gameObject()->name + "': field _camera is not set");
        return false;
    }
    ray = _camera->ScreenPointToRay(PointerPosition());
    if (scene()->physics().Raycast(ray, hit)) return true;
    hit = {};
    return false;
}

// ------------------------------------------------------------------------------------ pointer events

void PlayerController::OnPointerDown(const fi::PointerEventData&) {
    // Any touch of the map closes the upgrade panel.
    if (UI_Controller) UI_Controller->FactoryUpgradePanelClose();

    TapCount += 1;
    if (TapCount == 1) {
        // A new touch is never a drag yet. A pinch's lifts leave the flag set, and without this the
        // first tap after a pinch (or a wheel zoom) would end as a drag and do nothing.
        PlayerDragBool = false;
        TapVoid();
        return;
    }
    // A further finger drops a route drawing in progress.
    if (ConectSC) ConectSC->ResetVoid();
    if (DragHint) DragHint->HideTarget();
    // The selection goes too, so the lifts that follow cannot finish the route just dropped:
    // EndRouteDrag does nothing without it.
    ConectSC = nullptr;
    PlayerDragBool = false;
}

void PlayerController::OnDrag(const fi::PointerEventData&) {
    PlayerDragBool = true;
    if (TapCount == 1) {
        ConnectDrawing();
    } else if (TapCount >= 2 && !SizeBlocker) {
        CamSizeVoid();
        // Set even when CamSizeVoid changed nothing, for example with three fingers down, so that
        // the lifts are still treated as the end of a pinch.
        CamSizePlayerBool = true;
    }
}

void PlayerController::OnPointerUp(const fi::PointerEventData&) {
    TapCount -= 1;
    // Lifts during or after a pinch do nothing else until every finger is up.
    if (CamSizePlayerBool) {
        // With two fingers the first lift takes the count from 2 to 1 and keeps the mark, and the
        // second reaches 0 and clears it. Both return before the tap and route code.
        if (TapCount <= 0) CamSizePlayerBool = false;
        return;
    }
    if (PlayerDragBool) {
        EndRouteDrag();
    } else {
        TapUp();
    }
    // Has to come last, since both branches above read the selection it clears.
    ResetVoid();
}

void PlayerController::TapUp() {
    // The building found at touch-down decides here, without a new cast. A selected building with
    // another tag falls through to the cast below.
    if (ConectSC && ConectSC->gameObject()->CompareTag("Factory")) {
        // While this is set, a tap on a factory ends here, with no panel, effect or sound.
        if (ObuchBool) return;
        fi::GameObject* root = ConectSC->gameObject();
        if (auto* factory = root->GetComponent<FactorySC>()) {
            if (UI_Controller) UI_Controller->FactoryUpgradePanelOpen(factory);
        } else {
            fi::Log::Warning("PlayerController: building '" + root->name + "' is tagged Factory but has no FactorySC");
        }
        fi::Transform* touchPoint = TouchPointOf(root->transform());
        if (PartycleTap && touchPoint) fi::Instantiate(PartycleTap, touchPoint);
        if (GC) GC->PlaySound(fi::SoundCue::Tap);
        return;
    }

    // A tap on a city, a plot or the ground.
    if (!Cast()) return;
    fi::GameObject* hitObject = hit.gameObject();
    if (hitObject->CompareTag("BuyFactory")) {
        auto* seller = hitObject->GetComponent<BuyFabricSc>();
        if (!seller) {
            fi::Log::Warning("PlayerController: '" + hitObject->name + "' is tagged BuyFactory but has no BuyFabricSc");
            return;
        }
        // BuySC remembers the plot opened last, so tapping another plot closes the earlier one
        // before the new one opens.
        if (BuySC && BuySC != seller) BuySC->CloseUIVoid();
        BuySC = seller;
        BuySC->OpenUIVoid();
    } else if (!TutorialRunning() && BuySC) {
        // BuySC is kept after the close, so the next tap elsewhere calls CloseUIVoid on the same
        // plot again.
        BuySC->CloseUIVoid();
    }
}

// Expects ConectSC to be set, which ConnectDrawing has checked. It runs after every drag step, so
// the hint follows the partner as the finger moves and goes away when there is none.
void PlayerController::ShowDragTarget() {
    if (!DragHint) return;
    const fi::Transform* partner = ConectSC->selectedPartner();
    if (partner)
        DragHint->ShowTarget(partner, ConectSC->JudgeRoute(partner) == RouteVerdict::Accepted);
    else
        DragHint->HideTarget();
}

void PlayerController::EndRouteDrag() {
    if (!ConectSC) return;
    // Partner and verdict are read before UpFinderVoid ends the drag, so the refusal shown
    // describes the moment of the lift, whatever that call changes.
    const fi::Transform* partner = ConectSC->selectedPartner();
    const RouteVerdict verdict = partner ? ConectSC->JudgeRoute(partner) : RouteVerdict::Accepted;
    ConectSC->UpFinderVoid();
    if (!DragHint) return;
    DragHint->HideTarget();
    if (partner && verdict != RouteVerdict::Accepted) DragHint->ShowRefusal(partner, verdict);
}

void PlayerController::ResetVoid() {
    ConectSC = nullptr;
    PlayerDragBool = false;
}

// ------------------------------------------------------------------------------------ gestures

void PlayerController::TapVoid() {
    if (!Cast()) return;
    fi::Transform* hitTransform = hit.transform();
    if (IsBuildingTag(hitTransform->gameObject()->tag)) {
        // The collider that was hit sits three levels below the building's root. Each step up
        // accepts a missing parent, so a shallower hierarchy ends in the warning below.
        fi::Transform* root = hitTransform->parent();
        root = root ? root->parent() : nullptr;
        root = root ? root->parent() : nullptr;
        ConectSC = root ? root->gameObject()->GetComponent<ConnectionController>() : nullptr;
        if (!ConectSC)
            fi::Log::Warning("PlayerController: touch point '" + hitTransform->gameObject()->name +
                             "' has no building root with a ConnectionController three levels up");
        if (!TutorialRunning() && BuySC) BuySC->CloseUIVoid();
        if (GC) GC->LowVibr();
        return;
    }
    // The pan start.
    StartFingerPoint = PointerPosition();
    if (CameraTransform) StartCamPos = CameraTransform->position();
}

void PlayerController::ConnectDrawing() {
    if (ConectSC) {
        if (!_camera) return;
        ray = _camera->ScreenPointToRay(PointerPosition());
        ConectSC->DragFinderVoid(ray, hit, PC);
        ShowDragTarget();
        return;
    }
    // A finger left on the screen after a pinch does not pan until all fingers are lifted.
    if (CamSizePlayerBool) return;
    PanStep();
}

void PlayerController::PanStep() {
    // What was hit is not used: the cast only holds the pan still while the pointer is over
    // nothing the ray can hit.
    if (!Cast() || !CameraTransform) return;
    ActiveFingerPoint = PointerPosition();
    const int width = scene()->input().screenWidth;
    const int height = scene()->input().screenHeight;
    if (width <= 0 || height <= 0) return;
    // Height over width as a truncated integer: 2 on a 1080 x 2340 screen, 0 on a wide one.
    const int q = height / width;

    // Measured from the start of the drag, not from the last event, so errors don't add up. With a
    // sensitivity of 60 on a 1080 x 2340 screen, moving the finger 540 pixels left adds 540 / 1080
    // * 60 = 30 to X.
    const float newX = StartCamPos.x + Sensitivity_X * (StartFingerPoint.x - ActiveFingerPoint.x) /
                                           static_cast<float>(width);
    // On the same screen the integer ratio is 2, so a finger whose y falls by 1170 adds 1170 /
    // 2340 * 120 = 60 to Z. On a wide screen the ratio is 0 and Z stays where the drag began.
    const float newZ = StartCamPos.z + (StartFingerPoint.y - ActiveFingerPoint.y) / static_cast<float>(height) *
                                           (Sensitivity_Y * static_cast<float>(q));
    const bool tutorial = TutorialRunning();
    // Each axis is tested alone, so a camera held at the X limit can still slide along Z. A target
    // outside the limits is ignored, not clamped.
    if (X_Ogranichenie_Min < newX && newX < X_Ogranichenie_Max && !tutorial) {
        fi::Vector3 p = CameraTransform->position();
        CameraTransform->SetPosition({newX, p.y, p.z});
    }
    if (Z_Ogranichenie_Min < newZ && newZ < Z_Ogranichenie_Max && !tutorial) {
        // The position is read again so that the X set just above is kept.
        fi::Vector3 p = CameraTransform->position();
        CameraTransform->SetPosition({p.x, p.y, newZ});
    }
}

void PlayerController::CamSizeVoid() {
    const fi::Input& input = scene()->input();
    // Exactly two touches are needed; a third finger pauses the zoom.
    if (input.touchCount() != 2 || !MainCamera) return;
    const fi::Touch& first = input.GetTouch(0);
    const fi::Touch& second = input.GetTouch(1);

    firstTouchPrevPos = first.position - first.deltaPosition;
    secondTouchPrevPos = second.position - second.deltaPosition;
    touchesPrevPosDifference = (firstTouchPrevPos - secondTouchPrevPos).magnitude();
    touchesCurPosDifference = (first.position - second.position).magnitude();
    // Only movement of the fingers relative to each other counts, so two moving in parallel give
    // 0. One moving 20 pixels left and the other 20 right give 40 * 0.1 = 4 units of size.
    zoomModifier = (first.deltaPosition - second.deltaPosition).magnitude() * zoomModifierSpeed;

    // A step that would leave the open size interval is dropped whole, never clamped.
    const float size = MainCamera->orthographicSize;
    // Fingers closing in raise the orthographic size, which shows more of the map; fingers
    // spreading lower it.
    if (touchesPrevPosDifference > touchesCurPosDifference) {
        const float next = size + zoomModifier;
        if (next > pinchMin_ && next < pinchMax_) MainCamera->orthographicSize = next;
    }
    if (touchesPrevPosDifference < touchesCurPosDifference) {
        const float next = size - zoomModifier;
        // With the lower limit at 190, a step of 4 from 192 would give 188, so the size stays at
        // 192.
        if (next > pinchMin_ && next < pinchMax_) MainCamera->orthographicSize = next;
    }
}
