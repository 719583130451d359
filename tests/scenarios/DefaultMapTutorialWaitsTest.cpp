// The default map's tutorial played at 60 frames a second by a new player who reads each hint before
// acting: a pause of a few seconds, then the action the hint asks for as soon as the game allows it.
// Every wait between one action and the moment the next one becomes possible is measured; a new
// player must never be left waiting long with nothing to do.
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/DefaultMapSession.h"
#include "game/input/PlayerController.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

constexpr double kReadingPause = 3.0;   // seconds a player takes to read a hint and reach for it
constexpr double kLongestWait = 20.0;   // the longest a new player may wait for the next thing to do
constexpr double kGiveUp = 300.0;       // a step not possible by then counts as never

struct Step {
    const char* what;                    // what the player does
    std::function<bool()> possible;      // whether the game lets them do it now
    std::function<bool()> act;
};

struct Wait {
    std::string what;
    double seconds;
};

// Whether the tutorial tells the player what to do now: one of its hints is on screen, over the map or
// over the upgrade panel.
bool TutorialHintShown(DefaultMapSession& s) {
    if (s.Shown("Canvas/UpgradePanel/Stage_5")) return true;
    const Transform* hints = s.At("Canvas/Tutorial")->transform();
    for (int i = 0; i < hints->childCount(); ++i)
        if (hints->GetChild(i)->gameObject()->activeInHierarchy()) return true;
    return false;
}

// Plays the steps in order: after each action the player reads for kReadingPause, then acts as soon as
// the next step is possible. A step's wait runs from the previous action to the moment it is possible.
// Steps during which the running tutorial showed no hint, past the loading screen, go to `unhinted`.
std::vector<Wait> Play(DefaultMapSession& s, const std::vector<Step>& steps, std::vector<std::string>& unhinted) {
    std::vector<Wait> waits;
    double lastAction = s.now();
    for (const Step& step : steps) {
        double possibleAt = -1;
        const bool reached = s.RunUntil([&] {
            const bool tutorialUp = s.At("Obuchenie")->activeSelf() && !s.Shown("Canvas/LoadingMenu");
            if (tutorialUp && !TutorialHintShown(s) && (unhinted.empty() || unhinted.back() != step.what))
                unhinted.push_back(step.what);
            if (possibleAt < 0 && step.possible()) possibleAt = s.now();
            return possibleAt >= 0 && s.now() >= lastAction + kReadingPause;
        }, kGiveUp);
        if (!reached) {
            ADD_FAILURE() << "\"" << step.what << "\" never became possible";
            return waits;
        }
        waits.push_back({step.what, possibleAt - lastAction});
        if (!step.act()) {
            ADD_FAILURE() << "could not " << step.what;
            return waits;
        }
        lastAction = s.now();
    }
    return waits;
}

TEST(DefaultMapTutorial, AReadingPlayerAtSixtyFramesASecondNeverWaitsLongerThanTwentySeconds) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    ASSERT_EQ(s.host.fps(), 60);
    auto* carrierButton = s.Get<Button>("Canvas/UpgradePanel/ShipRow/Button");
    auto* input = s.Get<PlayerController>("InputSurface");
    ASSERT_TRUE(carrierButton && input);

    const std::vector<Step> steps = {
        {"accept the consent dialog", [&] { return s.Shown("Canvas/LoadingMenu/ConsentDialog/Accept"); },
         [&] { return s.Click("Canvas/LoadingMenu/ConsentDialog/Accept"); }},
        {"drag the first route", [&] { return !s.Shown("Canvas/LoadingMenu") && s.Shown("Canvas/Tutorial/Stage_1"); },
         [&] { return s.Drag("Factory_Red_0", "City_Port") && !s.Shown("Canvas/Tutorial/Stage_1"); }},
        {"open the red factory", [&] { return s.Shown("Canvas/Tutorial/Stage_3"); },
         [&] { return s.Tap("Factory_Red_0") && s.Shown("Canvas/UpgradePanel"); }},
        {"buy a carrier", [&] { return s.Shown("Canvas/UpgradePanel/Stage_5") && carrierButton->interactable; },
         [&] { return s.Click("Canvas/UpgradePanel/ShipRow/Button") && s.Shown("Canvas/Tutorial/Stage_6"); }},
        {"select the green plot", [&] { return s.Shown("Canvas/Tutorial/Stage_6"); },
         [&] { return s.Tap("Plot_Green") && s.Shown("Plot_Green/BuyButton"); }},
        {"buy the green plot", [&] { return s.Shown("Plot_Green/BuyButton") && !s.Shown("Plot_Green/BuyNedostupno"); },
         [&] { return s.Tap("Plot_Green") && s.Shown("Factory_Green"); }},
        {"connect the green factory", [&] { return s.Shown("Canvas/Tutorial/Stage_7"); },
         [&] { return s.Drag("Factory_Green", "Factory_Red_0") && !s.At("Obuchenie")->activeSelf(); }},
        {"play on after the camera tour", [&] { return input->enabled() && !s.Shown("Canvas/UI_Blocker"); },
         [&] { return s.Tap("Factory_Red_0") && s.Shown("Canvas/UpgradePanel"); }},
    };
    std::vector<std::string> unhinted;
    const std::vector<Wait> waits = Play(s, steps, unhinted);
    ASSERT_EQ(waits.size(), steps.size());
    for (const std::string& what : unhinted) ADD_FAILURE() << "no tutorial hint was up while waiting to " << what;

    std::ostringstream table;
    for (const Wait& w : waits) {
        table << "  " << std::fixed << std::setprecision(2) << std::setw(6) << w.seconds << " s  " << w.what << "\n";
        EXPECT_LE(w.seconds, kLongestWait) << "waited " << w.seconds << " s to " << w.what;
    }
    std::cout << "Tutorial waits of a reading player:\n" << table.str();
}

}  // namespace
}  // namespace fi::testing
