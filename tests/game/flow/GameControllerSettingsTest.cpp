/*
 * Checks the sound and vibration switches, the haptic feedback of the menu operations and the
 * privacy link. One table of operations is run in three situations: after loading, before loading
 * has ended, and with vibration stored as off. Separate tests cover VibrationOn and accepting
 * consent, which do not follow the table's pattern. Stored settings must be in place before the
 * scene starts, because start-up reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GameFlowScene.h"

namespace fi::testing {
namespace {

using fi::HapticCall;

// Each switch is checked in three places: the controller's field, the stored value and the
// control's visibility. The fallback of -1 tells a missing key from a stored 0.
TEST(GameControllerSettingsTest, SwitchesStoreTheirValueAndShowTheOffControlExactlyWhileOn) {
    GameFlowScene s;
    s.StartAndFinishLoading();
    s.gc->SoundOff();
    EXPECT_EQ(s.gc->Sound, 0);
    EXPECT_EQ(s.store.GetInt("Sound", -1), 0);
    EXPECT_FALSE(s.soundOff->activeSelf());
    s.gc->SoundOn();
    EXPECT_EQ(s.gc->Sound, 1);
    EXPECT_EQ(s.store.GetInt("Sound", -1), 1);
    EXPECT_TRUE(s.soundOff->activeSelf());

    s.gc->VibrationOff();
    EXPECT_EQ(s.gc->Vibration, 0);
    EXPECT_EQ(s.store.GetInt("Vibration", -1), 0);
    EXPECT_FALSE(s.vibrationOff->activeSelf());
    s.gc->VibrationOn();
    EXPECT_EQ(s.gc->Vibration, 1);
    EXPECT_EQ(s.store.GetInt("Vibration", -1), 1);
    EXPECT_TRUE(s.vibrationOff->activeSelf());
}

TEST(GameControllerSettingsTest, ASettingStoredAsZeroIsHiddenFromTheStartAndWrittenAgain) {
    GameFlowScene s;
    s.store.SetInt("Sound", 0);
    s.store.SetInt("Vibration", 0);
    // The two SetInt calls above are logged as writes too, so without this the counts below would
    // include them.
    s.store.writes.clear();
    // Starting as a returning player matters: until the tutorial is completed, start-up clears the
    // store and both zeros would be lost.
    s.StartAsReturningPlayer();
    EXPECT_EQ(s.gc->Sound, 0);
    EXPECT_EQ(s.gc->Vibration, 0);
    EXPECT_FALSE(s.soundOff->activeSelf());
    EXPECT_FALSE(s.vibrationOff->activeSelf());
    EXPECT_EQ(std::count(s.store.writes.begin(), s.store.writes.end(), "Sound"), 1);
    EXPECT_EQ(std::count(s.store.writes.begin(), s.store.writes.end(), "Vibration"), 1);
    EXPECT_EQ(s.store.GetInt("Sound", -1), 0);
    EXPECT_TRUE(s.haptics().Calls().empty());  // the start-up SoundOff gives no tick
}

// Sound is stored as 1 while Vibration has no key at all, so both a saved "on" and the default
// must cause no write.
TEST(GameControllerSettingsTest, SettingsThatAreOnAreNotWrittenAtStartUp) {
    GameFlowScene s;
    s.store.SetInt("Sound", 1);
    s.store.writes.clear();
    s.StartAsReturningPlayer();
    EXPECT_EQ(std::count(s.store.writes.begin(), s.store.writes.end(), "Sound"), 0);
    EXPECT_EQ(std::count(s.store.writes.begin(), s.store.writes.end(), "Vibration"), 0);
    EXPECT_TRUE(s.soundOff->activeSelf());
}

// One operation with the exact haptic calls it should make; what only labels the failure trace.
struct HapticCase {
    const char* what;
    std::function<void(GameController&)> act;
    std::vector<HapticCall> afterLoading;  // with vibration on
};

// VibrationOn is missing because it ticks even when vibration was stored as off, which would break
// the all-silent test. AgreementOn is missing because it ticks before loading has ended.
std::vector<HapticCase> HapticCases() {
    const std::vector<HapticCall> tick{HapticCall::SelectionTick};
    return {
        {"SettingsOpen", [](GameController& g) { g.SettingsOpen(); }, tick},
        {"SettingsClose", [](GameController& g) { g.SettingsClose(); }, tick},
        {"SoundOn", [](GameController& g) { g.SoundOn(); }, tick},
        {"SoundOff", [](GameController& g) { g.SoundOff(); }, tick},
        {"PrivacyPolicy", [](GameController& g) { g.PrivacyPolicy(); }, tick},
        {"LowVibr", [](GameController& g) { g.LowVibr(); }, tick},
        {"HighVibr", [](GameController& g) { g.HighVibr(); }, {HapticCall::SuccessPattern}},
        {"AgreementOff", [](GameController& g) { g.AgreementOff(); }, tick},
        {"VibrationOff", [](GameController& g) { g.VibrationOff(); }, {}},
    };
}

TEST(GameControllerSettingsTest, AfterLoadingEachOperationGivesItsOwnFeedback) {
    for (const HapticCase& c : HapticCases()) {
        SCOPED_TRACE(c.what);
        // A new scene per case keeps one operation's effect, such as vibration switched off, from
        // reaching the next.
        GameFlowScene s;
        s.StartAndFinishLoading();
        // Removes feedback given during start-up, as the comparison covers the whole call list,
        // including order and count.
        s.haptics().Clear();
        c.act(*s.gc);
        EXPECT_EQ(s.haptics().Calls(), c.afterLoading);
    }
}

// The call list is not cleared here, so start-up itself must be silent as well.
TEST(GameControllerSettingsTest, NothingVibratesBeforeTheLoadingScreenHasEnded) {
    for (const HapticCase& c : HapticCases()) {
        SCOPED_TRACE(c.what);
        GameFlowScene s;
        s.Start();  // awaiting consent: Loading is false
        c.act(*s.gc);
        EXPECT_TRUE(s.haptics().Calls().empty());
    }
}

TEST(GameControllerSettingsTest, WithVibrationOffNothingVibratesAtAll) {
    for (const HapticCase& c : HapticCases()) {
        SCOPED_TRACE(c.what);
        GameFlowScene s;
        s.store.SetInt("Vibration", 0);
        s.StartAndFinishLoading();
        s.haptics().Clear();
        c.act(*s.gc);
        s.gc->AgreementOn();  // its own tick asks for the setting too
        EXPECT_TRUE(s.haptics().Calls().empty());
    }
}

// The tick depends on the new setting, not on the stored 0 the scene started with.
TEST(GameControllerSettingsTest, SwitchingVibrationOnTicksAtOnce) {
    GameFlowScene s;
    s.store.SetInt("Vibration", 0);
    s.StartAndFinishLoading();
    s.gc->VibrationOn();
    EXPECT_EQ(s.haptics().Calls(), std::vector<HapticCall>{HapticCall::SelectionTick});
}

TEST(GameControllerSettingsTest, AcceptingConsentTicksBeforeLoadingWhenVibrationIsOn) {
    GameFlowScene s;
    s.Start();
    // Shows first that ordinary feedback is still blocked at this point, so the tick that follows
    // is AgreementOn's own exception to the loading rule.
    s.gc->LowVibr();
    ASSERT_TRUE(s.haptics().Calls().empty());
    s.gc->AgreementOn();
    EXPECT_EQ(s.haptics().Calls(), std::vector<HapticCall>{HapticCall::SelectionTick});
}

TEST(GameControllerSettingsTest, ThePrivacyLinkOpensTheConfiguredAddress) {
    GameFlowScene s;
    s.StartAndFinishLoading();
    s.gc->PrivacyPolicy();
    // Comparing the whole list also proves that the address was opened just once.
    EXPECT_EQ(s.application().OpenedUrls(), std::vector<std::string>{kPrivacyUrl});
}

}  // namespace
}  // namespace fi::testing
