#pragma once
// The desktop game: a game host in an SDL window, drawn by the renderer, fed by the mouse, touch and
// wheel, with sound, pausing when the window is hidden and saving when it closes. It plays
// interactively on the real clock, or (for tests) a script on the runner's clock.
#include <memory>
#include <string>

#include "app/desktop/AudioOutput.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopWindow.h"
#include "app/shared/GameClock.h"
#include "app/shared/PointerFeed.h"
#include "app/desktop/WindowFocus.h"
#include "platform/host/GameHost.h"
#include "render/MultisampleTarget.h"
#include "render/SceneRenderer.h"

union SDL_Event;

namespace fi {
struct SimScript;
}

namespace fi::desktop {

class DesktopGame {
public:
    explicit DesktopGame(DesktopOptions options) : options_(std::move(options)) {}
    ~DesktopGame();

    // Opens everything and plays until the window closes or the run ends; the process exit code.
    int Run();

    // For the scripted run: one frame of window work (events, drawing, screenshots, pacing).
    void ScriptedFrame();

private:
    bool Start(std::string& error);
    void RunInteractive();
    bool RunScripted(const SimScript& script, std::string& error);
    void PumpEvents(bool scripted);
    void HandleEvent(const SDL_Event& e, bool scripted);
    void SetFocusPaused(bool paused);
    void SyncScreenSize();
    // After each game frame: screenshots, the quit time. Then draw and show it.
    void FinishFrame();
    void Draw();
    void TakeDueScreenshots();
    void Pace();
    Vector2 MousePixels(int x, int y) const;
    Vector2 FingerPixels(float x, float y) const;

    DesktopOptions options_;
    GameHost host_;
    DesktopWindow window_;
    render::SceneRenderer renderer_;
    render::MultisampleTarget multisample_;
    bool msaaRefused_ = false;
    std::unique_ptr<PointerFeed> pointers_;
    AudioOutput* audio_ = nullptr;  // owned by the host's services, which the game raises its cues through
    GameClock clock_;
    FramePacer pacer_;
    size_t nextScreenshot_ = 0;
    bool closeRequested_ = false;
    WindowFocus focus_;
    bool failed_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace fi::desktop
