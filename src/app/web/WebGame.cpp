#include "app/web/WebGame.h"

#include <emscripten.h>

#include <cmath>
#include <string>

#include "app/web/WebApplicationService.h"
#include "app/web/WebHapticsService.h"
#include "app/web/WebSoundService.h"
#include "game/GameTypes.h"
#include "platform/store/FilePreferencesStore.h"
#include "platform/core/Log.h"

namespace fi::web {

namespace {
int64_t NowNanos() { return static_cast<int64_t>(std::llround(emscripten_get_now() * 1e6)); }

// The browser tests' clock: a test page sets window.freightTestClock = { frameSeconds } before the
// game loads, and every drawn frame is then exactly that much game time. A player's page never sets it.
EM_JS(double, freight_test_frame_seconds, (), {
    const clock = (typeof window !== 'undefined') ? window.freightTestClock : undefined;
    const seconds = clock ? Number(clock.frameSeconds) : 0;
    return seconds > 0 && seconds <= 1 ? seconds : 0;
});

// With the test clock a test page may also ask for only every n-th game frame to be drawn
// (window.freightTestClock.drawEvery; window.freight.draw() draws the game as it stands), and for the game
// to run frames only when the test runs them (window.freightTestClock.stepped, then
// window.freight.runFrames(n)): the game is the same frame for frame, and a slow machine spends its
// time on the frames the test plays rather than on drawing pictures nobody looks at or on waiting for
// the browser's next animation frame.
EM_JS(int, freight_test_draw_every, (), {
    const clock = (typeof window !== 'undefined') ? window.freightTestClock : undefined;
    const every = clock ? Math.floor(Number(clock.drawEvery)) : 1;
    return every >= 1 && every <= 60 ? every : 1;
});
EM_JS(int, freight_test_stepped, (), {
    const clock = (typeof window !== 'undefined') ? window.freightTestClock : undefined;
    return clock && clock.stepped === true ? 1 : 0;
});
}  // namespace

bool WebGame::Start(std::string& error) {
    Log::SetEchoToStderr(true);
    if (!canvas_.Open(error)) return false;
    if (!renderer_.Init(error, kFontPath)) return false;

    storage_.Restore();
    RegisterGameTypes();
    GameHostConfig config;
    config.scenePath = kScenePath;
    config.settingsPath = kSettingsPath;
    config.storePath = WebStorageMirror::kStorePath;
    config.screenWidth = canvas_.width();
    config.screenHeight = canvas_.height();
    config.safeInsets = canvas_.SafeInsets();
    if (!host_.Load(config, error)) return false;
    if (auto* file = dynamic_cast<FilePreferencesStore*>(&host_.store())) storage_.KeepMovedAside(file->MovedAsidePath());

    auto app = std::make_unique<WebApplicationService>();
    app->SetPauseHandler([this](bool paused) { host_.SetPaused(paused); });
    host_.services().application = std::move(app);
    host_.services().haptics = std::make_unique<WebHapticsService>();
    // The game raises its cues already following the "Sound" setting; Web Audio plays them.
    host_.services().sound = std::make_unique<WebSoundService>();

    pointers_ = std::make_unique<desktop::PointerFeed>(host_.scene(), host_.services().ads.get());
    input_ = std::make_unique<WebInput>(canvas_, *pointers_);
    input_->Listen();
    if (const double frame = freight_test_frame_seconds(); frame > 0) {
        clock_.UseFixedFrames(std::llround(frame * 1e9));
        drawEvery_ = freight_test_draw_every();
        stepped_ = freight_test_stepped() != 0;
        Log::Info("test clock: every frame is " + std::to_string(frame) + " s of game time, one in " +
                  std::to_string(drawEvery_) + " drawn" + (stepped_ ? ", frames run by the test" : ""));
    }
    clock_.Resume(NowNanos());
    return true;
}

void WebGame::Frame() {
    if (!stepped_) RunFrame();
}

int64_t WebGame::RunFrames(int64_t count) {
    if (!stepped_) return 0;
    const int64_t before = framesRun_;
    for (int64_t i = 0; i < count; ++i) RunFrame();
    return framesRun_ - before;
}

void WebGame::Draw() {
    if (!host_.running()) return;
    const AdOverlay* overlay = host_.services().ads ? &host_.services().ads->Overlay() : nullptr;
    renderer_.Render(host_.scene(), canvas_.width(), canvas_.height(), overlay);
    ++framesDrawn_;
}

void WebGame::RunFrame() {
    if (!host_.running() || host_.paused()) return;
    // A resized window or a turned phone is laid out again in this very frame; the insets are read
    // with it, and now and then besides (a page may change them without a resize).
    const bool resized = canvas_.Sync();
    Input& in = host_.scene().input();
    in.screenWidth = canvas_.width();
    in.screenHeight = canvas_.height();
    if (resized || framesRun_ % kSafeAreaReadFrames == 0) in.safeInsets = canvas_.SafeInsets();
    pointers_->BeginFrame();
    host_.scene().MakeCurrent();
    host_.RunFrameOf(clock_.Tick(NowNanos()));
    // A resized canvas is drawn at once: the browser clears it with the new size.
    if (resized || framesRun_ % drawEvery_ == 0) Draw();
    ++framesRun_;
    storage_.CopyIfChanged();
}

void WebGame::SetHidden(bool hidden) {
    if (!host_.running() || hidden == host_.paused()) return;
    if (hidden) {
        pointers_->ReleaseAll();
        clock_.Pause();
        host_.SetPaused(true);  // the game hears of it and the store is saved
        storage_.CopyIfChanged();
    } else {
        host_.SetPaused(false);
        clock_.Resume(NowNanos());  // the hidden time does not count
    }
}

}  // namespace fi::web
