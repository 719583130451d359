// A UI element's transform local x/y move it on screen, so game code that moves a label to a preset
// child's local position (the upgrade panel's cost forms) moves what the player sees.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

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

TEST(UIRectScale, AnElementsLocalScaleShrinksItAndEverythingInsideAboutItsPivot) {
    fi::Scene scene;
    scene.MakeCurrent();
    scene.input().screenWidth = 1080;
    scene.input().screenHeight = 2340;
    fi::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<fi::Canvas>();
    fi::GameObject* badge = scene.CreateObject("Badge", canvas->transform());
    auto* badgeRect = badge->AddComponent<fi::UIRect>();
    badgeRect->sizeDelta = {400, 200};
    fi::GameObject* label = scene.CreateObject("Label", badge->transform());
    auto* labelRect = label->AddComponent<fi::UIRect>();
    labelRect->anchoredPosition = {100, 0};
    labelRect->sizeDelta = {100, 50};

    const fi::ScreenRect labelBefore = labelRect->ScreenRectangle();
    badge->transform()->SetLocalScale({0.5f, 0.5f, 1});
    const fi::ScreenRect badgeHalf = badgeRect->ScreenRectangle();
    const fi::ScreenRect labelHalf = labelRect->ScreenRectangle();
    EXPECT_FLOAT_EQ(badgeHalf.w, 200);
    EXPECT_FLOAT_EQ(badgeHalf.x + badgeHalf.w / 2, 540) << "scaled about its centre";
    EXPECT_FLOAT_EQ(labelHalf.w, 50);
    EXPECT_FLOAT_EQ(labelHalf.x + labelHalf.w / 2, 540 + 50) << "the child's offset shrinks with it";
    EXPECT_FLOAT_EQ(labelRect->ScreenScale().y, 0.5f);

    // Shrunk to nothing, nothing of it can be pressed; back to 1, it is where it was.
    badge->AddComponent<fi::Image>();
    badge->transform()->SetLocalScale({0, 0, 0});
    EXPECT_EQ(fi::UI::HitTest(scene, {540, 1170}), nullptr);
    badge->transform()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(fi::UI::HitTest(scene, {540, 1170}), badge);
    EXPECT_FLOAT_EQ(labelRect->ScreenRectangle().x, labelBefore.x);
}
