#pragma once
// The browser game: a game host drawn on the page's WebGL2 canvas, one game frame per animation
// frame of the browser (its display rate), game time from performance.now that stands still while
// the page is hidden, the store kept in localStorage and saved when the page is hidden or closed.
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
    /// One animation frame: input, a game frame, drawing, and copying a fresh save to the page.
    void Frame();
    /// The page was hidden or closed (true: pause and save) or shown again (false).
    void SetHidden(bool hidden);

    GameHost& host() { return host_; }
    const WebCanvas& canvas() const { return canvas_; }
    int64_t framesDrawn() const { return framesDrawn_; }

private:
    GameHost host_;
    WebCanvas canvas_;
    render::SceneRenderer renderer_;
    std::unique_ptr<desktop::PointerFeed> pointers_;
    std::unique_ptr<WebInput> input_;
    WebStorageMirror storage_;
    desktop::GameClock clock_;
    int64_t framesDrawn_ = 0;
};

}  // namespace fi::web
