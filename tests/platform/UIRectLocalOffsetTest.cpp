// A UI element's transform local x/y move it on screen, so game code that moves a label to a preset
// child's local position (the upgrade panel's cost forms) moves what the player sees.
#include <gtest/gtest.h>

#include "platform/Engine.h"

TEST(UIRectLocalOffset, TheTransformsLocalXYAddsToTheAnchoredPositionInReferencePixels) {
    fi::Scene scene;
    scene.MakeCurrent();
    scene.input().screenWidth = 540;  // half the reference size: offsets scale by 0.5
    scene.input().screenHeight = 1170;
    fi::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<fi::Canvas>();
    fi::GameObject* label = scene.CreateObject("Label", canvas->transform());
    auto* rect = label->AddComponent<fi::UIRect>();
    rect->anchoredPosition = {100, 0};
    rect->sizeDelta = {200, 100};

    fi::ScreenRect before = rect->ScreenRectangle();
    label->transform()->SetLocalPosition({40, -60, 0});
    fi::ScreenRect after = rect->ScreenRectangle();

    EXPECT_FLOAT_EQ(after.x - before.x, 20.0f);
    EXPECT_FLOAT_EQ(after.y - before.y, -30.0f);
    EXPECT_FLOAT_EQ(after.w, before.w);
    EXPECT_FLOAT_EQ(before.x, 270 + 50 - 50);  // centre of the screen, moved 50 px, half of 100 px wide
}
