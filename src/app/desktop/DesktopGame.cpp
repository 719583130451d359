/*
 * Runs the game in a desktop window, from opening it to the closing report. Start builds the
 * window, renderer, host, pointer input and sound in that order; Run then either loops by itself
 * or hands the frames to the simulation runner, which calls back through WindowBot. Both ways
 * share the same steps: pump events, pace, take over the window's size, begin the pointer frame,
 * play a game frame, then draw, take screenshots and swap. Events and the time limit only set
 * closeRequested_, and each way of running checks it before the next game frame.
 */
#include "app/desktop/DesktopGame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "game/GameTypes.h"
#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"
#include "platform/host/SimBot.h"
#include "platform/host/SimRunner.h"
#include "platform/host/SimScript.h"
#include "platform/services/DesktopApplicationService.h"
#include "render/RenderTarget.h"

namespace fi::desktop {

namespace {

// The steady clock never goes backwards, so a change of the system's time cannot yield a negative
// frame length or wait.
int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The scripted run's window work between the runner's frames.
class WindowBot : public SimBot {
public:
    explicit WindowBot(DesktopGame& game) : game_(game) {}
    void OnFrame(GameHost&) override { game_.ScriptedFrame(); }

private:
    DesktopGame& game_;
};

}  // namespace

DesktopGame::~DesktopGame() = default;

bool DesktopGame::Start(std::string& error) {
    Log::SetEchoToStderr(true);
    if (!window_.Open("Freight Isles", options_.width, options_.height, error)) return false;
    std::cerr << "freight-isles: " << window_.glDescription() << "\n";
    // These are pixels, not the window points asked for in the options: on a high-density display
    // the drawable is larger, and the host's screen, the drawing and the screenshots all use this
    // size.
    window_.DrawableSize(width_, height_);
    if (!renderer_.Init(error)) return false;

    // With an error code instead of an exception, a folder that cannot be made costs a warning and
    // the start goes on. A bare file name has no parent folder, so nothing is created for it.
    std::error_code ec;
    std::filesystem::path storeDir = std::filesystem::path(options_.storePath).parent_path();
    if (!storeDir.empty()) std::filesystem::create_directories(storeDir, ec);
    if (ec) Log::Warning("store folder " + storeDir.string() + ": " + ec.message() + "; the game may not save");

    RegisterGameTypes();
    GameHostConfig config;
    config.scenePath = options_.scenePath;
    config.storePath = options_.storePath;
    config.screenWidth = width_;
    config.screenHeight = height_;
    if (!host_.Load(config, error)) return false;
    if (options_.resetSave) {
        host_.store().DeleteAll();
        host_.store().Save();
    }
    // The desktop opens addresses in the desktop's browser.
    auto app = std::make_unique<DesktopApplicationService>();
    app->SetPauseHandler([this](bool paused) { host_.SetPaused(paused); });
    host_.services().application = std::move(app);

    pointers_ = std::make_unique<PointerFeed>(host_.scene(), host_.services().ads.get());
    // The game raises its own sound cues, already following the "Sound" setting; SDL plays them.
    auto audio = std::make_unique<AudioOutput>();
    // The result is left aside on purpose of the fallback: without a device the object is still
    // installed as the sound service and keeps counting raised cues.
    audio->Open();
    // A plain pointer kept for Run's closing report; the host's services own the object from the
    // next line on.
    audio_ = audio.get();
    host_.services().sound = std::move(audio);
    return true;
}

// Returns 1 when the start, the script's loading or its run fails, or when a screenshot could not
// be written, otherwise 0. Screenshots the game never reached are reported but leave the result
// alone.
int DesktopGame::Run() {
    std::string error;
    if (!Start(error)) {
        std::cerr << "freight-isles: " << error << "\n";
        // A player who started the game from a menu sees no terminal; scripted runs have one.
        const bool interactive = options_.scriptPath.empty() && options_.quitAfterSeconds < 0 && options_.screenshots.empty();
        if (interactive) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Freight Isles", error.c_str(), nullptr);
        return 1;
    }
    if (!options_.scriptPath.empty()) {
        SimScriptParse parsed = LoadSimScriptFile(options_.scriptPath);
        if (!parsed.ok) {
            std::cerr << "freight-isles: " << parsed.error << "\n";
            return 1;
        }
        if (!RunScripted(parsed.script, error)) {
            std::cerr << "freight-isles: " << error << "\n";
            return 1;
        }
    } else {
        RunInteractive();
    }
    if (host_.running()) host_.Quit();
    Log::Info("ran " + std::to_string(host_.scene().frameCount()) + " frames, " + std::to_string(host_.scene().time()) +
              " s of game time");
    if (audio_)
        Log::Info("sound: " + std::to_string(audio_->raisedCount()) + " cues raised by the game, " +
                  std::to_string(audio_->playedCount()) + " played" + (audio_->open() ? "" : " (no audio device)"));
    for (size_t i = nextScreenshot_; i < options_.screenshots.size(); ++i)
        std::cerr << "freight-isles: screenshot " << options_.screenshots[i].path << " at "
                  << options_.screenshots[i].atSeconds << " s was not taken: the game ended first\n";
    return failed_ ? 1 : 0;
}

void DesktopGame::RunInteractive() {
    const bool fixed = options_.fixedStep();
    while (host_.running() && !closeRequested_) {
        PumpEvents(false);
        if (closeRequested_) break;
        // The null event pointer leaves a waiting event in SDL's queue, so PumpEvents handles it
        // on the next turn.
        if (host_.paused()) {
            // No frames while hidden: wait for the window to come back.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        Pace();
        SyncScreenSize();
        pointers_->BeginFrame();
        // A fixed step leaves the frame's length to the host; otherwise it follows the real time
        // clock_ measures.
        if (fixed) host_.RunFrame();
        else host_.RunFrameOf(clock_.Tick(NowNanos()));
        FinishFrame();
    }
    host_.Quit();
}

bool DesktopGame::RunScripted(const SimScript& script, std::string& error) {
    // A limit given in the options wins even over later script steps: with 5, a step at 8 s is not
    // reached. Negative means no limit, and the end is worked out below.
    double end = options_.quitAfterSeconds;
    if (end < 0) {
        end = 0;
        for (const SimStep& s : script.steps) end = std::max(end, s.at);
        for (const ScreenshotRequest& s : options_.screenshots) end = std::max(end, s.atSeconds);
        // ScriptedFrame shows a frame only when the next one is about to start, so ending right at
        // the last event would leave its frame undrawn. Steps up to 4 s and a screenshot at 6 s
        // give an end of 7 s.
        end += 1.0;
    }
    WindowBot bot(*this);
    SimRunResult result = RunSimulation(host_, script, SimFramesFor(end, host_.fps()), &bot, options_.scriptPath);
    if (!result.ok) {
        error = result.error;
        return false;
    }
    return true;
}

void DesktopGame::ScriptedFrame() {
    if (!host_.running()) return;
    // The state the previous frame left: show it, then let the runner play the next one.
    if (host_.scene().frameCount() > 0) FinishFrame();
    PumpEvents(true);
    // Set by an event just pumped or by FinishFrame above reaching the time limit.
    if (closeRequested_) {
        host_.Quit();
        return;
    }
    Pace();
    SyncScreenSize();
    pointers_->BeginFrame();
}

void DesktopGame::FinishFrame() {
    Draw();
    // Must come before the swap, after which the back buffer's contents are undefined.
    TakeDueScreenshots();
    window_.Swap();
    // Frame times added up in floating point can land just under the limit, such as 4.9999999999
    // for 5; the tolerance counts that as reached. A limit of 0 closes after the first finished
    // frame.
    if (options_.quitAfterSeconds >= 0 && host_.scene().time() + 1e-9 >= options_.quitAfterSeconds) closeRequested_ = true;
}

void DesktopGame::Draw() {
    const AdOverlay* overlay = host_.services().ads ? &host_.services().ads->Overlay() : nullptr;
    // A window without multisampling gets its anti-aliasing from an offscreen multisampled frame.
    std::string why;
    if (window_.samples() < 2 && !msaaRefused_ && multisample_.Ensure(width_, height_, DesktopWindow::kWindowSamples, why)) {
        multisample_.Bind();
        renderer_.Render(host_.scene(), width_, height_, overlay);
        multisample_.ResolveInto(0);
        return;
    }
    // Here Ensure has just failed. The flag holds for the rest of the run, so there is one warning
    // and no new attempt each frame.
    if (window_.samples() < 2 && !msaaRefused_) {
        Log::Warning("no anti-aliasing: " + why);
        msaaRefused_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_.Render(host_.scene(), width_, height_, overlay);
}

// Takes requests strictly in list order and stops at the first that is not due: times 2 and 2 are
// both taken in one frame, while 5 followed by 3 are both taken at 5. The index moves on before
// the write, so a failed one is not retried but makes Run return 1.
void DesktopGame::TakeDueScreenshots() {
    const double now = host_.scene().time();
    while (nextScreenshot_ < options_.screenshots.size() &&
           now + 1e-9 >= options_.screenshots[nextScreenshot_].atSeconds) {
        const ScreenshotRequest& s = options_.screenshots[nextScreenshot_++];
        std::string error;
        if (render::WritePng(s.path, width_, height_, error))
            std::cerr << "freight-isles: screenshot " << s.path << " at " << now << " s (" << width_ << "x" << height_ << ")\n";
        else {
            std::cerr << "freight-isles: " << error << "\n";
            failed_ = true;
        }
    }
}

void DesktopGame::Pace() {
    int64_t wait = pacer_.WaitNanos(NowNanos());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    // Reads the clock again, since the sleep took time and may have overrun what was asked.
    pacer_.FrameStarted(NowNanos());
}

void DesktopGame::SyncScreenSize() {
    window_.DrawableSize(width_, height_);
    Input& in = host_.scene().input();
    // A drawable size of 0 reaches the input as 1, so dividing by the screen size stays defined.
    in.screenWidth = std::max(width_, 1);
    in.screenHeight = std::max(height_, 1);
}

// With a height of 1200 pixels and 2 pixels per point, the point (50, 100) becomes (100, 1000).
Vector2 DesktopGame::MousePixels(int x, int y) const {
    // SDL counts window points from the top; the game counts pixels from the bottom.
    return {static_cast<float>(x) * window_.PixelsPerPointX(),
            static_cast<float>(height_) - static_cast<float>(y) * window_.PixelsPerPointY()};
}

// SDL gives fingers as fractions of the window from its top left: y 0.25 at a height of 1200
// becomes 900.
Vector2 DesktopGame::FingerPixels(float x, float y) const {
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

// Called after each window event of an interactive run, so it returns early when nothing changes.
// Pausing first releases the pointers, as a button let go outside the window might never be
// reported. Resuming restarts the clock and pacer from now, so the time away is neither played nor
// caught up.
void DesktopGame::SetFocusPaused(bool paused) {
    if (paused == host_.paused() || !host_.running()) return;
    if (paused) {
        pointers_->ReleaseAll();
        clock_.Pause();
        host_.SetPaused(true);
    } else {
        host_.SetPaused(false);
        clock_.Resume(NowNanos());
        pacer_.Reset();
    }
}

void DesktopGame::PumpEvents(bool scripted) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, scripted);
}

void DesktopGame::HandleEvent(const SDL_Event& e, bool scripted) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focus_.On(WindowFocus::Event::FocusLost); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focus_.On(WindowFocus::Event::FocusGained); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: focus_.On(WindowFocus::Event::Minimised); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: focus_.On(WindowFocus::Event::Restored); break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // A paused game runs no frames, so an uncovered window has to be redrawn here.
                    if (host_.paused()) {
                        Draw();
                        window_.Swap();
                    }
                    break;
                default: break;
            }
            // A scripted run keeps its own pauses: focus under a test display means nothing.
            if (!scripted) SetFocusPaused(focus_.wantsPause());
            break;
        // SDL also turns touches into mouse events marked SDL_TOUCH_MOUSEID; they are skipped here
        // and below because the finger events already deliver the same touch.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                pointers_->MouseDown(MousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) pointers_->MouseMove(MousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                pointers_->MouseUp(MousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            float notches = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign; negating it gives both settings the same
            // meaning.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            pointers_->Wheel(notches, MousePixels(mx, my));
            break;
        }
        case SDL_FINGERDOWN:
            pointers_->FingerDown(static_cast<int64_t>(e.tfinger.fingerId), FingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            pointers_->FingerMove(static_cast<int64_t>(e.tfinger.fingerId), FingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            pointers_->FingerUp(static_cast<int64_t>(e.tfinger.fingerId), FingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
    }
}

}  // namespace fi::desktop
