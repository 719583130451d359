/*
 * Turns the command line into a DesktopOptions in one pass from left to right, after filling in
 * the defaults that depend on the build and the environment. Numbers go through two strict
 * helpers, which write their results only when the whole text is acceptable. The first problem
 * ends the parse with a message, and a last check over the screenshots catches what no single
 * argument can show.
 */
#include "app/desktop/DesktopOptions.h"

#include <cmath>
#include <cstdlib>

namespace fi::desktop {

namespace {

// strtod stops at the first character it cannot use, so demanding the end of the text refuses
// "1.5s". An empty text would pass that test as 0, hence the check up front, and isfinite turns
// away "inf" and "nan", which strtod reads as numbers.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Named, so that `end` still points into live text when it is read.
    const std::string width = text.substr(0, x), height = text.substr(x + 1);
    char* end = nullptr;
    long a = std::strtol(width.c_str(), &end, 10);
    if (*end != '\0') return false;
    long b = std::strtol(height.c_str(), &end, 10);
    if (*end != '\0') return false;
    // The range also catches what strtol lets through: the empty width of "x800" reads as 0, and a
    // number too big for a long comes back as the largest long. Inside these bounds the casts to
    // int lose nothing.
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// A variable that is set but empty counts as unset; otherwise an empty HOME would put the store
// under /.local/share at the file system's root.
std::string DefaultStorePath(const EnvironmentLookup& env) {
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/freight-isles/store";
    const char* home = env("HOME");
    if (home && *home) return std::string(home) + "/.local/share/freight-isles/store";
    return "freight-isles.store";
}

bool ParseDesktopOptions(const std::vector<std::string>& args, const EnvironmentLookup& env, DesktopOptions& out,
                         std::string& error) {
    out = DesktopOptions{};
#ifdef FREIGHT_CONTENT_DIR
    // The two literals are joined at compile time, so the macro has to be a quoted string. Without
    // it scenePath stays empty unless --scene is given.
    out.scenePath = FREIGHT_CONTENT_DIR "/scene.json";
#endif
    out.storePath = DefaultStorePath(env);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index onto the value, so that the next turn does not read it as an
        // option.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value (see --help)";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--scene") {
            if (!value(out.scenePath)) return false;
        } else if (a == "--store") {
            if (!value(out.storePath)) return false;
        } else if (a == "--reset-save") {
            out.resetSave = true;
        } else if (a == "--script") {
            if (!value(out.scriptPath)) return false;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            // A time of -1 marks a screenshot still waiting for its --at; ParseSeconds never
            // yields a negative time, so the two cannot be confused.
            out.screenshots.push_back({v, -1});
        } else if (a == "--at") {
            if (!value(v)) return false;
            double s = 0;
            if (!ParseSeconds(v, s)) {
                error = "--at " + v + ": expected seconds of game time, a number >= 0";
                return false;
            }
            // Only the newest screenshot can be timed, and only once: in "--screenshot a.png --at
            // 2 --at 5" the second --at finds 2 already there and is refused.
            if (out.screenshots.empty() || out.screenshots.back().atSeconds >= 0) {
                error = "--at " + v + ": give it right after the --screenshot FILE it times";
                return false;
            }
            out.screenshots.back().atSeconds = s;
        } else if (a == "--quit-after") {
            if (!value(v)) return false;
            if (!ParseSeconds(v, out.quitAfterSeconds)) {
                error = "--quit-after " + v + ": expected seconds of game time, a number >= 0";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.width, out.height)) {
                error = "--size " + v + ": expected WIDTHxHEIGHT in points, each 64 to 16384";
                return false;
            }
        } else {
            error = "unknown argument " + a + " (see --help)";
            return false;
        }
    }
    // "--screenshot a.png --screenshot b.png --at 3" gets through the loop with a.png still at -1,
    // so the whole list is checked once all arguments are read.
    for (const ScreenshotRequest& s : out.screenshots)
        if (s.atSeconds < 0) {
            error = "--screenshot " + s.path + ": needs --at SECONDS after it";
            return false;
        }
    return true;
}

std::string HelpText() {
    return "Usage: freight-isles [options]\n"
           "\n"
           "Freight Isles: draw routes between the islands' factories and cities.\n"
           "\n"
           "Options:\n"
           "  --scene FILE          the map to play (default: the game's own map)\n"
           "  --store FILE          where the saved game lives (default: $XDG_DATA_HOME/freight-isles/store,\n"
           "                        or ~/.local/share/freight-isles/store)\n"
           "  --reset-save          start from an empty saved game\n"
           "  --size WxH            window size in points (default 540x1170)\n"
           "  --script FILE         play a script of inputs (the headless runner's format)\n"
           "  --screenshot FILE     write a PNG of the window ...\n"
           "  --at SECONDS          ... at this game time (repeat the pair for more screenshots)\n"
           "  --quit-after SECONDS  close the game, saving, at this game time\n"
           "  --help                show this text\n"
           "\n"
           "With --script or --screenshot every frame advances the game by exactly 1/60 s, so runs repeat.\n"
           "Mouse: press and drag; wheel or trackpad pinch zooms. Touch screens: all fingers count.\n"
           "Losing focus or minimising pauses the game; closing the window saves it.\n";
}

}  // namespace fi::desktop
