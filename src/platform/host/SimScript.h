#pragma once
// The headless runner's script: timed inputs played on the virtual clock.
//
//   {"steps": [{"at": 1.0, "tap": "Factory_1"},
//              {"at": 2.0, "drag": {"from": "Factory_1", "to": "City_1", "seconds": 0.5}},
//              {"at": 3.0, "click": "Canvas/Upgrade/Close"},
//              {"at": 4.0, "pinch": {"scale": 1.5, "seconds": 0.3}},
//              {"at": 5.0, "pan": {"dx": 200, "dy": -100, "seconds": 0.4}},
//              {"at": 6.0, "pointer": [{"id": 0, "phase": "down", "x": 500, "y": 900}]},
//              {"at": 7.0, "pause": true}, {"at": 9.0, "pause": false},
//              {"at": 8.0, "advert": "close"}, {"at": 8.5, "advert": "watch"}, {"at": 9.5, "advert": "fail"},
//              {"at": 10.0, "quit": true}]}
//
// "at" is in seconds of the runner's clock (which keeps going while the game is paused); each step
// holds one action. Steps run in time order, steps of one time in the order written.
//
// "advert" plays the player's side of the full-screen advert: "close" presses its close control now,
// "watch" waits until it has played to its end (a rewarded one has granted its reward) and then closes
// it, "fail" makes the next interstitial the game shows fail to display (error code -4).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/core/Math.h"

namespace fi {

enum class SimAction { Tap, Drag, Click, Pinch, Pan, Pointer, Pause, Quit, Kill, Advert };
enum class SimAdvertAction { Close, Watch, Fail };
const char* SimActionName(SimAction a);

struct SimPointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
};

struct SimStep {
    size_t index = 0;     ///< position in the file's "steps", for messages
    int line = 0;         ///< line in the file, for messages
    double at = 0;        ///< seconds
    int64_t atNanos = 0;
    SimAction action = SimAction::Tap;
    std::string target;   ///< tap: object name or path; click: UI path; drag: from
    std::string to;       ///< drag
    double seconds = 0;   ///< drag, pinch, pan
    float scale = 1;      ///< pinch
    Vector2 delta;        ///< pan, pixels
    std::vector<SimPointerEvent> pointers;
    bool pause = false;
    SimAdvertAction advert = SimAdvertAction::Close;
};

struct SimScript {
    std::vector<SimStep> steps;  ///< sorted by time, stable
};

struct SimScriptParse {
    bool ok = false;
    std::string error;  ///< "FILE:LINE: steps[i] ("action"), field "x": what was expected"
    SimScript script;
};

/// Reads a script from text; never throws and never exits, whatever the text holds.
SimScriptParse ParseSimScript(const std::string& text, const std::string& fileName);
SimScriptParse LoadSimScriptFile(const std::string& path);

}  // namespace fi
