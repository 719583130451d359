#pragma once
// The browser game: a game host drawn on the page's WebGL2 canvas, one game frame per animation
// frame of the browser (its display rate), game time from performance.now that stands still while
// the page is hidden, the store kept in localStorage and saved when the page is hidden or closed.
// A test page may instead give every frame a fixed length, run the frames itself and draw fewer.

#include <memory>
#include <string>

#include "app/shared/GameClock.h"
#include "app/shared/PointerFeed.h"
#include "app/web/WebCanvas.h"
#include "app/web/WebInput.h"
#include "app/web/WebStorageMirror.h"
#include "platform/host/GameHost.h"
#include "render/SceneRenderer.h"

namespace fi::web {

class WebGame {
public:
    static constexpr const char* kScenePath = "/content/scene.json";
    static constexpr const char* kSettingsPath = "/content/settings.json";
    static constexpr const char* kFontPath = "/fonts/DejaVuSans.ttf";
    /// How often the safe-area insets are read when the canvas keeps its size.
    static constexpr int64_t kSafeAreaReadFrames = 15;

    bool Start(std::string& error);
    /// One animation frame of the browser: a game frame, unless the test page runs the frames.
    void Frame();
    /// Runs `count` game frames at once when the test page asked to run the frames itself
    /// (window.freightTestClock.stepped); none otherwise. Returns the frames run (none while paused).
    int64_t RunFrames(int64_t count);
    /// Draws the game as it stands, without running a frame (a test's screenshot between drawn frames).
    void Draw();
    /// The page was hidden or closed (true: pause and save) or shown again (false).
    void SetHidden(bool hidden);

    GameHost& host() { return host_; }
    const WebCanvas& canvas() const { return canvas_; }
    /// Game frames run since the start, and how many of them were drawn (all, unless a test page asked
    /// for fewer).
    int64_t framesRun() const { return framesRun_; }
    int64_t framesDrawn() const { return framesDrawn_; }

private:
    /// Input, a game frame, drawing it (every frame, or as often as the test clock asks) and copying
    /// a fresh save to the page.
    void RunFrame();

    GameHost host_;
    WebCanvas canvas_;
    render::SceneRenderer renderer_;
    std::unique_ptr<desktop::PointerFeed> pointers_;
    std::unique_ptr<WebInput> input_;
    WebStorageMirror storage_;
    desktop::GameClock clock_;
    int64_t framesRun_ = 0;
    int64_t framesDrawn_ = 0;
    int64_t drawEvery_ = 1;
    bool stepped_ = false;
};

}  // namespace fi::web
