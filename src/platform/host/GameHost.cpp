/*
 * Carries one game from loading to its end. Loading checks the configuration, opens the store,
 * builds the scene from its text, reads the settings and connects simulated services, in that
 * order, because later steps use what earlier ones made. From then on each frame advances the
 * scene and is followed by an autosave check. Pausing and quitting save the store, and once a quit
 * or a kill has stopped the host, frames and pauses do nothing. The dump reads the scene, store,
 * services and log back out as JSON.
 */
#include "platform/host/GameHost.h"


#include "platform/store/FilePreferencesStore.h"
#include "platform/store/JournaledFilePreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/scenefile/SceneDump.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/TextFile.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/services/RecordingApplicationService.h"
#include "platform/services/RecordingHapticsService.h"
#include "platform/services/RecordingSoundService.h"

namespace fi {

// A memory store is in place from the start, so store_ can be dereferenced before a load and after
// one that failed.
GameHost::GameHost() : store_(std::make_unique<MemoryPreferencesStore>()) {
    // Dump() lists the log from this index on: with 12 lines already written, it begins at
    // lines[12].
    firstLogLine_ = Log::Lines().size();
    scene_.prefs = store_.get();
}

// Members are destroyed in reverse order of declaration: scene, services, store, then the lock.
// The tick callback holds `this` and reaches services_, so it is dropped before any of them goes.
GameHost::~GameHost() {
    // The scene's behaviours may still reach the store and services while they are torn down.
    scene_.serviceTick = nullptr;
}

bool GameHost::Prepare(const GameHostConfig& config, std::string& error) {
    fps_ = config.fps;
    scene_.input().screenWidth = config.screenWidth;
    scene_.input().screenHeight = config.screenHeight;
    scene_.input().safeInsets = config.safeInsets;
#ifndef __EMSCRIPTEN__
    // A page has its store to itself; on a desktop a second game could run on the same file.
    if (!config.storePath.empty() && !storeLock_.Take(config.storePath, error)) return false;
#endif
    StoreFiles& files = config.storeFiles ? *config.storeFiles : StoreFiles::System();
    // A journal path counts only together with a store path. Without a store path neither branch
    // runs and the constructor's memory store stays.
    if (!config.storePath.empty() && !config.saveJournalPath.empty())
        store_ = std::make_unique<JournaledFilePreferencesStore>(config.storePath, config.saveJournalPath, files);
    else if (!config.storePath.empty())
        store_ = std::make_unique<FilePreferencesStore>(config.storePath, files);
    // The scene holds a plain pointer, and replacing store_ destroyed the store it pointed to.
    scene_.prefs = store_.get();
    scene_.MakeCurrent();
    if (auto* file = dynamic_cast<FilePreferencesStore*>(store_.get()); file && !file->ReadError().empty()) {
        // The saved game may be whole and only out of reach: starting would play over it and save an
        // empty game in its place.
        error = file->ReadError() + "; the game does not start until it can be read";
        return false;
    }
    return true;
}

bool GameHost::Load(const GameHostConfig& config, std::string& error) {
    std::string text;
    error = TextFile::ReadNamed(config.scenePath, "scene file", text);
    return error.empty() && LoadFromString(config, text, config.scenePath, error);
}

bool GameHost::LoadFromString(const GameHostConfig& config, const std::string& sceneText, const std::string& sceneName,
                              std::string& error) {
    // RunFrame() divides by the frame rate, so 0 must not get past this check.
    if (config.fps < 1 || config.fps > 1000) {
        error = "frames per second must be from 1 to 1000, not " + std::to_string(config.fps);
        return false;
    }
    if (config.screenWidth < 1 || config.screenHeight < 1) {
        error = "the screen needs a size of at least 1 by 1 pixels";
        return false;
    }
    const Input::Insets& inset = config.safeInsets;
    // The comparisons are written positively and then negated so that a NaN inset, for which every
    // comparison is false, is refused too. On a screen 1080 wide, 540 + 540 is refused because no
    // pixel would be left between them.
    if (!(inset.left >= 0 && inset.top >= 0 && inset.right >= 0 && inset.bottom >= 0) ||
        !(inset.left + inset.right < static_cast<float>(config.screenWidth)) ||
        !(inset.top + inset.bottom < static_cast<float>(config.screenHeight))) {
        error = "the safe-area insets must be at least 0 and leave part of the screen free";
        return false;
    }
    if (!Prepare(config, error)) return false;
    SceneLoadResult loaded = LoadSceneFromString(scene_, sceneText, sceneName);
    if (!loaded.ok) {
        error = loaded.error;
        return false;
    }
    // Comes after the scene is loaded, because the scene's own settings block is laid over the
    // settings file.
    if (!ReadSettings(config, loaded.settings, sceneName, error)) return false;
    // The settings live inside services_, which the next line replaces as a whole; this copy
    // carries them across.
    GameSettings settings = services_.settings;
    services_ = Services::MakeSimulated(settings.adNetwork);
    services_.settings = settings;
    // Set on the new service object, so it has to follow the replacement above. The host cannot be
    // copied, which keeps the captured `this` valid for as long as the host lives.
    if (services_.application) services_.application->SetPauseHandler([this](bool paused) { SetPaused(paused); });
    scene_.services = &services_;
    scene_.serviceTick = [this](float dt) { services_.Tick(dt); };
    scene_.fixedDeltaTime = settings.fixedStepSeconds;
    return true;
}

// The settings file gives every setting; a scene's "settings" block may replace some of them.
bool GameHost::ReadSettings(const GameHostConfig& config, const nlohmann::json& sceneBlock, const std::string& sceneName,
                            std::string& error) {
    const std::string path = config.settingsPath.empty() ? GameSettings::DefaultPath() : config.settingsPath;
    const GameSettings::LoadResult read = GameSettings::LoadFile(path, sceneBlock, "the settings block of " + sceneName);
    if (!read.ok) {
        error = read.error;
        return false;
    }
    // Warnings go to the log and do not stop the load.
    for (const std::string& w : read.warnings) Log::Warning(w);
    services_.settings = read.settings;
    return true;
}

// The frame's length is the difference of two rounded-down end times. At 60 fps the first three
// frames last 16,666,666, 16,666,667 and 16,666,667 ns, and the third ends at exactly 50,000,000.
void GameHost::RunFrame() {
    if (paused_ || stopped_) return;
    const int64_t before = framesRun_ * 1'000'000'000LL / fps_;
    ++framesRun_;
    const int64_t after = framesRun_ * 1'000'000'000LL / fps_;
    scene_.Frame(after - before);
    Autosave();
}

// Leaves framesRun_ alone: that counter belongs to the virtual clock of RunFrame().
void GameHost::RunFrameOf(int64_t elapsedNanos) {
    if (paused_ || stopped_) return;
    scene_.Frame(elapsedNanos);
    Autosave();
}

// A crash or a power cut loses at most the last half minute of play, and never a purchase.
void GameHost::Autosave() {
    const bool purchase = store_->TakeSaveRequest();
    // Measured in game time from the last save. After a save at 12 s the next is due from 42 s on;
    // if nothing has changed by then, the first change after that is saved in its own frame.
    const bool due = scene_.timeNanos() - lastSaveNanos_ >= kAutosaveNanos;
    if ((purchase || due) && store_->HasUnsavedChanges()) SaveStore();
}

void GameHost::SaveStore() {
    lastSaveNanos_ = scene_.timeNanos();  // a failed save is tried again at the next autosave, not every frame
    store_->Save();
}

// A repeated value is ignored, so the game hears of each change once. The scene is told before the
// save, so what its behaviours store on a pause is part of that save.
void GameHost::SetPaused(bool paused) {
    if (stopped_ || paused == paused_) return;
    paused_ = paused;
    scene_.MakeCurrent();
    scene_.SetApplicationPaused(paused);
    SaveStore();
}

void GameHost::Quit() {
    if (stopped_) return;
    // A game already paused has been told, so only the save is repeated.
    if (!paused_) SetPaused(true);
    else SaveStore();
    // Set after the pause, because SetPaused() does nothing on a stopped host and the last save
    // would be lost.
    stopped_ = true;
    storeLock_.Release();  // the game is closed: the store is free for the next one
}

void GameHost::Kill() {
    stopped_ = true;
    storeLock_.Release();  // as the system does for a process that dies
}

nlohmann::ordered_json GameHost::Dump(SceneDump::Detail detail) const {
    using Json = nlohmann::ordered_json;
    Json out;
    out["time"] = static_cast<double>(scene_.timeNanos()) / 1e9;
    out["frame"] = scene_.frameCount();
    out["fixedSteps"] = scene_.fixedStepCount();
    out["paused"] = paused_;
    out["objects"] = SceneDump::Objects(scene_, detail);
    out["templates"] = SceneDump::Templates(scene_);
    out["store"] = SceneDump::Store(*store_);
    Json analytics = Json::array();
    if (auto* rec = dynamic_cast<const RecordingAnalyticsService*>(services_.analytics.get()))
        for (const AnalyticsEvent& e : rec->Events()) {
            Json params = Json::object();
            for (const AnalyticsParameter& p : e.parameters) {
                // A parameter is either text or a 32-bit integer; std::get throws for anything
                // else, so a further type needs its own branch here.
                if (auto* s = std::get_if<std::string>(&p.value)) params[p.key] = *s;
                else params[p.key] = std::get<int32_t>(p.value);
            }
            analytics.push_back(Json{{"name", e.name}, {"parameters", std::move(params)}});
        }
    out["analytics"] = std::move(analytics);
    Json haptics = Json::array();
    if (auto* rec = dynamic_cast<const RecordingHapticsService*>(services_.haptics.get()))
        for (HapticCall c : rec->Calls()) haptics.push_back(c == HapticCall::SelectionTick ? "SelectionTick" : "SuccessPattern");
    out["haptics"] = std::move(haptics);
    // How often each cue was raised (a long game raises thousands of sales).
    Json sounds = Json::object();
    // Each cue gets an entry, also one raised zero times.
    if (auto* rec = dynamic_cast<const RecordingSoundService*>(services_.sound.get()))
        for (int i = 0; i < kSoundCueCount; ++i) sounds[SoundCueName(static_cast<SoundCue>(i))] = rec->Count(static_cast<SoundCue>(i));
    out["sounds"] = std::move(sounds);
    Json urls = Json::array();
    if (auto* rec = dynamic_cast<const RecordingApplicationService*>(services_.application.get()))
        for (const std::string& u : rec->OpenedUrls()) urls.push_back(u);
    out["openedUrls"] = std::move(urls);
    Json log = Json::array();
    std::vector<LogLine> lines = Log::Lines();
    for (size_t i = firstLogLine_; i < lines.size(); ++i)
        log.push_back(Json{{"level", Log::LevelName(lines[i].level)}, {"text", lines[i].text}});
    out["log"] = std::move(log);
    return out;
}

std::string GameHost::DumpText() const {
    return Dump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace fi
