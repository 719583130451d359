/*
 * Registers the controller's members with the reflection system by name and routes two outside
 * calls inward. DragFinderVoid stores the calling PlayerController in PC, then hands its ray and
 * hit to ConnectDrawingVoid; UpFinderVoid goes to ConnectDrawingOverVoid with no arguments, so
 * that step has only the object's own members to work from.
 */
#include "routes/ConnectionController.h"

#include "game/GameController.h"
#include "input/PlayerController.h"

FI_DEFINE_TYPE(ConnectionController)

void ConnectionController::Reflect(fi::TypeBuilder<ConnectionController>& t) {
    // Each name is a string kept apart from the member pointer beside it: renaming a member in C++
    // breaks the build here until the pointer is changed, but a mistyped string still compiles.
    t.field("GC", &ConnectionController::GC)
        .field("ConnectBox", &ConnectionController::ConnectBox)
        .state("ConnectCount", &ConnectionController::ConnectCount)
        .state("SelectConnectTransform", &ConnectionController::SelectConnectTransform)
        .field("Liner", &ConnectionController::Liner)
        .field("GreenBlock", &ConnectionController::GreenBlock)
        .state("NewConnectCount", &ConnectionController::NewConnectCount)
        .field("PC", &ConnectionController::PC)
        .state("Liner_Pos_1", &ConnectionController::Liner_Pos_1)
        .state("Liner_Pos_2", &ConnectionController::Liner_Pos_2)
        .field("Obuchenie_Gameobject", &ConnectionController::Obuchenie_Gameobject)
        .op("UpFinderVoid", &ConnectionController::UpFinderVoid)
        .op("ResetVoid", &ConnectionController::ResetVoid)
        .op("PreLoading", &ConnectionController::PreLoading)
        .op("PostLoading", &ConnectionController::PostLoading);
}

void ConnectionController::DragFinderVoid(const fi::Ray& ray, fi::RaycastHit& hit, PlayerController* PCSC) {
    // Set before the call because ConnectDrawingVoid is not passed the controller. It overwrites
    // the registered PC field, even with null, and is not restored afterwards.
    PC = PCSC;
    ConnectDrawingVoid(ray, hit);
}
void ConnectionController::UpFinderVoid() { ConnectDrawingOverVoid(); }
void ConnectionController::ResetVoid() {}
void ConnectionController::DobavleniueLiniiVMassiv(fi::Transform*) {}
void ConnectionController::PreLoading() {}
void ConnectionController::PostLoading() {}
void ConnectionController::ConnectDrawingVoid(const fi::Ray&, fi::RaycastHit&) {}
void ConnectionController::ConnectDrawingOverVoid() {}
void ConnectionController::ConnectVoid() {}
void ConnectionController::SuccessConnect() {}
fi::GameObject* ConnectionController::BuildRoute(fi::Transform*, fi::Transform*, const std::string&) { return nullptr; }
bool ConnectionController::TutorialRunning() const { return false; }
bool ConnectionController::NameTestHolds() const { return false; }
