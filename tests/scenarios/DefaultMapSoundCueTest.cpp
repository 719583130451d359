// The game raises its sound cues at the moments it knows, on the default map played with pointer
// events only: a tap, a new route, each sale, an upgrade, a purchase, a tutorial hint, a city's new
// level. With the "Sound" setting off it raises none; the restore at start-up raises none either.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/DefaultMapSession.h"
#include "game/cities/BuyFabricSc.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "support/TempFolder.h"
#include "platform/services/RecordingSoundService.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

// The cues raised since the last call.
class CueLog {
public:
    explicit CueLog(DefaultMapSession& s) : rec_(dynamic_cast<RecordingSoundService*>(s.host.services().sound.get())) {
        EXPECT_NE(rec_, nullptr);
    }
    std::vector<SoundCue> Take() {
        if (!rec_) return {};
        std::vector<SoundCue> out = rec_->Since(seen_);
        seen_ = rec_->Total();
        return out;
    }
    size_t total() const { return rec_ ? rec_->Total() : 0; }

private:
    RecordingSoundService* rec_;
    size_t seen_ = 0;
};

size_t CountOf(const std::vector<SoundCue>& cues, SoundCue cue) {
    return static_cast<size_t>(std::count(cues.begin(), cues.end(), cue));
}

using Cues = std::vector<SoundCue>;

TEST(DefaultMapSoundCues, EachMomentOfTheTutorialRaisesItsOwnCue) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    CueLog cues(s);
    ASSERT_TRUE(s.PassConsent());
    EXPECT_EQ(cues.Take(), Cues{}) << "starting and the consent raise nothing";

    ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
    EXPECT_EQ(cues.Take(), Cues{SoundCue::NewRoute}) << "the first route (stage 2 shows no new hint)";

    // Every unit the port buys is a sale; the twelfth brings stage 3's hint with it.
    auto* port = s.Get<CityController>("City_Port");
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Canvas/Tutorial/Stage_3"); }, 90.0));
    Cues toStage3 = cues.Take();
    EXPECT_EQ(CountOf(toStage3, SoundCue::Sale), static_cast<size_t>(port->ObuchInt));
    EXPECT_EQ(CountOf(toStage3, SoundCue::TutorialStep), 1u);
    EXPECT_EQ(toStage3.size(), static_cast<size_t>(port->ObuchInt) + 1) << "nothing else sounded on the way";
    ASSERT_GE(toStage3.size(), 2u);
    EXPECT_EQ(toStage3[toStage3.size() - 2], SoundCue::TutorialStep) << "the twelfth unit brings the hint with its sale";

    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel"));
    EXPECT_EQ(cues.Take(), (Cues{SoundCue::TutorialStep, SoundCue::Tap})) << "the panel's hint (stage 5), then the tap";

    ASSERT_TRUE(s.RunUntil([&] { return s.Get<Button>("Canvas/UpgradePanel/ShipRow/Button")->interactable; }, 60.0));
    cues.Take();  // sales while the money came in
    ASSERT_TRUE(s.Click("Canvas/UpgradePanel/ShipRow/Button"));
    EXPECT_EQ(cues.Take(), (Cues{SoundCue::TutorialStep, SoundCue::Upgrade}));

    auto* seller = s.Get<BuyFabricSc>("Plot_Green");
    ASSERT_TRUE(s.Tap("Plot_Green"));
    EXPECT_EQ(cues.Take(), Cues{SoundCue::Tap}) << "the plot's purchase view opens";
    ASSERT_TRUE(s.RunUntil([&] { return s.Money() >= static_cast<float>(seller->Cost); }, 180.0));
    s.Frames(1);
    cues.Take();
    ASSERT_TRUE(s.Tap("Plot_Green"));
    ASSERT_TRUE(s.Shown("Factory_Green"));
    EXPECT_EQ(cues.Take(), (Cues{SoundCue::TutorialStep, SoundCue::Purchase}));

    ASSERT_TRUE(s.Drag("Factory_Green", "Factory_Red_0"));
    EXPECT_EQ(cues.Take(), (Cues{SoundCue::NewRoute, SoundCue::TutorialStep})) << "the route, then the last stage";

    // After the tour, green goods to the port: the port's second level comes with its own cue, once.
    ASSERT_TRUE(s.RunUntil([&] { return s.Get<PlayerController>("InputSurface")->enabled(); }, 10.0));
    cues.Take();  // sales during the camera tour
    ASSERT_TRUE(s.Drag("Factory_Green", "City_Port"));
    EXPECT_EQ(cues.Take(), Cues{SoundCue::NewRoute});
    ASSERT_TRUE(s.RunUntil([&] { return port->City_Lvl == 2; }, 600.0)) << "the port never reached level 2";
    Cues toLevel2 = cues.Take();
    EXPECT_EQ(CountOf(toLevel2, SoundCue::LevelUp), 1u);
    EXPECT_EQ(toLevel2.back(), SoundCue::LevelUp) << "the level comes with the sale that completed it";
    EXPECT_EQ(CountOf(toLevel2, SoundCue::Sale), toLevel2.size() - 1);
}

TEST(DefaultMapSoundCues, SoundOffSilencesEveryCueAndSwitchingItOnBringsThemBack) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    CueLog cues(s);
    ASSERT_TRUE(s.PassConsent());
    // Sound off through the settings panel, as a player does it.
    ASSERT_TRUE(s.Click("Canvas/HUD/SettingsButton"));
    ASSERT_TRUE(s.Click("Canvas/SettingsMenu/Sound_Off_Button"));
    ASSERT_TRUE(s.Click("Canvas/SettingsMenu/Close"));
    ASSERT_EQ(s.Get<GameController>("GameController")->Sound, 0);
    EXPECT_EQ(cues.Take(), Cues{SoundCue::Tap}) << "opening the panel clicked; switching off and closing did not";

    ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Canvas/Tutorial/Stage_3"); }, 90.0));
    ASSERT_TRUE(s.Tap("Factory_Red_0"));
    ASSERT_TRUE(s.Shown("Canvas/UpgradePanel"));
    EXPECT_EQ(cues.Take(), Cues{}) << "a route, twelve sales, two hints and a tap, all silent";

    // Switched on again: the switch itself clicks, and the next sale is heard.
    s.Get<GameController>("GameController")->SoundOn();
    EXPECT_EQ(cues.Take(), Cues{SoundCue::Tap});
    const size_t heard = cues.total();
    ASSERT_TRUE(s.RunUntil([&] { return cues.total() > heard; }, 60.0));
    Cues next = cues.Take();
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), SoundCue::Sale);
}

}  // namespace
}  // namespace fi::testing
