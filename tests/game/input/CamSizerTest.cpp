// The camera sizer: a fixed step of size every frame while its object is active.
#include <gtest/gtest.h>

#include "game/input/CamSizer.h"
#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace {
using fi::testing::kFrameAt60;

TEST(CamSizer, AddsSpeedEveryFrameWhateverTheFrameLengthAndOnlyWhileActive) {
    fi::Scene scene;
    scene.MakeCurrent();
    fi::Camera* camera = scene.CreateObject("Main Camera")->AddComponent<fi::Camera>();
    camera->orthographicSize = 250;
    fi::GameObject* obj = scene.CreateObject("CamSizer");
    CamSizer* sizer = obj->AddComponent<CamSizer>();
    sizer->MainCamera = camera;
    sizer->Speed = 2.5f;

    // It starts from 0, not from the camera's size.
    scene.Frame(kFrameAt60);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2.5f);
    scene.Frame(50'000'000);
    scene.Frame(5'000'000);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.5f);

    obj->SetActive(false);
    scene.Frame(kFrameAt60);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.5f);
    obj->SetActive(true);
    scene.Frame(kFrameAt60);
    EXPECT_FLOAT_EQ(sizer->Size, 10.0f);
}

}  // namespace
