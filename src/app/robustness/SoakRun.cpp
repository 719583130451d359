/*
 * Plays the game with a random bot for a set number of frames and gathers the broken rules and the
 * memory used. RunSoak prepares the store file once and loads a host on it. In each frame the bot
 * acts first and may ask for a restart; then the host runs the frame and the invariants are
 * checked. A restart loads a new host on the same store file, while the bot and the result carry
 * on.
 */
#include "SoakRun.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "GameInvariants.h"
#include "platform/store/FilePreferencesStore.h"
#include "platform/host/GameHost.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "game/routes/LineMoverObject.h"
#include "game/SavedKeys.h"

namespace fi {

namespace {

constexpr int kFps = 60;
constexpr size_t kFailuresKept = 20;

// Removes whatever lies at the store path, so a run does not depend on an earlier one. The two
// keys must be saved before the first host loads, as it is given the same path; with
// finishedTutorial off no file is written here.
void StartStore(const SoakConfig& config) {
    std::remove(config.storePath.c_str());
    if (!config.finishedTutorial) return;
    FilePreferencesStore store(config.storePath);
    store.SetInt(SavedKeys::TutorialDone.name, 1);
    store.SetInt(SavedKeys::ConsentAccept.name, 1);
    store.Save();
}

long CarriersOnRoutes(const Scene& scene) {
    long count = 0;
    scene.ForEachObject([&](GameObject* obj) {
        if (const LineMoverObject* m = obj->GetComponent<LineMoverObject>(); m && m->Pos_1) ++count;
    });
    return count;
}

std::unique_ptr<GameHost> StartGame(const SoakConfig& config, std::string& error) {
    auto host = std::make_unique<GameHost>();
    GameHostConfig game;
    game.scenePath = config.scenePath;
    game.storePath = config.storePath;
    if (!host->Load(game, error)) return nullptr;
    return host;
}

}  // namespace

// The second field of statm counts resident pages: 25600 pages of 4096 bytes give 100 MB. If the
// file cannot be opened the count stays 0, and so does the result.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

SoakResult RunSoak(const SoakConfig& config) {
    SoakResult result;
    StartStore(config);
    std::unique_ptr<GameHost> host = StartGame(config, result.error);
    if (!host) return result;
    result.loaded = true;

    RandomBot bot(config.seed, config.restartsPerThousand);
    // Game time is counted in frames, not by a clock: 24 hours are 24 * 3600 * 60 = 5184000
    // frames. A fraction of a frame is cut off.
    const int64_t totalFrames = static_cast<int64_t>(config.gameHours * 3600 * kFps);
    const int64_t progressFrames = static_cast<int64_t>(config.progressEveryHours * 3600 * kFps);
    const int64_t memoryFrames = 60 * kFps;
    for (int64_t frame = 1; frame <= totalFrames; ++frame) {
        bot.OnFrame(*host);
        if (bot.WantsRestart()) {
            host->Quit();
            // The old host is destroyed before the new one is built; assigning over it would have
            // both alive on one store file for a while.
            host.reset();
            host = StartGame(config, result.error);
            if (!host) {
                // The failed restart is not counted yet, hence the + 1. The loop ends with no
                // host, so the Quit after it is skipped, and frames stays at the last frame
                // played.
                result.error = "restart " + std::to_string(result.restarts + 1) + ": " + result.error;
                break;
            }
            ++result.restarts;
            bot.Restarted();
        }
        host->RunFrame();
        std::vector<std::string> broken = GameInvariants::Check(host->scene());
        if (!broken.empty()) {
            // Counts frames, not rules: a frame that breaks three rules adds one here and up to
            // three messages below, until kFailuresKept are held.
            ++result.failures;
            for (const std::string& b : broken)
                if (result.firstFailures.size() < kFailuresKept) {
                    std::ostringstream at;
                    at << static_cast<double>(frame) / kFps << " s: " << b;
                    result.firstFailures.push_back(at.str());
                }
        }
        // The log keeps up to 100000 lines by design; cleared here so that its filling up is not taken for,
        // or does not hide, memory the game itself holds on to.
        if (frame % memoryFrames == 0) {
            Log::Clear();
            result.mostCarriersOnRoutes = std::max(result.mostCarriersOnRoutes, CarriersOnRoutes(host->scene()));
            const double mb = ResidentMegabytes();
            result.peakMegabytes = std::max(result.peakMegabytes, mb);
            // Overwritten by each sample of the first half, so it ends as the last one taken at or
            // before the middle frame.
            if (frame <= totalFrames / 2) result.megabytesAtHalf = mb;
            result.megabytesAtEnd = mb;
        }
        // The test for a positive interval comes first, because a remainder by 0 is undefined.
        if (progressFrames > 0 && frame % progressFrames == 0 && config.print) {
            std::ostringstream line;
            line << "soak: " << static_cast<double>(frame) / (3600.0 * kFps) << " of " << config.gameHours
                 << " game hours, " << result.restarts << " restarts, " << result.mostCarriersOnRoutes
                 << " carriers on routes at most, " << result.failures << " frames with broken rules, "
                 << ResidentMegabytes() << " MB resident (peak " << result.peakMegabytes << ")";
            config.print(line.str());
        }
        result.frames = frame;
    }
    if (host) host->Quit();
    result.gameHours = static_cast<double>(result.frames) / (3600.0 * kFps);
    result.actions = bot.counts();
    result.peakMegabytes = std::max(result.peakMegabytes, ResidentMegabytes());
    return result;
}

}  // namespace fi
