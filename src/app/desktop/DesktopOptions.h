#pragma once
// The command line of the desktop game.
#include <functional>
#include <string>
#include <vector>

namespace fi::desktop {

struct ScreenshotRequest {
    std::string path;
    double atSeconds = 0;  // game time
};

struct DesktopOptions {
    std::string scenePath;
    std::string storePath;
    bool resetSave = false;
    std::string scriptPath;
    std::vector<ScreenshotRequest> screenshots;
    double quitAfterSeconds = -1;  // game time; < 0 runs until the window closes
    int width = 540;               // window size in points; portrait, a phone's shape
    int height = 1170;
    bool help = false;

    // Scripted and screenshot runs step the game by exactly 1/60 s per frame, so they repeat.
    bool fixedStep() const { return !scriptPath.empty() || !screenshots.empty(); }
};

using EnvironmentLookup = std::function<const char*(const char*)>;

// Where the store lives when --store is not given: $XDG_DATA_HOME/freight-isles/store, else
// ~/.local/share/freight-isles/store, else ./freight-isles.store.
std::string DefaultStorePath(const EnvironmentLookup& env);

// Reads the arguments after the program name. False with a message naming the argument when one is
// unknown or malformed.
bool ParseDesktopOptions(const std::vector<std::string>& args, const EnvironmentLookup& env, DesktopOptions& out,
                         std::string& error);

std::string HelpText();

}  // namespace fi::desktop
