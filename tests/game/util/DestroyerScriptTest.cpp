#include "game/util/DestroyerScript.h"

#include <gtest/gtest.h>

#include "UtilTestScene.h"

namespace fi::testing {
FI_DEFINE_TYPE(UtilDestroyProbe)
void UtilDestroyProbe::Reflect(fi::TypeBuilder<UtilDestroyProbe>&) {}

namespace {

struct Doomed {
    fi::GameObject* root;
    fi::GameObject* child;
    DestroyerScript* destroyer;
    bool childDestroyed = false;
};

Doomed MakeDoomed(UtilScene& s) {
    Doomed d{};
    d.root = s.scene.CreateObject("Spark");
    d.child = s.scene.CreateObject("SparkGlow", d.root->transform());
    d.destroyer = d.root->AddComponent<DestroyerScript>();
    return d;
}

TEST(DestroyerScriptTest, DefaultTimeRemovesTheObjectAndItsChildrenOneSecondAfterItStarts) {
    UtilScene s;
    Doomed d = MakeDoomed(s);
    d.child->AddComponent<UtilDestroyProbe>()->destroyed = &d.childDestroyed;
    EXPECT_FLOAT_EQ(d.destroyer->DestroyTime, 1.0f);
    s.scene.Begin();

    s.Frames(60);  // the object started in frame 1; 59 frames later is just under a second
    EXPECT_NE(s.scene.Find("Spark"), nullptr);
    EXPECT_NE(s.scene.Find("SparkGlow"), nullptr);
    EXPECT_FALSE(d.childDestroyed);

    s.Frames(1);  // one second after the start
    EXPECT_EQ(s.scene.Find("Spark"), nullptr);
    EXPECT_EQ(s.scene.Find("SparkGlow"), nullptr);
    EXPECT_TRUE(d.childDestroyed);
}

TEST(DestroyerScriptTest, ChangingTheTimeAfterTheStartDoesNotMoveTheRunningWait) {
    UtilScene s;
    Doomed d = MakeDoomed(s);
    d.destroyer->DestroyTime = 0.5f;
    s.scene.Begin();
    s.Frames(1);
    d.destroyer->DestroyTime = 10.0f;  // too late: the wait has begun
    s.Frames(29);
    EXPECT_NE(s.scene.Find("Spark"), nullptr);
    s.Frames(1);
    EXPECT_EQ(s.scene.Find("Spark"), nullptr);
}

TEST(DestroyerScriptTest, AnObjectActivatedLaterCountsFromItsOwnStart) {
    UtilScene s;
    Doomed d = MakeDoomed(s);
    d.root->SetActive(false);
    s.scene.Begin();
    s.Frames(120);  // inactive: it has not started, so nothing is counting
    d.root->SetActive(true);
    s.Frames(60);  // starts at the next frame, so the second is not yet over
    EXPECT_TRUE(d.root->activeSelf());
    EXPECT_EQ(s.scene.routines().RunningRoutineCount(d.destroyer, "DestroyIE"), 1);
    s.Frames(1);
    EXPECT_EQ(s.scene.Find("Spark"), nullptr);
}

}  // namespace
}  // namespace fi::testing
