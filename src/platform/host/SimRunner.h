#pragma once
// Plays a script (and optionally a bot) on a game host, frame by frame on the runner's clock.
// Gestures turn into pointer events: a tap presses in one frame and releases in the next; drags,
// pans and pinches move their fingers every frame and release one frame after they arrive.
// While the game is paused no frames run and gestures wait; the runner's clock goes on.
#include <cstdint>
#include <string>

#include "platform/host/SimScript.h"

namespace fi {

class GameHost;
class SimBot;

enum class SimEnd { TimeUp, Quit, Kill };

struct SimRunResult {
    bool ok = false;
    std::string error;  ///< "FILE: steps[i] ("tap") at 2 s: what went wrong"
    SimEnd end = SimEnd::TimeUp;
};

/// The number of frames that covers `seconds` at `fps` (the first frame ending at or after it).
int64_t SimFramesFor(double seconds, int fps);

/// Runs `frames` frames of the runner's clock. A run that reaches its end without "quit" or "kill"
/// ends as a player closing the game (paused, store saved). `scriptName` names the script in messages.
SimRunResult RunSimulation(GameHost& host, const SimScript& script, int64_t frames, SimBot* bot,
                           const std::string& scriptName);

}  // namespace fi
