// The tutorial's stages on a small fixture: hint objects, blocks, plot colliders, the player input,
// a route object with four carrier slots and a game controller for the gift.
#include <gtest/gtest.h>

#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/store/FilePreferencesStore.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "game/routes/LineMoverObject.h"
#include "game/tutorial/ObuchenieSC.h"
#include "support/BuildingBuilder.h"
#include "support/TempFolder.h"
#include "support/Frames.h"

namespace {
using fi::testing::BuildRouteGeometry;
using fi::testing::kFrameAt60;


// Runs the tutorial's stage methods and checks which hints, colliders and input locks each one
// leaves. The fixture builds the objects the tutorial refers to, wires them up, and lets one frame
// run its start, which looks for the key Obuch in the store and either switches the tutorial off
// or begins stage 1. Later stages are called directly. Stage 2 collects the carriers that stage 3
// slows and moves, and stage 9 hides what stages 5 and 8 have shown, so a test of those effects
// calls the earlier stages first.
struct TutorialFixture {
    fi::Scene scene;
    fi::MemoryPreferencesStore store;
    ObuchenieSC* tutorial = nullptr;
    PlayerController* pc = nullptr;
    GameController* gc = nullptr;
    fi::GameObject* route = nullptr;
    std::vector<LineMoverObject*> slots;  // slot k of segment holder k, before any reordering

    // Objects that a stage shows start inactive, and BuyFabric, which stage 9 hides, starts
    // active; otherwise a check could pass although the stage did nothing.
    fi::GameObject* Hint(const std::string& name, bool active) {
        fi::GameObject* o = scene.CreateObject(name);
        o->SetActive(active);
        return o;
    }

    explicit TutorialFixture(bool completedBefore, int32_t obuchValue = 1) {
        scene.MakeCurrent();
        scene.prefs = &store;
        // Written before the first frame, since the choice to skip the tutorial is made when it
        // starts.
        if (completedBefore) store.SetInt("Obuch", obuchValue);

        // The controller stays inactive: only its money operations are used here.
        fi::GameObject* gcObj = scene.CreateObject("GameController");
        gcObj->SetActive(false);
        gc = gcObj->AddComponent<GameController>();

        fi::GameObject* input = scene.CreateObject("Input");
        input->AddComponent<fi::InputSurface>();
        pc = input->AddComponent<PlayerController>();

        fi::GameObject* tut = scene.CreateObject("Obuchenie");
        tutorial = tut->AddComponent<ObuchenieSC>();
        tutorial->GC = gc;
        tutorial->PC = pc;
        tutorial->Green_Fabric_Buy_Collider = Hint("GreenPlotCollider", true)->AddComponent<fi::SphereCollider>();
        tutorial->Red_Fabric_Buy_Collider = Hint("RedPlotCollider", true)->AddComponent<fi::SphereCollider>();
        tutorial->Stage_1_Object = Hint("Stage_1", false);
        tutorial->Stage_3_Object = Hint("Stage_3", false);
        tutorial->UpgradeBlock = Hint("UpgradeBlock", false);
        tutorial->Stage_4_Object = Hint("Stage_4", false);
        tutorial->Stage_5_Object = Hint("Stage_5", false);
        tutorial->Stage_6_Object = Hint("Stage_6", false);
        tutorial->Stage_7_Object = Hint("Stage_7", false);
        tutorial->Stage_7_Buy_Object = Hint("Stage_7_Buy", false);
        tutorial->GreenBlock_Object = Hint("GreenBlock", false);
        tutorial->KorabliBoost = Hint("KorabliBoost", false);
        tutorial->UI_Blocker = Hint("UI_Blocker", false);
        tutorial->BuyFabric = Hint("BuyFabric", true);
        fi::GameObject* cam = scene.CreateObject("Camera");
        tutorial->CameraAnimator = cam->AddComponent<fi::Animator>();
        tutorial->CameraAnimator->enabled = false;

        // A laid-out route: child 0 holds four segment holders, each with one carrier slot.
        route = scene.CreateObject("Route");
        fi::Transform* geometry = BuildRouteGeometry(scene, route->transform(), "Geometry", false);
        for (int i = 0; i < 4; ++i) {
            fi::Transform* slot = geometry->GetChild(i)->GetChild(0);
            // Gives the slots the heights 0.5, 1.5, 2.5 and 3.5, so that a carrier can be
            // recognised by its height after stage 3 has changed x and z.
            slot->SetLocalPosition({0, 0.5f + static_cast<float>(i), 0});
            slots.push_back(slot->gameObject()->GetComponent<LineMoverObject>());
        }
        // The references have to be set by now, because the start already touches hints, the green
        // collider and the player input.
        scene.Begin();
        scene.Frame(kFrameAt60);
    }

    bool Active(fi::GameObject* o) const { return o->activeSelf(); }
};

TEST(Tutorial, AStoreThatHoldsObuchWithAnyValueSkipsTheTutorialEntirely) {
    // Only the key's presence counts: even 0 and a negative number mean that the tutorial is over.
    for (int32_t value : {1, 0, -7}) {
        TutorialFixture f(true, value);
        EXPECT_FALSE(f.tutorial->gameObject()->activeSelf()) << "Obuch = " << value;
        EXPECT_FALSE(f.pc->SizeBlocker);
        EXPECT_FALSE(f.pc->ObuchBool);
        EXPECT_TRUE(f.tutorial->Green_Fabric_Buy_Collider->enabled);
        EXPECT_FALSE(f.Active(f.tutorial->Stage_1_Object));
    }
}

// The green plot's collider was created enabled and both hints inactive, so the states checked
// here come from the tutorial's start. The red plot's collider stays on until stage 7.
TEST(Tutorial, StageOneLocksZoomAndFactoryTapsAndShowsTheFirstHint) {
    TutorialFixture f(false);
    EXPECT_TRUE(f.tutorial->gameObject()->activeSelf());
    EXPECT_TRUE(f.pc->SizeBlocker);
    EXPECT_TRUE(f.pc->ObuchBool);
    EXPECT_FALSE(f.tutorial->Green_Fabric_Buy_Collider->enabled);
    EXPECT_TRUE(f.tutorial->Red_Fabric_Buy_Collider->enabled);
    EXPECT_TRUE(f.Active(f.tutorial->Stage_1_Object));
    EXPECT_TRUE(f.Active(f.tutorial->KorabliBoost));
}

TEST(Tutorial, StageTwoTakesTheCarriersInTheRouteObjectsChildOrder) {
    TutorialFixture f(false);
    // The loading factory moves the second holder to position 2, so the entries hold slots 1, 3, 2, 4.
    f.route->transform()->GetChild(0)->GetChild(1)->SetSiblingIndex(2);
    // Takes the holders under the route's child 0 as they stand now, while f.slots keeps the order
    // in which they were built: with holder 1 moved to position 2 the entries are slots 0, 2, 1,
    // 3.
    f.tutorial->Stage_2(f.route);
    EXPECT_FALSE(f.Active(f.tutorial->Stage_1_Object));
    ASSERT_EQ(f.tutorial->KorabliBox.size(), 4u);
    EXPECT_EQ(f.tutorial->KorabliBox[0], f.slots[0]);
    EXPECT_EQ(f.tutorial->KorabliBox[1], f.slots[2]);
    EXPECT_EQ(f.tutorial->KorabliBox[2], f.slots[1]);
    EXPECT_EQ(f.tutorial->KorabliBox[3], f.slots[3]);
}

TEST(Tutorial, StageThreeSlowsTheCarriersAndMovesTheLastTwoKeepingTheirHeight) {
    TutorialFixture f(false);
    for (LineMoverObject* s : f.slots) s->ObuchVoid_Start();
    // Has to come before stage 3, because it fills KorabliBox, the list that stage 3 works on.
    f.tutorial->Stage_2(f.route);
    f.tutorial->Stage_3();
    for (LineMoverObject* s : f.slots) EXPECT_FLOAT_EQ(s->speed(), 0.2f);
    // No holder was moved in this test, so entries 2 and 3 are slots 2 and 3. Only x and z may
    // change; the heights remain 2.5 and 3.5.
    for (size_t i : {2u, 3u}) {
        fi::Vector3 p = f.tutorial->KorabliBox[i]->transform()->localPosition();
        EXPECT_FLOAT_EQ(p.x, 1.289261f);
        EXPECT_FLOAT_EQ(p.z, 9.916557f);
    }
    // Entries 2 and 3 are slots 2 and 1 (index) of the fixture: their own heights stay.
    EXPECT_FLOAT_EQ(f.tutorial->KorabliBox[2]->transform()->localPosition().y, 0.5f + 2);
    EXPECT_FLOAT_EQ(f.tutorial->KorabliBox[3]->transform()->localPosition().y, 0.5f + 3);
    EXPECT_EQ(f.tutorial->KorabliBox[0]->transform()->localPosition().x, 0.0f);
    EXPECT_FALSE(f.pc->ObuchBool);
    EXPECT_TRUE(f.Active(f.tutorial->Stage_3_Object));
    EXPECT_FALSE(f.Active(f.tutorial->KorabliBoost));
}

TEST(Tutorial, StageThreeBeforeStageTwoPassesOverTheEmptyEntries) {
    TutorialFixture f(false);
    // No carrier has been collected yet, but the hint and the release of factory taps must still
    // follow.
    f.tutorial->Stage_3();
    EXPECT_TRUE(f.Active(f.tutorial->Stage_3_Object));
    EXPECT_FALSE(f.pc->ObuchBool);
}

TEST(Tutorial, MiddleStagesShowAndHideTheirHintsAndColliders) {
    TutorialFixture f(false);
    ObuchenieSC& t = *f.tutorial;
    t.Stage_3();
    t.Stage_4();
    EXPECT_FALSE(f.Active(t.Stage_3_Object));

    t.Stage_5();
    EXPECT_TRUE(f.Active(t.UpgradeBlock));
    // Looked at only after stage 5, so this test does not tell which of stages 4 and 5 shows it.
    EXPECT_TRUE(f.Active(t.Stage_4_Object));
    EXPECT_TRUE(f.Active(t.Stage_5_Object));

    t.Stage_6();
    EXPECT_FALSE(f.Active(t.Stage_4_Object));
    EXPECT_FALSE(f.Active(t.Stage_5_Object));
    // Stage 6 gives back the green collider that the start switched off; the red one is off only
    // from stage 7 to stage 8.
    EXPECT_TRUE(t.Green_Fabric_Buy_Collider->enabled);
    EXPECT_TRUE(f.Active(t.Stage_6_Object));

    t.Stage_7();
    EXPECT_FALSE(f.Active(t.Stage_6_Object));
    EXPECT_FALSE(t.Red_Fabric_Buy_Collider->enabled);
    EXPECT_TRUE(f.Active(t.Stage_7_Buy_Object)) << "the selected plot waits for its second tap";

    t.Stage_8();
    EXPECT_TRUE(t.Red_Fabric_Buy_Collider->enabled);
    EXPECT_FALSE(f.Active(t.Stage_7_Buy_Object));
    EXPECT_TRUE(f.Active(t.Stage_7_Object));
    EXPECT_TRUE(f.Active(t.GreenBlock_Object));
    EXPECT_TRUE(f.Active(t.UpgradeBlock)) << "the upgrade block stays until the last stage";
}

TEST(Tutorial, StageNineGivesTheGiftLocksInputAndStoresTheCompletionOnDisk) {
    // Declared outside the inner block so that the folder outlives both file stores.
    fi::testing::TempFolder folder;
    std::string path = folder.File("store");
    {
        TutorialFixture f(false);
        fi::FilePreferencesStore disk(path);
        f.scene.prefs = &disk;
        f.gc->Money = 10.5f;
        ObuchenieSC& t = *f.tutorial;
        // Stages 5 and 8 switch on the upgrade block, the Stage_7 hint and the green block, so
        // that stage 9 has something to hide.
        t.Stage_5();
        t.Stage_8();
        t.Stage_9();
        // The gift is 356: 10.5 + 356 = 366.5.
        EXPECT_FLOAT_EQ(f.gc->Money, 366.5f);
        EXPECT_FALSE(f.pc->enabled());
        EXPECT_TRUE(f.Active(t.UI_Blocker));
        EXPECT_TRUE(t.CameraAnimator->enabled);
        EXPECT_FALSE(f.Active(t.BuyFabric));
        EXPECT_EQ(t.BuyFabric->transform()->localScale(), fi::Vector3(0, 0, 0));
        EXPECT_FALSE(f.Active(t.Stage_7_Object));
        EXPECT_FALSE(f.Active(t.GreenBlock_Object));
        EXPECT_FALSE(f.Active(t.UpgradeBlock));
        EXPECT_FALSE(t.gameObject()->activeSelf());
        // The file store is declared after the fixture and so destroyed before it; without this
        // the scene would be left pointing at a store that is gone.
        f.scene.prefs = &f.store;
        // Nothing else saves: the file store's contents on disk come from stage 9's own save.
    }
    // A second store reads the same path afresh, so the key can only come from the file and not
    // from memory.
    fi::FilePreferencesStore reread(path);
    ASSERT_TRUE(reread.HasKey("Obuch"));
    EXPECT_EQ(reread.GetInt("Obuch"), 1);
}

}  // namespace
