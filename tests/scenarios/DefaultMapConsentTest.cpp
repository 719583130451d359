// The consent dialog of the default map, as a new player meets it: Decline keeps the game closed and
// says why, the privacy policy opens from the dialog itself, and Accept starts the game.
#include <gtest/gtest.h>

#include "support/DefaultMapSession.h"
#include "game/flow/GameController.h"
#include "support/TempFolder.h"
#include "platform/services/RecordingApplicationService.h"
#include "platform/store/PreferencesStore.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

constexpr const char* kDialog = "Canvas/LoadingMenu/ConsentDialog";

// The path of one of the dialog's parts.
std::string DialogPart(std::string_view part) {
    std::string path = kDialog;
    path += '/';
    path += part;
    return path;
}

TEST(DefaultMapConsent, DeclineKeepsTheGameClosedAndSaysWhyAndThePolicyOpensFromTheDialog) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    s.Frames(2);
    auto* game = s.Get<GameController>("GameController");
    auto* app = dynamic_cast<RecordingApplicationService*>(s.host.services().application.get());
    ASSERT_TRUE(game && app);
    ASSERT_TRUE(s.Shown(kDialog));
    EXPECT_FALSE(s.Shown(DialogPart("DeclineNote"))) << "the note is the answer to Decline, not its question";

    ASSERT_TRUE(s.Click(DialogPart("Decline")));
    s.Seconds(2);
    EXPECT_TRUE(s.Shown(kDialog)) << "the choice stays in front of the game";
    EXPECT_TRUE(s.Shown(DialogPart("DeclineNote")));
    EXPECT_NE(s.Get<Text>(DialogPart("DeclineNote"))->text.find("only with your agreement"), std::string::npos);
    EXPECT_EQ(s.host.store().GetInt("ConsentAccept", -1), 0);
    EXPECT_FALSE(game->Loading) << "declining starts nothing";
    EXPECT_FLOAT_EQ(game->Money, 0.0f);

    ASSERT_TRUE(s.Click(DialogPart("Privacy")));
    ASSERT_EQ(app->OpenedUrls().size(), 1u);
    EXPECT_EQ(app->OpenedUrls()[0], game->PrivacyUrl());
    EXPECT_TRUE(s.Shown(kDialog)) << "reading the policy answers nothing";
    EXPECT_FALSE(game->Loading);

    ASSERT_TRUE(s.Click(DialogPart("Accept")));
    ASSERT_TRUE(s.RunUntil([&] { return game->Loading; }, 2.0)) << "accepting after declining starts the game";
    EXPECT_EQ(s.host.store().GetInt("ConsentAccept", -1), 1);
    EXPECT_FALSE(s.Shown("Canvas/LoadingMenu"));
}

}  // namespace
}  // namespace fi::testing
