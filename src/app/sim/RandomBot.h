#pragma once
// --bot random: a player who does anything the game allows, at random but reproducibly from a seed:
// taps on buildings and plots, clicks on buttons, drags between any two buildings, pinches, pans,
// hiding the game for a moment, and closing adverts once they let it. It can also ask to quit and restart the game, which only a driver that
// owns the game's lifetime (the soak run) can do; freight-sim leaves that off.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Math.h"
#include "platform/host/SimBot.h"

namespace fi {

class RandomBot : public SimBot {
public:
    struct Counts {
        long taps = 0, clicks = 0, drags = 0, pinches = 0, pans = 0, pauses = 0, restarts = 0, advertsClosed = 0;
    };

    /// `restartsPerThousand`: of every thousand actions, how many close and restart the game (0 in freight-sim).
    explicit RandomBot(uint64_t seed, int restartsPerThousand = 0);

    void OnFrame(GameHost& host) override;

    /// True once the bot has decided to close the game; the driver quits, starts it again and calls Restarted().
    bool WantsRestart() const { return wantsRestart_; }
    void Restarted() { wantsRestart_ = false; }
    const Counts& counts() const { return counts_; }

private:
    struct Gesture {
        std::vector<Vector2> from, to;
        int frames = 0;  // frames of movement; 0 for a tap
        int done = -1;
    };

    void Choose(GameHost& host);
    void Advance(GameHost& host);
    bool RandomBuildingPoint(GameHost& host, Vector2& point, bool withPlots);
    bool RandomButtonPoint(GameHost& host, Vector2& point);
    int Frames(int low, int high);

    std::mt19937_64 random_;
    int restartsPerThousand_;
    bool wantsRestart_ = false;
    bool gestureOn_ = false;
    Gesture gesture_;
    int idleFrames_ = 0;
    Counts counts_;
};

}  // namespace fi
