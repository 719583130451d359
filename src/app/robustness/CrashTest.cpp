// freight-crash-test: kills the headless game with SIGKILL at random moments, many times over, and after
// every kill checks that the store file reads back whole and holds the last save begun or the one before.
//
//   freight-crash-test --sim PATH [--scene FILE] [--kills N] [--seed S] [--keys K] [--autosaves] [--keep]
//
// The store is prefilled with K extra keys so that each save writes a large file and takes a while, and
// the game is played with a script that hides and shows it every twenty frames, so it saves all the time.
// With --autosaves the game is never hidden: the greedy player plays on, and every save is one the game
// makes by itself (every half minute of play and after each purchase). Half of the kills come at a random
// moment of the run (start-up included), half just after the game's save journal shows a save beginning. The game's own save is not slowed or changed in any way: the journal is
// written before and after it (JournaledFilePreferencesStore).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaveJournalReader.h"
#include "ProgramArguments.h"
#include "StoreAfterKill.h"
#include "game/SavedKeys.h"
#include "platform/store/Crc32.h"
#include "platform/store/FilePreferencesStore.h"
#include "platform/store/PreferencesFileFormat.h"

namespace {

using namespace fi;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string simPath;
    std::string scenePath;
    int64_t kills = 30;
    uint64_t seed = 1;
    int64_t keys = 4000;
    bool autosaves = false;
    bool keep = false;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* kUsage =
    "usage: freight-crash-test --sim PATH [--scene FILE] [--kills N] [--seed S] [--keys K] [--autosaves] [--keep]\n";

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "freight-crash-test: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        auto refuse = [&](const std::string& v, const char* what) {
            std::cerr << "freight-crash-test: " << a << " needs " << what << ", not \"" << v << "\"\n";
            return false;
        };
        if (a == "--sim") o.simPath = value();
        else if (a == "--scene") o.scenePath = value();
        else if (a == "--kills") {
            const std::string v = value();
            if (!ReadWholeArgument(v, 1, 10'000'000, o.kills)) return refuse(v, "a whole number from 1 to 10000000");
        } else if (a == "--seed") {
            const std::string v = value();
            if (!ReadSeedArgument(v, o.seed)) return refuse(v, "a whole number from 0 to 18446744073709551615");
        } else if (a == "--keys") {
            // Each key takes some 90 bytes of the store, which must stay far below what a start reads back.
            const std::string v = value();
            if (!ReadWholeArgument(v, 0, 200'000, o.keys)) return refuse(v, "a whole number from 0 to 200000");
        } else if (a == "--autosaves") o.autosaves = true;
        else if (a == "--keep") o.keep = true;
        else {
            std::cerr << kUsage;
            return false;
        }
    }
    if (o.simPath.empty()) {
#ifdef FREIGHT_SIM_PATH
        o.simPath = FREIGHT_SIM_PATH;
#endif
    }
    if (o.scenePath.empty()) {
#ifdef FREIGHT_CONTENT_DIR
        // The map players get, once it is there; until then the engine fixture (the host saves it all the same).
        o.scenePath = FREIGHT_CONTENT_DIR "/scene.json";
        if (!std::filesystem::exists(o.scenePath)) o.scenePath = FREIGHT_FALLBACK_SCENE;
#endif
    }
    if (o.simPath.empty() || o.scenePath.empty()) {
        std::cerr << "freight-crash-test: no freight-sim to run: give --sim PATH\n" << kUsage;
        return false;
    }
    return true;
}

// A finished tutorial (so start-up keeps the store), consent given, and many keys of padding.
bool Prefill(const std::string& storePath, int64_t keys) {
    FilePreferencesStore store(storePath);
    store.SetInt(SavedKeys::TutorialDone.name, 1);
    store.SetInt(SavedKeys::ConsentAccept.name, 1);
    for (int64_t i = 0; i < keys; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "Padding_%05lld", static_cast<long long>(i));
        store.SetString(key, "a line of padding that every save has to write again " + std::to_string(i));
    }
    return store.Save();
}

// Hidden and shown again every third of a second of play (twenty frames): four saves each time, and the
// game moves on between them, so successive saves differ.
void WriteScript(const std::string& path, int hides) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "{\"steps\": [\n";
    for (int i = 0; i < hides; ++i)
        out << (i ? ",\n" : "") << "{\"at\": " << (i * 20 + 1) / 60.0 << ", \"pause\": true}, {\"at\": "
            << (i * 20 + 2) / 60.0 << ", \"pause\": false}";
    out << "]}\n";
}

pid_t Start(const Options& o, const std::string& folder) {
    std::vector<std::string> args = {o.simPath,        "--scene",     o.scenePath, "--store", folder + "/store.prefs",
                                     "--save-journal", folder + "/journal", "--seconds", "100000"};
    if (o.autosaves) {
        args.insert(args.end(), {"--bot", "greedy"});
    } else {
        args.insert(args.end(), {"--script", folder + "/script.json"});
    }
    pid_t pid = fork();
    if (pid == 0) {
        int out = open((folder + "/sim.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

size_t BegunSaves(const std::string& journalPath) {
    std::string text = ReadAll(journalPath);
    size_t count = 0;
    for (size_t at = text.find("begin "); at != std::string::npos; at = text.find("begin ", at + 1)) ++count;
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;

    char pattern[] = "/tmp/freight-crash-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string folder = pattern;
    const std::string storePath = folder + "/store.prefs", journalPath = folder + "/journal";
    if (!Prefill(storePath, o.keys)) {
        std::cerr << "freight-crash-test: cannot write the first store in " << folder << "\n";
        return 2;
    }
    WriteScript(folder + "/script.json", 20000);  // some 6600 s of play, far more than a run lasts
    std::cout << "freight-crash-test: " << (o.autosaves ? "autosaves only, " : "") << "scene " << o.scenePath
              << ", store of " << o.keys + 2 << " keys ("
              << std::filesystem::file_size(storePath) << " bytes), seed " << o.seed << ", folder " << folder << "\n";

    std::mt19937_64 random(o.seed);
    uint32_t startCrc = Crc32(ReadAll(storePath));
    long tried = 0, lost = 0, insideSave = 0, endedEarly = 0, failedRuns = 0;
    long long savesSeen = 0;
    std::set<uint32_t> states{startCrc};
    // The longest a random kill waits; grows to cover the runs it sees (start-up plus some saves).
    double spanSeconds = 0.5;

    for (int64_t k = 0; k < o.kills; ++k) {
        std::filesystem::remove(journalPath);
        const bool aimAtSave = random() % 2 == 0;
        const double wait = std::uniform_real_distribution<double>(0, spanSeconds)(random);
        // Autosaves come every half minute of play (and after purchases), far fewer than hides.
        const size_t afterSaves = 1 + random() % (o.autosaves ? 6 : 40);
        const int spinMicros = static_cast<int>(random() % 3000);

        const auto started = Clock::now();
        pid_t pid = Start(o, folder);
        if (pid < 0) {
            std::perror("fork");
            return 2;
        }
        int status = 0;
        bool exited = false;
        if (aimAtSave) {
            // Wait for the journal to show save number `afterSaves` beginning, then kill a moment later.
            while (!exited && BegunSaves(journalPath) < afterSaves) exited = waitpid(pid, &status, WNOHANG) == pid;
            const auto until = Clock::now() + std::chrono::microseconds(spinMicros);
            while (Clock::now() < until) {
            }
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        if (!exited) {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (!exited) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        const double ran = std::chrono::duration<double>(Clock::now() - started).count();
        if (exited) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                ++endedEarly;
            } else {
                ++failedRuns;
                std::cout << "run " << k + 1 << " failed on its own (status " << status << "): " << ReadAll(folder + "/sim.log")
                          << "\n";
            }
        } else {
            ++tried;
        }

        const SaveJournalRead journal = ReadSaveJournal(ReadAll(journalPath));
        if (!journal.saves.empty() && !journal.saves.back().done) ++insideSave;
        savesSeen += static_cast<long long>(journal.saves.size());
        if (!aimAtSave && journal.saves.size() > 20) spanSeconds = std::max(spanSeconds, ran * 0.8);
        StoreVerdict v = JudgeStoreAfterKill(storePath, folder, journal, startCrc, static_cast<int>(o.keys));
        if (v.lost) {
            ++lost;
            std::cout << "kill " << k + 1 << " after " << ran << " s: STORE LOST: " << v.why << "\n";
            // Go on from a sound store so the later kills still test something.
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                    std::filesystem::remove(entry.path());
            Prefill(storePath, o.keys);
            startCrc = Crc32(ReadAll(storePath));
            continue;
        }
        startCrc = v.crc;
        states.insert(v.crc);
    }

    std::cout << "freight-crash-test: kills tried " << tried << ", inside a save " << insideSave << ", stores lost "
              << lost << "; saves begun " << savesSeen << ", distinct stores after kills " << states.size()
              << ", runs that ended before their kill " << endedEarly << ", runs that failed " << failedRuns << "\n";
    if (!o.keep) std::filesystem::remove_all(folder);
    if (lost || failedRuns) return 1;
    if (o.kills >= 10 && insideSave == 0) {
        std::cout << "freight-crash-test: no kill landed inside a save, so saves went untested\n";
        return 1;
    }
    return 0;
}
