/*
 * Reads the command line into SimOptions and stops at the first error. The loop checks each option
 * by itself; rules that involve several options wait until all are read, so their order on the
 * line doesn't matter. A repeated option overwrites the earlier one. When parsing fails, out may
 * already hold the values read up to then.
 */
#include "SimOptions.h"

#include <charconv>
#include <cmath>

namespace fi {

namespace {

bool ToDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    // The whole text has to be used up, so "1.5s" is refused. from_chars also accepts "inf" and
    // "nan", which the last test turns away.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool ToInt(const std::string& s, int64_t& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    // "12.5" fails because reading stops at the point, and a number too large for 64 bits fails
    // through ec.
    return r.ec == std::errc() && r.ptr == end;
}

// "L,T,R,B": four whole pixel counts.
bool ToInsets(const std::string& s, SimOptions& out) {
    int64_t v[4] = {};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three numbers end at a comma and the fourth takes all that is left.
        // "0,47,0,34" gives 0, 47, 0 and 34; a fifth number would leave "34,5" for the last, which
        // ToInt refuses.
        const size_t comma = i < 3 ? s.find(',', start) : s.size();
        if (comma == std::string::npos) return false;
        if (!ToInt(s.substr(start, comma - start), v[i]) || v[i] < 0 || v[i] > 16384) return false;
        start = comma + 1;
    }
    // Written only after all four have passed, so a bad list leaves the insets as they were.
    out.safeLeft = static_cast<float>(v[0]);
    out.safeTop = static_cast<float>(v[1]);
    out.safeRight = static_cast<float>(v[2]);
    out.safeBottom = static_cast<float>(v[3]);
    return true;
}

}  // namespace

const char* SimUsage() {
    return "usage: freight-sim [--scene FILE] [--store FILE] [--settings FILE] [--script FILE]\n"
           "                   (--seconds S | --frames N) [--fps 60] [--screen 1080x2340]\n"
           "                   [--dump FILE|-] [--bot NAME] [--save-journal FILE]\n"
           "                   [--safe-area LEFT,TOP,RIGHT,BOTTOM] [--plot FILE.png]\n";
}

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Reading goes on, so a wrong option after --help is still an error.
            out.help = true;
            continue;
        }
        // Has to agree with the chain of comparisons below: a name found only here would swallow
        // its value without effect, and one found only there would be refused as unknown.
        static const char* kTakesValue[] = {"--scene", "--store", "--settings", "--script", "--seconds",
                                            "--frames", "--fps",   "--screen",   "--dump",   "--bot",
                                            "--save-journal", "--safe-area", "--plot"};
        bool known = false;
        for (const char* k : kTakesValue) known = known || a == k;
        if (!known) {
            error = "unknown option \"" + a + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // Takes the next argument whatever it looks like, which lets "-" through for --dump; a
        // value starting with dashes is not seen as an option.
        const std::string& v = args[++i];
        if (a == "--scene") out.scenePath = v;
        else if (a == "--store") out.storePath = v;
        else if (a == "--settings") out.settingsPath = v;
        else if (a == "--script") out.scriptPath = v;
        else if (a == "--dump") out.dumpPath = v;
        else if (a == "--bot") out.botName = v;
        else if (a == "--save-journal") out.saveJournalPath = v;
        else if (a == "--plot") out.plotPath = v;
        else if (a == "--seconds") {
            // Negative numbers are refused because -1 in SimOptions means not given, which the
            // check on the run's length relies on.
            if (!ToDouble(v, out.seconds) || out.seconds < 0 || out.seconds > 1e7) {
                error = "--seconds needs a number of seconds from 0 to 10000000, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--frames") {
            if (!ToInt(v, out.frames) || out.frames < 0 || out.frames > 1'000'000'000) {
                error = "--frames needs a whole number from 0 to 1000000000, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--fps") {
            int64_t fps = 0;
            if (!ToInt(v, fps) || fps < 1 || fps > 1000) {
                error = "--fps needs a whole number from 1 to 1000, not \"" + v + "\"";
                return false;
            }
            out.fps = static_cast<int>(fps);
        } else if (a == "--screen") {
            size_t x = v.find('x');
            int64_t w = 0, h = 0;
            // For "1080x2340" the x is at index 4, leaving "1080" and "2340". A second x stays in
            // the height and makes ToInt fail.
            if (x == std::string::npos || !ToInt(v.substr(0, x), w) || !ToInt(v.substr(x + 1), h) || w < 1 || h < 1 ||
                w > 16384 || h > 16384) {
                error = "--screen needs WIDTHxHEIGHT in pixels, such as 1080x2340, not \"" + v + "\"";
                return false;
            }
            out.screenWidth = static_cast<int>(w);
            out.screenHeight = static_cast<int>(h);
        } else if (a == "--safe-area") {
            if (!ToInsets(v, out)) {
                error = "--safe-area needs four pixel counts from 0 to 16384, LEFT,TOP,RIGHT,BOTTOM such as 0,47,0,34, "
                        "not \"" + v + "\"";
                return false;
            }
        }
    }
    // Checked after the loop because --screen may follow --safe-area. Insets that add up to
    // exactly the screen's size are refused too: 540 and 540 on a width of 1080 leave nothing.
    if (!out.help && (out.safeLeft + out.safeRight >= static_cast<float>(out.screenWidth) ||
                      out.safeTop + out.safeBottom >= static_cast<float>(out.screenHeight))) {
        error = "--safe-area leaves nothing of the " + std::to_string(out.screenWidth) + "x" +
                std::to_string(out.screenHeight) + " screen";
        return false;
    }
    // Help needs no run length, so it returns before that is demanded.
    if (out.help) return true;
    // Equal when both or neither were given, and both cases are errors. Zero counts as given, so
    // "--frames 0" is a valid run.
    if ((out.seconds >= 0) == (out.frames >= 0)) {
        error = "give the length of the run with either --seconds S or --frames N";
        return false;
    }
    if (out.scenePath.empty()) {
#ifdef FREIGHT_CONTENT_DIR
        // Joined by the compiler as adjacent string literals, so the macro has to be defined as a
        // quoted string.
        out.scenePath = FREIGHT_CONTENT_DIR "/scene.json";
#else
        // Relative, so it is found from the directory the program is started in.
        out.scenePath = "content/scene.json";
#endif
    }
    return true;
}

}  // namespace fi
