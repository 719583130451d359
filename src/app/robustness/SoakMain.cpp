// freight-soak: the random bot plays the map for many hours of game time (24 by default), quitting and
// restarting now and then, with the game's invariants checked after every frame. Prints its progress.
//
//   freight-soak [--scene FILE] [--hours H] [--seed S] [--fresh]
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "ProgramArguments.h"
#include "SoakRun.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    fi::SoakConfig config;
#ifdef FREIGHT_CONTENT_DIR
    config.scenePath = FREIGHT_CONTENT_DIR "/scene.json";
#endif
    const char* usage = "usage: freight-soak [--scene FILE] [--hours H] [--seed S] [--fresh]\n";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--scene" && hasValue) config.scenePath = argv[++i];
        else if (a == "--hours" && hasValue) {
            // A soak of no frames proves nothing: the hours must be a real, positive amount.
            const std::string v = argv[++i];
            if (!fi::ReadNumberArgument(v, 1e-6, 100000, config.gameHours) || !(config.gameHours > 0)) {
                std::cerr << "freight-soak: --hours needs a number of game hours above 0 and at most 100000, not \"" << v
                          << "\"\n";
                return 2;
            }
        } else if (a == "--seed" && hasValue) {
            const std::string v = argv[++i];
            uint64_t seed = 0;
            if (!fi::ReadSeedArgument(v, seed)) {
                std::cerr << "freight-soak: --seed needs a whole number from 0 to 18446744073709551615, not \"" << v << "\"\n";
                return 2;
            }
            config.seed = seed;
        } else if (a == "--fresh") config.finishedTutorial = false;
        else {
            std::cerr << "freight-soak: unknown option, or one without its value: " << a << "\n" << usage;
            return 2;
        }
    }
    char folder[] = "/tmp/freight-soak-XXXXXX";
    if (!mkdtemp(folder)) return 2;
    config.storePath = std::string(folder) + "/store.prefs";
    config.progressEveryHours = config.gameHours >= 4 ? 1 : config.gameHours / 4;
    config.print = [](const std::string& line) { std::cout << line << std::endl; };

    RegisterGameTypes();
    fi::SoakResult r = fi::RunSoak(config);
    std::filesystem::remove_all(folder);
    if (!r.loaded || !r.error.empty()) {
        std::cerr << "freight-soak: " << r.error << "\n";
        return 1;
    }
    for (const std::string& f : r.firstFailures) std::cout << "  broken: " << f << "\n";
    const auto& a = r.actions;
    std::cout << "freight-soak: " << r.gameHours << " game hours (" << r.frames << " frames), " << r.failures
              << " frames with broken rules; " << a.taps << " taps, " << a.clicks << " clicks, " << a.drags << " drags, "
              << a.pinches << " pinches, " << a.pans << " pans, " << a.pauses << " pauses, " << a.advertsClosed << " adverts closed, " << r.restarts
              << " restarts, " << r.mostCarriersOnRoutes << " carriers on routes at most; peak memory " << r.peakMegabytes << " MB, " << r.megabytesAtHalf << " MB at half time, "
              << r.megabytesAtEnd << " MB at the end\n";
    // After the first half the map has long been as full as the bot makes it: memory must hold still.
    const bool growing = r.gameHours >= 2 && r.megabytesAtEnd > r.megabytesAtHalf * 1.1 + 8;
    if (growing) std::cout << "freight-soak: memory grew in the second half\n";
    return r.failures || growing ? 1 : 0;
}
