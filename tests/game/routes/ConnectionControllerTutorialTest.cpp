// The tutorial hooks of route building: stage 2 with the new route, stage 9 while the green block
// shows, both only for routes at the tutorial's red factory while the tutorial runs.
#include <gtest/gtest.h>

#include "platform/store/PreferencesStore.h"
#include "game/routes/RouteTestGame.h"
#include "game/tutorial/ObuchenieSC.h"

using fi::testing::Building;
using fi::testing::RouteTestGame;

// Makes one drag per table row in a scene with a red factory, a green factory and a city, then
// reads back what the tutorial recorded. The three buildings share one tutorial object and one
// green block, so the row's two activity flags and the two ends of the drag decide which stages
// run. Stage 2 shows as the route's first slot in KorabliBox, stage 9 as a stored key and an
// inactive tutorial object.
struct HookCase {
    const char* what;
    bool tutorialRunning;
    bool greenBlockShown;
    const char* dragFrom;  // "red", "other" or "city"
    const char* dragOnto;
    bool stage2;
    bool stage9;
};

class RouteTutorialHooks : public ::testing::TestWithParam<HookCase> {};

TEST_P(RouteTutorialHooks, CallsTheStagesOfTheTutorial) {
    const HookCase& c = GetParam();
    RouteTestGame g;
    fi::GameObject* tutorialObject = g.scene.CreateObject("Obuchenie");
    auto* tutorial = tutorialObject->AddComponent<ObuchenieSC>();
    tutorial->SetEnabled(false);  // stage 1 at scene start is not under test
    fi::GameObject* greenBlock = g.scene.CreateObject("GreenBlock");
    greenBlock->SetActive(c.greenBlockShown);
    tutorialObject->SetActive(c.tutorialRunning);

    Building red = g.Factory("Factory_Red_0", {0, 0, 0});
    Building other = g.Factory("Factory_Green_0", {100, 0, 0});
    Building city = g.City("City_0", {0, 0, 100});
    other.factory->NeedResourseBox.push_back(red.root);  // the green factory consumes red goods
    for (Building* b : {&red, &other, &city}) {
        b->endpoint->Obuchenie_Gameobject = tutorialObject;
        b->endpoint->GreenBlock = greenBlock;
    }
    // Any name other than "red" and "other" picks the city, so a misspelt row would quietly test
    // the city.
    auto pick = [&](const std::string& n) -> Building& { return n == "red" ? red : n == "other" ? other : city; };
    g.Drag(pick(c.dragFrom), pick(c.dragOnto));
    // Stops the row here if no route was made, because the lines below index the first one.
    ASSERT_EQ(g.Routes().size(), 1u) << c.what;

    fi::Transform* geometry = g.Routes()[0]->transform()->GetChild(0);
    LineMoverObject* firstSlot = geometry->GetChild(0)->GetChild(0)->gameObject()->GetComponent<LineMoverObject>();
    // Comparing with the flag checks both directions: a row without stage 2 fails if the slot was
    // handed over anyway.
    EXPECT_EQ(tutorial->KorabliBox[0] == firstSlot, c.stage2) << c.what;
    // Rows without stage 9 need the key to be absent before the drag.
    EXPECT_EQ(fi::PlayerPrefs().HasKey("Obuch"), c.stage9) << c.what;
    // With the tutorial running, stage 9 gives true && !true, so the object must end up inactive;
    // in the finished row it must simply stay inactive.
    EXPECT_EQ(tutorialObject->activeSelf(), c.tutorialRunning && !c.stage9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RouteTutorialHooks,
    ::testing::Values(
        HookCase{"first route from the red factory", true, false, "red", "city", true, false},
        HookCase{"route onto the red factory from a city", true, false, "city", "red", true, false},
        HookCase{"red route while the green block shows: stage 2 then 9", true, true, "red", "other", true, true},
        HookCase{"reverse route at the red factory while the green block shows: stage 9 only", true, true, "other",
                 "red", false, true},
        HookCase{"reverse route without the green block: nothing", true, false, "other", "red", false, false},
        HookCase{"a route away from the red factory", true, true, "other", "city", false, false},
        HookCase{"tutorial finished", false, true, "red", "city", false, false}));
