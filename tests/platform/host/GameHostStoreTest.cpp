// What the host does with a store file: one game per store, no start over a store it cannot read, and
// saves of a changed store every half minute of play and at the end of a frame that asked for one.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/SceneProbe.h"
#include "support/TempFolder.h"
#include "platform/host/GameHost.h"
#include "support/FaultyStoreFiles.h"
#include "platform/store/FilePreferencesStore.h"

namespace fi::testing {
namespace {


// StoreProbe counts the frames it has played under the key Frames; the tests below read that
// number back to see which frame a save caught.
const char* kProbeScene = R"({"objects": [{"name": "Probe", "components": {"StoreProbe": {}}}]})";
const char* kQuietScene = R"({"objects": [{"name": "Still"}]})";

// The scene names StoreProbe by its type name, so the probe types are registered before the load.
// The config holds files as a bare pointer, so callers declare the FaultyStoreFiles before the
// host and the host is destroyed first.
bool Load(GameHost& host, const std::string& storePath, std::string& error, StoreFiles* files = nullptr,
          const char* scene = kProbeScene) {
    RegisterProbeTypes();
    GameHostConfig config;
    config.storePath = storePath;
    config.storeFiles = files;
    return host.LoadFromString(config, scene, "probe.json", error);
}

// Opens the file afresh, so the answer is what was saved and not what a running host still holds
// in memory. A missing key gives -1, which keeps it apart from a stored 0.
int32_t StoredInt(const std::string& path, const std::string& key) {
    FilePreferencesStore store(path);
    return store.HasKey(key) ? store.GetInt(key) : -1;
}

TEST(GameHostStore, ASecondGameOnTheSameStoreSaysSoAndDoesNotStart) {
    TempFolder dir;
    const std::string store = dir.File("store");
    std::string error;
    // Held by pointer so that the first game can be destroyed halfway through the test.
    auto first = std::make_unique<GameHost>();
    ASSERT_TRUE(Load(*first, store, error)) << error;
    first->RunFrame();

    GameHost second;
    EXPECT_FALSE(Load(second, store, error));
    EXPECT_NE(error.find("another game"), std::string::npos) << error;
    EXPECT_NE(error.find(store), std::string::npos) << error;

    // The first game's saves are its own.
    first->Quit();
    EXPECT_EQ(StoredInt(store, "Frames"), 1);
    first.reset();
    // The refused second host is still alive here, so this load also shows that a refusal leaves
    // no hold on the store.
    GameHost third;
    EXPECT_TRUE(Load(third, store, error)) << "the store is free once the first game has gone: " << error;
}

TEST(GameHostStore, AStoreThatCannotBeReadKeepsTheGameFromStarting) {
    TempFolder dir;
    const std::string store = dir.File("store");
    {
        // The block ends this store object before the host opens the same file.
        FilePreferencesStore whole(store);
        whole.SetInt("Obuch", 1);
        whole.SetInt("Frames", 500);
        ASSERT_TRUE(whole.Save());
    }
    // Comparing bytes catches a rewritten file even where its values would read back the same.
    const std::string before = ReadBytes(store);
    FaultyStoreFiles files;
    // The file exists and is whole; only reading it fails. That is a different case from a store
    // that does not exist yet, with which a game may start.
    files.Fail(StoreCall::Read, EIO);
    GameHost host;
    std::string error;

    EXPECT_FALSE(Load(host, store, error, &files));

    EXPECT_NE(error.find(store), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EIO)), std::string::npos) << error;
    // Frames and a quit after a refused load must do nothing: a save here would replace the 500
    // with a nearly empty store.
    host.RunFrame();
    host.Quit();
    EXPECT_EQ(ReadBytes(store), before);
    EXPECT_EQ(StoredInt(store, "Frames"), 500);
}

TEST(GameHostStore, AChangedStoreIsSavedEveryThirtySecondsOfPlay) {
    TempFolder dir;
    const std::string store = dir.File("store");
    FaultyStoreFiles files;  // counts the saves (one rename each)
    GameHost host;
    std::string error;
    ASSERT_TRUE(Load(host, store, error, &files)) << error;

    // Counts from 1, so this plays 1799 frames, one short of 30 s at 60 per second.
    for (int frame = 1; frame < 30 * 60; ++frame) host.RunFrame();
    EXPECT_EQ(files.Count(StoreCall::Rename), 0) << "no save before half a minute";
    host.RunFrame();
    EXPECT_EQ(files.Count(StoreCall::Rename), 1);
    // The save comes after frame 1800 has written, so it holds that frame too.
    EXPECT_EQ(StoredInt(store, "Frames"), 30 * 60);

    // Another 3600 frames pass the marks at 60 s and 90 s, which makes three saves in all.
    for (int frame = 0; frame < 60 * 60; ++frame) host.RunFrame();
    EXPECT_EQ(files.Count(StoreCall::Rename), 3);
    // Kill does not save, so the 5400 read next can only come from the save at 90 s.
    host.Kill();
    EXPECT_EQ(StoredInt(store, "Frames"), 90 * 60) << "a crash loses at most the last half minute";
}

TEST(GameHostStore, AnUnchangedStoreIsNotSaved) {
    TempFolder dir;
    FaultyStoreFiles files;
    GameHost host;
    std::string error;
    ASSERT_TRUE(Load(host, dir.File("store"), error, &files, kQuietScene)) << error;
    // 100 s of play passes three half-minute marks, and nothing in this scene writes to the store.
    for (int frame = 0; frame < 100 * 60; ++frame) host.RunFrame();
    EXPECT_EQ(files.Count(StoreCall::Rename), 0);
}

TEST(GameHostStore, ASaveAskedForDuringAFrameHappensAtItsEndWithEverythingTheFrameWrote) {
    TempFolder dir;
    const std::string store = dir.File("store");
    GameHost host;
    std::string error;
    ASSERT_TRUE(Load(host, store, error)) << error;
    host.RunFrame();
    host.store().RequestSave();
    host.store().SetInt("Bought", 1);  // written after the request, in the same frame
    EXPECT_EQ(StoredInt(store, "Bought"), -1) << "nothing is saved in the middle of a frame";
    host.RunFrame();
    // Ending with Quit would save as well and hide whether the request did its work.
    host.Kill();
    EXPECT_EQ(StoredInt(store, "Bought"), 1);
    EXPECT_EQ(StoredInt(store, "Frames"), 2);
}

TEST(GameHostStore, RealClockFramesAutosaveToo) {
    TempFolder dir;
    const std::string store = dir.File("store");
    GameHost host;
    std::string error;
    ASSERT_TRUE(Load(host, store, error)) << error;
    // The frame length is in nanoseconds. 31 frames of one second go past the 30 s mark, and the
    // check below accepts a save on either side of it.
    for (int frame = 0; frame < 31; ++frame) host.RunFrameOf(1'000'000'000);  // one slow frame a second
    host.Kill();
    EXPECT_GE(StoredInt(store, "Frames"), 30);
}

}  // namespace
}  // namespace fi::testing
