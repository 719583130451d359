// freight-isles-web: the game in a browser. The page (web/index.html) loads this program; the
// functions below are what its script calls: hiding and showing, and a few read-outs for tests.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/web/WebGame.h"
#include "platform/physics/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/host/SimTouchPoints.h"
#include "platform/ui/UI.h"

namespace {

fi::web::WebGame* game = nullptr;
std::string lastText;

void OneFrame() { game->Frame(); }

EM_JS(void, freight_report_start, (const char* error), {
    if (Module.onGameStarted) Module.onGameStarted(error ? UTF8ToString(error) : null);
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void freight_set_hidden(int hidden) {
    if (game) game->SetHidden(hidden != 0);
}

/// The whole game state as the headless runner dumps it (brief: objects of looks alone by their path
/// and flags only), without the runner's indentation: the page hands it to a script, and the map's
/// dump is megabytes.
EMSCRIPTEN_KEEPALIVE const char* freight_dump(int brief) {
    const auto detail = brief ? fi::SceneDump::Detail::Brief : fi::SceneDump::Detail::Full;
    lastText = game ? game->host().Dump(detail).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                    : std::string("null");
    return lastText.c_str();
}

/// Where on the page (CSS pixels) a finger touches the named object, as the runner's scripts touch
/// it: {"x":…,"y":…}, or {"error":"…"}.
EMSCRIPTEN_KEEPALIVE const char* freight_touch_point(const char* name) {
    if (!game) return "{\"error\":\"the game has not started\"}";
    fi::Scene& scene = game->host().scene();
    std::string error;
    fi::GameObject* obj = fi::SimTouchPoints::Resolve(scene, name, error);
    fi::Vector2 px;
    bool found = obj && (obj->GetComponent<fi::UIRect>() ? fi::SimTouchPoints::UIPress(scene, obj, px, error)
                                                         : fi::SimTouchPoints::WorldTouch(scene, obj, px, error));
    if (!found) {
        std::string quoted;
        for (char c : error) quoted += (c == '"' || c == '\\') ? '\'' : c;
        lastText = "{\"error\":\"" + quoted + "\"}";
        return lastText.c_str();
    }
    double x = 0, y = 0;
    game->canvas().PixelsToCss(px, x, y);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{\"x\":%.3f,\"y\":%.3f}", x, y);
    lastText = buffer;
    return lastText.c_str();
}

/// Game seconds since the start (what the browser tests wait on).
EMSCRIPTEN_KEEPALIVE double freight_game_seconds() { return game ? game->host().scene().time() : 0.0; }

/// Runs `count` game frames now, when the test page runs the frames itself; returns how many ran.
EMSCRIPTEN_KEEPALIVE int freight_run_frames(int count) {
    return game && count > 0 ? static_cast<int>(game->RunFrames(count)) : 0;
}

/// Draws the game as it stands (a test's screenshot while only some frames are drawn).
EMSCRIPTEN_KEEPALIVE void freight_draw() {
    if (game) game->Draw();
}

EMSCRIPTEN_KEEPALIVE int freight_frames_run() { return game ? static_cast<int>(game->framesRun()) : 0; }
EMSCRIPTEN_KEEPALIVE int freight_frames_drawn() { return game ? static_cast<int>(game->framesDrawn()) : 0; }

/// The main camera's half height in world units (what a pinch changes).
EMSCRIPTEN_KEEPALIVE float freight_camera_size() {
    fi::Camera* camera = game ? fi::Camera::main() : nullptr;
    return camera ? camera->orthographicSize : -1.0f;
}

}  // extern "C"

int main() {
    game = new fi::web::WebGame();
    std::string error;
    if (!game->Start(error)) {
        std::fprintf(stderr, "freight-isles-web: %s\n", error.c_str());
        freight_report_start(error.c_str());
        return 1;
    }
    freight_report_start(nullptr);
    // requestAnimationFrame: one frame per display refresh, none while the page is hidden.
    emscripten_set_main_loop(OneFrame, 0, 0);
    return 0;
}
