#pragma once
// The headless runner's command line:
//   freight-sim [--scene FILE] [--store FILE] [--settings FILE] [--script FILE]
//               (--seconds S | --frames N) [--fps 60] [--screen 1080x2340] [--dump FILE|-] [--bot NAME]
//               [--save-journal FILE] [--safe-area L,T,R,B] [--plot FILE.png]
#include <cstdint>
#include <string>
#include <vector>

namespace fi {

struct SimOptions {
    std::string scenePath;  ///< content/scene.json when not given
    std::string storePath;
    std::string saveJournalPath;  ///< --save-journal: every save of the store file is recorded there
    std::string settingsPath;
    std::string scriptPath;
    std::string dumpPath;   ///< "-" for standard output; "" for no dump
    std::string botName;
    std::string plotPath;   ///< --plot: the income-over-time picture of the run, as a PNG
    double seconds = -1;
    int64_t frames = -1;
    int fps = 60;
    int screenWidth = 1080;
    int screenHeight = 2340;
    float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;  ///< --safe-area, pixels from each edge
    bool help = false;
};

/// Reads the arguments after the program name. False with one line in `error` when they are wrong.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

const char* SimUsage();

}  // namespace fi
