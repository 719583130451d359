#pragma once
// The map's input surface: turns pointer events into taps (upgrade panel, plot purchase), route
// drawing from a building, one-finger camera pans and two-finger pinch zoom.
#include <cstdint>

#include "platform/core/Engine.h"

class BuyFabricSc;
class ConnectionController;
class GameController;
class RouteDragHint;
class UIController;

class PlayerController : public fi::Behaviour {
    FI_TYPE(PlayerController)
public:
    // The pinch keeps the camera size strictly inside this interval. A map whose camera starts
    // outside it (a large map seen whole) widens it to take in that starting size, so the pinch
    // zooms in from there and back out to it.
    static constexpr float kMinPinchSize = 190.0f;
    static constexpr float kMaxPinchSize = 300.0f;

    // --- fields, in declaration order ---
    GameController* GC = nullptr;
    fi::Camera* _camera = nullptr;
    fi::Ray ray;
    fi::RaycastHit hit;
    bool PlayerDragBool = false;
    ConnectionController* ConectSC = nullptr;
    UIController* UI_Controller = nullptr;
    float Sensitivity_X = 60.0f;
    float Sensitivity_Y = 60.0f;
    int32_t TapCount = 0;
    fi::GameObject* PartycleTap = nullptr;
    fi::GameObject* PartycleConnect = nullptr;
    PlayerController* PC = nullptr;
    BuyFabricSc* BuySC = nullptr;
    bool ObuchBool = false;
    fi::GameObject* Obuchenie_Gameobject = nullptr;
    bool SizeBlocker = false;
    bool CamSizePlayerBool = false;
    float touchesPrevPosDifference = 0;
    float touchesCurPosDifference = 0;
    float zoomModifier = 0;
    fi::Vector2 firstTouchPrevPos;
    fi::Vector2 secondTouchPrevPos;
    float zoomModifierSpeed = 0.1f;
    fi::Vector3 StartFingerPoint;
    fi::Vector3 ActiveFingerPoint;
    fi::Vector3 StartCamPos;
    fi::Transform* CameraTransform = nullptr;
    fi::Camera* MainCamera = nullptr;
    float Z_Ogranichenie_Max = 300.0f;
    float Z_Ogranichenie_Min = -300.0f;
    float X_Ogranichenie_Max = 100.0f;
    float X_Ogranichenie_Min = -100.0f;
    // Lights up the building a route drag would connect to and says why a building refused (scene).
    RouteDragHint* DragHint = nullptr;

    void Start() override;
    void OnPointerDown(const fi::PointerEventData& eventData) override;
    void OnDrag(const fi::PointerEventData& eventData) override;
    void OnPointerUp(const fi::PointerEventData& eventData) override;

    /// The first pointer's tap test: selects a building or records the pan start.
    void TapVoid();
    /// One-finger drag: route drawing from the selected building, or a camera pan.
    void ConnectDrawing();
    /// Two-finger drag: one pinch-zoom step.
    void CamSizeVoid();
    /// Clears the building selection and the drag mark.
    void ResetVoid();

private:
    fi::Vector3 PointerPosition() const;
    // Casts a ray through the primary pointer into `ray` and `hit`; false when nothing is hit.
    bool Cast();
    void PanStep();
    void TapUp();
    // Shows whether lifting now would make a route with the building the drag has selected.
    void ShowDragTarget();
    // Ends a route drag, and tells the player when the building under the finger refused the route.
    void EndRouteDrag();
    bool TutorialRunning() const;

    // The open interval the pinch keeps the size in, set at Start from the camera's size then.
    float pinchMin_ = kMinPinchSize;
    float pinchMax_ = kMaxPinchSize;
};
