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
        Log::Info("test clock: every drawn frame is " + std::to_string(frame) + " s of game time");
    }
    clock_.Resume(NowNanos());
    return true;
}

void WebGame::Frame() {
    if (!host_.running() || host_.paused()) return;
    // A resized window or a turned phone is laid out again in this very frame; the insets are read
    // with it, and now and then besides (a page may change them without a resize).
    const bool resized = canvas_.Sync();
    Input& in = host_.scene().input();
    in.screenWidth = canvas_.width();
    in.screenHeight = canvas_.height();
    if (resized || framesDrawn_ % kSafeAreaReadFrames == 0) in.safeInsets = canvas_.SafeInsets();
    pointers_->BeginFrame();
    host_.scene().MakeCurrent();
    host_.RunFrameOf(clock_.Tick(NowNanos()));
    const AdOverlay* overlay = host_.services().ads ? &host_.services().ads->Overlay() : nullptr;
    renderer_.Render(host_.scene(), canvas_.width(), canvas_.height(), overlay);
    ++framesDrawn_;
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
