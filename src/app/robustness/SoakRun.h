#pragma once
// A long play of the real map by the random bot: frame after frame, with quits and restarts on one store
// file, checking the game's invariants after every frame and the process's memory as it goes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RandomBot.h"

namespace fi {

struct SoakConfig {
    std::string scenePath;
    std::string storePath;       ///< the store file kept across restarts
    double gameHours = 24;
    uint64_t seed = 1;
    bool finishedTutorial = true;  ///< start from a store whose tutorial is done and consent given
    int restartsPerThousand = 2;  ///< of every thousand bot actions, how many quit and restart the game
    double progressEveryHours = 1;  ///< 0: no progress lines
    std::function<void(const std::string&)> print;  ///< where progress lines go
};

struct SoakResult {
    bool loaded = false;
    std::string error;  ///< when the game could not be loaded
    int64_t frames = 0;
    double gameHours = 0;
    long failures = 0;                  ///< frames with a broken invariant
    std::vector<std::string> firstFailures;  ///< the first few, with the game time
    RandomBot::Counts actions;
    long restarts = 0;
    long mostCarriersOnRoutes = 0;  ///< the most route carrier slots laid out at once (sampled each game minute)
    double peakMegabytes = 0;
    double megabytesAtHalf = 0, megabytesAtEnd = 0;
};

/// Resident memory of this process, in megabytes (from /proc/self/statm).
double ResidentMegabytes();

SoakResult RunSoak(const SoakConfig& config);

}  // namespace fi
