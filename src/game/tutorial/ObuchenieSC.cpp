/*
 * Leads a new player through nine stages, each switching hint objects, buy colliders or flags on
 * PC. Start enters Stage_1 unless the completion key is stored; no stage calls the next, so their
 * order rests with the callers. Later stages take back what earlier ones set and use what they
 * gathered: Stage_3 works on the carriers that Stage_2 put in KorabliBox. Stage_9 pays the gift,
 * stores completion and switches the object off. References left unset in the scene are passed
 * over.
 */
#include "game/tutorial/ObuchenieSC.h"

#include "game/SavedKeys.h"

#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"
#include "game/routes/LineMoverObject.h"
#include "game/routes/RouteLayout.h"

FI_DEFINE_TYPE(ObuchenieSC)

void ObuchenieSC::Reflect(fi::TypeBuilder<ObuchenieSC>& t) {
    t.field("GC", &ObuchenieSC::GC)
        .field("Green_Fabric_Buy_Collider", &ObuchenieSC::Green_Fabric_Buy_Collider)
        .field("Red_Fabric_Buy_Collider", &ObuchenieSC::Red_Fabric_Buy_Collider)
        .field("Stage_1_Object", &ObuchenieSC::Stage_1_Object)
        .field("PC", &ObuchenieSC::PC)
        .field("Stage_3_Object", &ObuchenieSC::Stage_3_Object)
        .field("UpgradeBlock", &ObuchenieSC::UpgradeBlock)
        .field("Stage_4_Object", &ObuchenieSC::Stage_4_Object)
        .field("Stage_5_Object", &ObuchenieSC::Stage_5_Object)
        .field("Stage_6_Object", &ObuchenieSC::Stage_6_Object)
        .field("Stage_7_Object", &ObuchenieSC::Stage_7_Object)
        .field("Stage_7_Buy_Object", &ObuchenieSC::Stage_7_Buy_Object)
        .field("GreenBlock_Object", &ObuchenieSC::GreenBlock_Object)
        .field("KorabliBoost", &ObuchenieSC::KorabliBoost)
        .field("KorabliBox", &ObuchenieSC::KorabliBox)
        .field("CamSizer", &ObuchenieSC::CamSizer)
        .field("CameraAnimator", &ObuchenieSC::CameraAnimator)
        .field("UI_Blocker", &ObuchenieSC::UI_Blocker)
        .field("BuyFabric", &ObuchenieSC::BuyFabric)
        .op("Stage_1", &ObuchenieSC::Stage_1)
        .op("Stage_2", &ObuchenieSC::Stage_2)
        .op("Stage_3", &ObuchenieSC::Stage_3)
        .op("Stage_4", &ObuchenieSC::Stage_4)
        .op("Stage_5", &ObuchenieSC::Stage_5)
        .op("Stage_6", &ObuchenieSC::Stage_6)
        .op("Stage_7", &ObuchenieSC::Stage_7)
        .op("Stage_8", &ObuchenieSC::Stage_8)
        .op("Stage_9", &ObuchenieSC::Stage_9);
}

namespace {
void Show(fi::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
void Enable(fi::Collider* c, bool on) {
    if (c) c->enabled = on;
}
}  // namespace

// Stages that put a new hint in front of the player chime; the others only tidy up after one.
void ObuchenieSC::StepSound() {
    if (GC) GC->PlaySound(fi::SoundCue::TutorialStep);
}

void ObuchenieSC::Start() {
    // Only the key's presence counts; its value is not read.
    if (fi::PlayerPrefs().HasKey(SavedKeys::TutorialDone.name)) {
        gameObject()->SetActive(false);
        return;
    }
    Stage_1();
}

void ObuchenieSC::Stage_1() {
    if (PC) PC->SizeBlocker = true;
    Enable(Green_Fabric_Buy_Collider, false);
    Show(Stage_1_Object, true);
    if (PC) PC->ObuchBool = true;
    Show(KorabliBoost, true);
}

void ObuchenieSC::Stage_2(fi::GameObject* route) {
    Show(Stage_1_Object, false);
    fi::Transform* geometry = route ? RouteLayout::GeometryOf(route->transform()) : nullptr;
    constexpr size_t kCarriers = RouteLayout::kSegmentHolders;
    // Only grows: a list set longer in the scene keeps its length, and indexes 0 to 3 below are
    // valid in any case.
    if (KorabliBox.size() < kCarriers) KorabliBox.resize(kCarriers, nullptr);
    for (int i = 0; i < RouteLayout::kSegmentHolders; ++i) {
        // Takes the holder at place i as the children stand now, so a change of their order before
        // this call changes which carrier gets which index.
        fi::Transform* slot = RouteLayout::CarrierSlotOf(geometry, i);
        KorabliBox[static_cast<size_t>(i)] = slot ? slot->gameObject()->GetComponent<LineMoverObject>() : nullptr;
    }
}

void ObuchenieSC::Stage_3() {
    StepSound();
    Show(Stage_3_Object, true);
    if (PC) PC->ObuchBool = false;
    // Stage 2 fills the carriers; an entry it could not fill is passed over rather than followed.
    for (LineMoverObject* carrier : KorabliBox)
        if (carrier) carrier->ObuchVoid_End();
    // Applies to entries 2 and 3 only. The size check is needed because the list may be shorter
    // when Stage_2 has not run.
    for (size_t i = 2; i < 4 && i < KorabliBox.size(); ++i) {
        if (!KorabliBox[i]) continue;
        fi::Transform* tr = KorabliBox[i]->transform();
        fi::Vector3 p = tr->localPosition();
        // x and z are set within the slot's segment holder, and the height is kept.
        tr->SetLocalPosition({1.289261f, p.y, 9.916557f});
    }
    Show(KorabliBoost, false);
}

void ObuchenieSC::Stage_4() { Show(Stage_3_Object, false); }

void ObuchenieSC::Stage_5() {
    StepSound();
    // UpgradeBlock outlasts this hint: Stage_6 hides the other two objects, Stage_9 hides this
    // one.
    Show(UpgradeBlock, true);
    Show(Stage_4_Object, true);
    Show(Stage_5_Object, true);
}

void ObuchenieSC::Stage_6() {
    StepSound();
    Show(Stage_4_Object, false);
    Show(Stage_5_Object, false);
    Enable(Green_Fabric_Buy_Collider, true);
    Show(Stage_6_Object, true);
}

void ObuchenieSC::Stage_7() {
    Show(Stage_6_Object, false);
    Show(Stage_7_Buy_Object, true);
    // Closed for the length of this stage; Stage_8 opens it again.
    Enable(Red_Fabric_Buy_Collider, false);
}

void ObuchenieSC::Stage_8() {
    StepSound();
    Enable(Red_Fabric_Buy_Collider, true);
    Show(Stage_7_Buy_Object, false);
    Show(Stage_7_Object, true);
    Show(GreenBlock_Object, true);
}

void ObuchenieSC::Stage_9() {
    StepSound();
    if (BuyFabric) {
        BuyFabric->SetActive(false);
        // With zero scale the object stays invisible even if something activates it again.
        BuyFabric->transform()->SetLocalScale({0, 0, 0});
    }
    Show(Stage_7_Object, false);
    Show(GreenBlock_Object, false);
    Show(UpgradeBlock, false);
    if (CameraAnimator) CameraAnimator->SetEnabled(true);
    if (GC) GC->MoneyPlus(kCompletionGift);
    if (PC) PC->SetEnabled(false);
    Show(UI_Blocker, true);
    // This key is what makes Start switch the object off in later runs, so it is written only at
    // the last stage.
    fi::PlayerPrefs().SetInt(SavedKeys::TutorialDone.name, 1);
    // A failed save is only logged: the tutorial still ends in this run, with the key set in the
    // store.
    if (!fi::PlayerPrefs().Save()) fi::Log::Warning("The tutorial's completion could not be saved to disk yet");
    gameObject()->SetActive(false);
}
