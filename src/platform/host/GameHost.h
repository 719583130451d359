#pragma once
// One running game, as every front end needs it: the scene loaded from its file, the preferences
// store (in memory or a file), the outside services, the settings, and a clock that runs frames.
// The headless runner, the desktop and the web front end all drive the game through this class.
//
// The host knows no game class: register the game's classes (RegisterGameTypes) before Load().
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scenefile/GameSettings.h"
#include "platform/scenefile/SceneDump.h"
#include "platform/core/Scene.h"
#include "platform/services/Services.h"
#include "platform/store/StoreLock.h"

namespace fi {

class PreferencesStore;
class StoreFiles;

struct GameHostConfig {
    std::string scenePath;
    std::string storePath;     ///< "" keeps the store in memory
    std::string saveJournalPath;  ///< with a store file: each save is journalled here (crash tests)
    StoreFiles* storeFiles = nullptr;  ///< the store file's system calls; null: the system's own
    std::string settingsPath;  ///< "" reads content/settings.json
    int fps = 60;
    int screenWidth = 1080;
    int screenHeight = 2340;
    Input::Insets safeInsets;  ///< pixels a notch or a home bar takes at each edge
};

class GameHost {
public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Reads the settings and the scene file and readies the store and services. False with one
    /// message (file, line, object, field) when something cannot be used.
    bool Load(const GameHostConfig& config, std::string& error);
    /// The same with the scene given as text (for tests and tools); `sceneName` names it in messages.
    bool LoadFromString(const GameHostConfig& config, const std::string& sceneText, const std::string& sceneName,
                        std::string& error);

    /// Runs the next frame of the virtual clock: frame k ends exactly at k * 1e9 / fps nanoseconds
    /// of game time, so no rounding builds up. Nothing runs while paused or after quit or kill.
    void RunFrame();
    /// Runs one frame of `elapsedNanos` of a real clock (the desktop and web front ends).
    void RunFrameOf(int64_t elapsedNanos);

    /// Game time between autosaves of a changed store.
    static constexpr int64_t kAutosaveNanos = 30'000'000'000LL;
    /// The application is hidden (true) or shown again: the game hears of it and the store is saved.
    void SetPaused(bool paused);
    /// The player closes the game: pause, then save.
    void Quit();
    /// The process dies: nothing more runs and nothing is saved.
    void Kill();

    bool paused() const { return paused_; }
    bool running() const { return !stopped_; }
    int64_t framesRun() const { return framesRun_; }
    int fps() const { return fps_; }

    Scene& scene() { return scene_; }
    PreferencesStore& store() { return *store_; }
    Services& services() { return services_; }
    const GameSettings& settings() const { return services_.settings; }

    /// The whole state as JSON: time, frame and fixed-step counts, objects, templates, store keys,
    /// analytics events, haptic calls, opened addresses and the log lines since the host was made.
    /// Brief: objects made of looks alone by their path and flags only (SceneDump::Detail).
    nlohmann::ordered_json Dump(SceneDump::Detail detail = SceneDump::Detail::Full) const;
    /// Dump() as text, two-space indented with a final newline; invalid UTF-8 in texts is replaced.
    std::string DumpText() const;

private:
    bool ReadSettings(const GameHostConfig& config, const nlohmann::json& sceneBlock, const std::string& sceneName,
                      std::string& error);
    bool Prepare(const GameHostConfig& config, std::string& error);
    /// After every frame: saves a changed store when a purchase asked for it or an autosave is due.
    void Autosave();
    void SaveStore();

    // Declared before the scene, so the scene (and what its behaviours hold) goes first.
    StoreLock storeLock_;
    std::unique_ptr<PreferencesStore> store_;
    Services services_;
    Scene scene_;
    int fps_ = 60;
    int64_t framesRun_ = 0;
    int64_t lastSaveNanos_ = 0;  ///< game time of the last save the host made
    size_t firstLogLine_ = 0;
    bool paused_ = false;
    bool stopped_ = false;
};

}  // namespace fi
