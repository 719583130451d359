// The animation-event handlers beside the upgrade panel, reached by name as an animation event does.
#include <gtest/gtest.h>

#include "game/input/PlayerController.h"
#include "platform/core/Engine.h"
#include "game/ui/Deativer.h"
#include "support/Frames.h"

namespace {
using fi::testing::kFrameAt60;

// Sends events by name to the object that carries Deativer and checks what its handlers switch on
// or off. The constructor wires the component's references before the one frame that starts the
// scene, and each test then sets up the state that a handler has to change. Event goes through the
// holder object and the operation's name, not through a C++ method call.
struct DeativerScene {
    fi::Scene scene;
    fi::GameObject* holder = nullptr;
    Deativer* handlers = nullptr;
    PlayerController* pc = nullptr;
    fi::GameObject* blocker = nullptr;
    fi::Animator* cameraAnimator = nullptr;
    fi::GameObject* buyFabric = nullptr;

    DeativerScene() {
        scene.MakeCurrent();
        pc = scene.CreateObject("InputSurface")->AddComponent<PlayerController>();
        blocker = scene.CreateObject("UI_Blocker");
        cameraAnimator = scene.CreateObject("Main Camera")->AddComponent<fi::Animator>();
        buyFabric = scene.CreateObject("BuyFabric");
        holder = scene.CreateObject("CameraEvents");
        handlers = holder->AddComponent<Deativer>();
        handlers->PC = pc;
        handlers->UI_Blocker = blocker;
        handlers->MyAnimator = cameraAnimator;
        handlers->BuyFabric = buyFabric;
        scene.Frame(kFrameAt60);
    }
    // A failing ASSERT in a helper ends only the helper: the test goes on and its own checks run
    // as well.
    void Event(const char* op) { ASSERT_TRUE(fi::CallOperation(holder, "", op, fi::OpArg{})); }
};

TEST(Deativer, AnimatorDisabledGivesInputAndPinchBackAfterTheTutorialsLastStage) {
    DeativerScene s;
    // What the tutorial's last stage leaves behind.
    s.pc->SetEnabled(false);
    s.pc->SizeBlocker = true;
    s.blocker->SetActive(true);

    s.Event("AnimatorDisabled");

    EXPECT_TRUE(s.pc->enabled());
    EXPECT_FALSE(s.pc->SizeBlocker);
    EXPECT_FALSE(s.blocker->activeSelf());
    EXPECT_FALSE(s.cameraAnimator->enabled);
}

TEST(Deativer, BuyFabricActiveShowsTheBuyingInterfaceAndDisableHidesItsOwnObject) {
    DeativerScene s;
    s.buyFabric->SetActive(false);
    s.Event("BuyFabricActive");
    EXPECT_TRUE(s.buyFabric->activeSelf());

    // Comes last because it switches off the object that carries the handlers; the buying
    // interface shown before must stay.
    s.Event("Disable");
    EXPECT_FALSE(s.holder->activeSelf());
    EXPECT_TRUE(s.buyFabric->activeSelf());
}

}  // namespace
