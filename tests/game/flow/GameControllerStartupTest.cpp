#include <gtest/gtest.h>

#include "GameFlowScene.h"

namespace fi::testing {

/// Records, in its own start, whether the controller's start-up had already run.
class StartOrderProbe : public fi::Behaviour {
    FI_TYPE(StartOrderProbe)
public:
    GameController* gc = nullptr;
    bool started = false;
    bool controllerHadStarted = false;
    void Start() override {
        started = true;
        controllerHadStarted = gc && gc->ADS_SC != nullptr;
    }
};
FI_DEFINE_TYPE(StartOrderProbe)
void StartOrderProbe::Reflect(fi::TypeBuilder<StartOrderProbe>&) {}

namespace {

TEST(GameControllerStartupTest, FirstStartEverShowsTheConsentChoiceAndRunsNothingUntilAccepted) {
    GameFlowScene s;
    s.Start();

    EXPECT_TRUE(s.loadingMenuObject->activeSelf());
    EXPECT_FALSE(s.loadingMenu->GetBool("Active"));  // the menu's initial state is the consent choice
    EXPECT_EQ(s.moneyText->text, "0");
    EXPECT_FLOAT_EQ(s.gc->Money, 0.0f);
    EXPECT_FLOAT_EQ(s.gc->Income, 1.0f);
    EXPECT_EQ(s.gc->Sound, 1);
    EXPECT_EQ(s.gc->Vibration, 1);

    s.Seconds(5);
    EXPECT_FALSE(s.gc->Loading);
    EXPECT_EQ(s.Running(s.gc, "LoadingIE"), 0);
    EXPECT_EQ(s.Running(s.gc, "MoneyIE"), 0);
    EXPECT_FALSE(s.network().IsInitialized());
    EXPECT_FLOAT_EQ(s.gc->Money, 0.0f);

    s.gc->AgreementOn();
    EXPECT_TRUE(s.loadingMenu->GetBool("Active"));
    EXPECT_EQ(s.store.GetInt("ConsentAccept", -1), 1);

    s.Frames(59);  // just under a second after accepting
    EXPECT_FALSE(s.gc->Loading);
    EXPECT_FLOAT_EQ(s.gc->Money, 0.0f);
    EXPECT_FALSE(s.rasvet->activeSelf());

    s.Frames(1);  // one second after accepting
    EXPECT_TRUE(s.gc->Loading);
    EXPECT_EQ(s.Running(s.gc, "MoneyIE"), 1);
    EXPECT_FALSE(s.loadingMenu->GetBool("Active"));
    EXPECT_FALSE(s.loadingMenuObject->activeSelf());
    EXPECT_TRUE(s.rasvet->activeSelf());
    EXPECT_FLOAT_EQ(s.gc->Money, 0.0f);  // the first money step is one wait later

    s.Frames(1);
    EXPECT_FLOAT_EQ(s.gc->Money, 1.0f / 60.0f);
    s.Frames(1);
    EXPECT_TRUE(s.network().IsInitialized());  // started by the loading screen, ready a frame later
}

TEST(GameControllerStartupTest, UntilTheTutorialIsCompletedEveryStartClearsTheWholeStore) {
    GameFlowScene s;
    s.store.SetInt("ConsentAccept", 1);
    s.store.SetFloat("Money", 5000.0f);
    s.store.SetFloat("Income", 9.0f);
    s.store.SetInt("Vibration", 0);
    s.store.SetInt("BuyBuyFabric_Blue", 1);
    s.Start();

    EXPECT_FALSE(s.store.HasKey("ConsentAccept"));
    EXPECT_FALSE(s.store.HasKey("Money"));
    EXPECT_FALSE(s.store.HasKey("BuyBuyFabric_Blue"));
    EXPECT_FLOAT_EQ(s.gc->Money, 0.0f);
    EXPECT_FLOAT_EQ(s.gc->Income, 1.0f);
    EXPECT_EQ(s.gc->Vibration, 1);
    EXPECT_FALSE(s.ui->ObuchStage);
    // The stored consent went with the rest, so the choice is shown again.
    s.Seconds(3);
    EXPECT_FALSE(s.gc->Loading);
    EXPECT_TRUE(s.loadingMenuObject->activeSelf());
}

TEST(GameControllerStartupTest, AReturningPlayerGoesStraightToTheLoadingScreenWithTheSavedState) {
    GameFlowScene s;
    s.store.SetFloat("Money", 1234.75f);
    s.store.SetFloat("Income", 3.0f);
    s.StartAsReturningPlayer();

    EXPECT_TRUE(s.ui->ObuchStage);
    EXPECT_TRUE(s.loadingMenuObject->activeSelf());
    EXPECT_TRUE(s.loadingMenu->GetBool("Active"));
    EXPECT_FLOAT_EQ(s.gc->Money, 1234.75f);
    EXPECT_FLOAT_EQ(s.gc->Income, 3.0f);
    // The label was refreshed before money was read back, so it still reads 0 here.
    EXPECT_EQ(s.moneyText->text, "0");

    s.Frames(59);
    EXPECT_FALSE(s.gc->Loading);
    s.Frames(1);
    EXPECT_TRUE(s.gc->Loading);
    EXPECT_FALSE(s.loadingMenuObject->activeSelf());
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.gc->Money, 1234.75f + 3.0f / 60.0f);
    EXPECT_EQ(s.moneyText->text, "1.2K");
}

TEST(GameControllerStartupTest, OnlyAStoredConsentOfOnePassesTheGate) {
    for (int32_t stored : {0, 2, -1}) {
        SCOPED_TRACE(stored);
        GameFlowScene s;
        s.store.SetInt("Obuch", 1);
        s.store.SetInt("ConsentAccept", stored);
        s.Start();
        s.Seconds(2);
        EXPECT_FALSE(s.gc->Loading);
        EXPECT_FALSE(s.loadingMenu->GetBool("Active"));
    }
}

TEST(GameControllerStartupTest, AcceptingTwiceWithinTheSecondStartsTheNetworkOnceAndOneMoneyRoutine) {
    GameFlowScene s;
    s.Start();
    s.gc->AgreementOn();
    s.Seconds(0.5);
    s.gc->AgreementOn();
    EXPECT_EQ(s.Running(s.gc, "LoadingIE"), 2);

    s.FramesUntil([&] { return s.gc->Loading; }, 120);
    const double loadedAt = s.scene.time();
    EXPECT_EQ(s.Running(s.gc, "LoadingIE"), 0);  // the first to finish ended the other
    EXPECT_EQ(s.Running(s.gc, "MoneyIE"), 1);

    s.Seconds(1);
    EXPECT_EQ(s.Running(s.gc, "MoneyIE"), 1);
    EXPECT_NEAR(s.gc->Money, 1.0f, 1e-4f);  // one routine: one income per second

    // A second start of the network would have restarted the 60-second gate half a second later.
    s.FramesUntil([&] { return s.scene.time() >= loadedAt + 60.0 + 0.1; });
    EXPECT_TRUE(s.ads->AdsReady);
}

TEST(GameControllerStartupTest, WithdrawingAndGivingConsentAgainHidesTheMenuAfterASecondWithoutRestartingAdverts) {
    GameFlowScene s;
    s.StartAndFinishLoading();
    s.Frames(2);
    ASSERT_TRUE(s.network().IsInitialized());
    const double loadedAt = s.scene.time();
    s.settingsMenu->SetActive(true);

    s.Seconds(30);
    s.haptics().Clear();
    s.gc->AgreementOff();
    EXPECT_TRUE(s.loadingMenuObject->activeSelf());
    EXPECT_FALSE(s.settingsMenu->activeSelf());
    EXPECT_EQ(s.store.GetInt("ConsentAccept", -1), 0);
    EXPECT_FALSE(s.network().Configuration().hasUserConsent);
    EXPECT_EQ(s.haptics().Count(fi::HapticCall::SelectionTick), 1);

    const float moneyAtWithdrawal = s.gc->Money;
    s.Seconds(2);
    EXPECT_GT(s.gc->Money, moneyAtWithdrawal + 1.9f);  // money keeps counting behind the dialog
    EXPECT_TRUE(s.loadingMenuObject->activeSelf());

    s.gc->AgreementOn();
    EXPECT_TRUE(s.network().Configuration().hasUserConsent);
    EXPECT_TRUE(s.loadingMenu->GetBool("Active"));
    EXPECT_EQ(s.Running(s.gc, "LoadingAnimIE"), 1);
    EXPECT_EQ(s.Running(s.gc, "LoadingIE"), 0);
    s.Frames(59);
    EXPECT_TRUE(s.loadingMenuObject->activeSelf());
    s.Frames(1);
    EXPECT_FALSE(s.loadingMenuObject->activeSelf());
    EXPECT_FALSE(s.loadingMenu->GetBool("Active"));
    EXPECT_EQ(s.Running(s.gc, "MoneyIE"), 1);

    // The gate still opens 60 seconds after the one start of the network.
    s.FramesUntil([&] { return s.scene.time() >= loadedAt + 59.0; });
    EXPECT_FALSE(s.ads->AdsReady);
    s.FramesUntil([&] { return s.scene.time() >= loadedAt + 60.1; });
    EXPECT_TRUE(s.ads->AdsReady);
}

TEST(GameControllerStartupTest, WithdrawingWhileAwaitingConsentStaysThere) {
    GameFlowScene s;
    s.Start();
    s.gc->AgreementOff();
    s.Seconds(3);
    EXPECT_FALSE(s.gc->Loading);
    EXPECT_TRUE(s.loadingMenuObject->activeSelf());
    EXPECT_EQ(s.store.GetInt("ConsentAccept", -1), 0);
    EXPECT_FALSE(s.network().IsInitialized());
}

TEST(GameControllerStartupTest, PausingOrResumingSavesTheStoreWithTheLastWrittenMoney) {
    GameFlowScene s;
    s.StartAndFinishLoading();
    s.Seconds(1.5);  // one periodic write after 60 steps, then more steps on screen only
    const float written = s.store.GetFloat("Money", -1.0f);
    ASSERT_GT(written, 0.0f);
    EXPECT_GT(s.gc->Money, written);

    const int savesBefore = s.store.saves;
    s.scene.SetApplicationPaused(true);
    EXPECT_EQ(s.store.saves, savesBefore + 1);
    EXPECT_FLOAT_EQ(s.store.GetFloat("Money", -1.0f), written);
    s.scene.SetApplicationPaused(false);
    EXPECT_EQ(s.store.saves, savesBefore + 2);
}

TEST(GameControllerStartupTest, TheBlockerCoversTheGameFromReklamaStartToReklamaStop) {
    GameFlowScene s;
    s.Start();
    s.gc->ReklamaStart();
    EXPECT_TRUE(s.blocker->activeSelf());
    s.gc->ReklamaStop();
    EXPECT_FALSE(s.blocker->activeSelf());
}

TEST(GameControllerStartupTest, TheControllerStartsBeforeBehavioursCreatedAheadOfIt) {
    // Factories usually come before the controller in the scene; they must still see the restore done.
    GameFlowScene s;
    fi::GameObject* early = s.scene.CreateObject("Factory_Red_0");
    StartOrderProbe* probe = early->AddComponent<StartOrderProbe>();
    probe->gc = s.gc;
    s.StartAsReturningPlayer();
    EXPECT_TRUE(probe->started);
    EXPECT_TRUE(probe->controllerHadStarted);
}

}  // namespace
}  // namespace fi::testing
