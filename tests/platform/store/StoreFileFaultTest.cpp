// A store file under faults of single file calls: a start-up read that fails must leave the player's
// file where it is and keep the game from saving over it; a save that fails at any call keeps the last
// save whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "support/LogSearch.h"
#include "support/TempFolder.h"
#include "support/FaultyStoreFiles.h"
#include "platform/store/FilePreferencesStore.h"

namespace fi::testing {
namespace {

class StoreFileFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        FilePreferencesStore store(path);
        store.SetInt("Obuch", 1);
        store.SetFloat("Money", 4321.5f);
        store.SetString("ConnectCount_Factory_0", "City 1");
        ASSERT_TRUE(store.Save());
        saved = ReadBytes(path);
        Log::Clear();
    }

    size_t FilesInFolder() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++n;
        return n;
    }

    TempFolder folder;
    std::string path = folder.File("prefs.dat");
    std::string saved;
};

struct ReadFault {
    StoreCall call;
    int error;
};

// The errors a start-up read meets on a whole file: a store left owned by root after one run under sudo,
// a disk error, a process out of descriptors.
TEST_F(StoreFileFaultTest, ReadErrorAtStartUpLeavesTheFileAndNeverSavesOverIt) {
    const ReadFault faults[] = {{StoreCall::Open, EACCES}, {StoreCall::Open, EMFILE}, {StoreCall::Open, EIO},
                                {StoreCall::Read, EIO},    {StoreCall::Fstat, EIO}};
    for (const ReadFault& f : faults) {
        SCOPED_TRACE(std::string(StoreCallName(f.call)) + " fails with " + std::strerror(f.error));
        Log::Clear();
        FaultyStoreFiles files;
        files.Fail(f.call, f.error);

        FilePreferencesStore store(path, files);

        EXPECT_FALSE(store.ReadError().empty());
        EXPECT_NE(store.ReadError().find(path), std::string::npos) << "the message names the file";
        EXPECT_NE(store.ReadError().find(std::strerror(f.error)), std::string::npos) << store.ReadError();
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_TRUE(LogContains(std::strerror(f.error)));
        EXPECT_EQ(ReadBytes(path), saved) << "the file stays where it is";
        EXPECT_EQ(FilesInFolder(), 1u) << "nothing was moved aside";

        // The game went on with an empty store: what it saves must not replace the player's file.
        store.SetFloat("Money", 0.0f);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(ReadBytes(path), saved);
        EXPECT_EQ(FilePreferencesStore(path).GetFloat("Money"), 4321.5f);
    }
}

TEST_F(StoreFileFaultTest, SaveThatFailsAtAnyCallKeepsTheLastSave) {
    // The calls of one save, in order: create the new file, write it, flush it, close it, rename it over
    // the store. (The folder's flush after the rename only warns: the new save is in place by then.)
    const ReadFault faults[] = {{StoreCall::Open, ENOSPC}, {StoreCall::Write, ENOSPC}, {StoreCall::Write, EIO},
                                {StoreCall::Fsync, EIO},   {StoreCall::Close, EIO},    {StoreCall::Rename, EXDEV},
                                {StoreCall::Lstat, EIO}};
    for (const ReadFault& f : faults) {
        SCOPED_TRACE(std::string(StoreCallName(f.call)) + " fails with " + std::strerror(f.error));
        Log::Clear();
        FaultyStoreFiles files;
        FilePreferencesStore store(path, files);
        ASSERT_EQ(store.GetFloat("Money"), 4321.5f);
        const int before = files.Count(f.call);
        files.Fail(f.call, f.error, before + 1);
        store.SetFloat("Money", 1.0f);

        EXPECT_FALSE(store.Save());

        EXPECT_TRUE(LogContains("Preferences not saved"));
        EXPECT_EQ(ReadBytes(path), saved);
        EXPECT_EQ(FilesInFolder(), 1u) << "no half-written file is left beside the store";
        EXPECT_TRUE(store.Save()) << "the next save, with the fault gone, goes through";
        EXPECT_EQ(FilePreferencesStore(path).GetFloat("Money"), 1.0f);
        store.SetFloat("Money", 4321.5f);
        ASSERT_TRUE(store.Save());
        saved = ReadBytes(path);
    }
}

// What can stand at the temporary file's name when a save begins: usually nothing; a file or a link
// left by a save that was cut off (never the store, so it is replaced); a folder, which cannot be, so
// the save takes the next name. Only a taken name is looked at: a save into a clear name looks up the
// store's own name and nothing else.
TEST_F(StoreFileFaultTest, SaveTakesTheTemporaryNameOverWhateverLeftoverIsThere) {
    enum class Leftover { None, File, DanglingLink, Folder };
    struct Case {
        const char* what;
        Leftover leftover;
        int lookUps;  // lstat calls of the save
        int removals;
    };
    const Case cases[] = {{"nothing", Leftover::None, 1, 0},
                          {"a half-written file", Leftover::File, 2, 1},
                          {"a link to nowhere", Leftover::DanglingLink, 2, 1},
                          {"a folder", Leftover::Folder, 2, 0}};
    const std::string temporary = path + ".saving";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(temporary);
        if (c.leftover == Leftover::File) WriteBytes(temporary, saved.substr(0, saved.size() / 2));
        if (c.leftover == Leftover::DanglingLink) std::filesystem::create_symlink(folder.File("gone"), temporary);
        if (c.leftover == Leftover::Folder) std::filesystem::create_directory(temporary);
        FaultyStoreFiles files;
        FilePreferencesStore store(path, files);
        store.SetFloat("Money", 12.0f);
        const int lookUpsBefore = files.Count(StoreCall::Lstat), removalsBefore = files.Count(StoreCall::Unlink);

        ASSERT_TRUE(store.Save());

        EXPECT_EQ(files.Count(StoreCall::Lstat) - lookUpsBefore, c.lookUps);
        EXPECT_EQ(files.Count(StoreCall::Unlink) - removalsBefore, c.removals);
        EXPECT_EQ(FilePreferencesStore(path).GetFloat("Money"), 12.0f);
        EXPECT_EQ(std::filesystem::is_directory(temporary), c.leftover == Leftover::Folder);
        EXPECT_FALSE(std::filesystem::is_symlink(temporary));
        EXPECT_FALSE(std::filesystem::exists(temporary + "-1")) << "the second name is not left behind";
        EXPECT_EQ(FilesInFolder(), c.leftover == Leftover::Folder ? 2u : 1u);
    }
}

TEST_F(StoreFileFaultTest, APipeWhereTheStoreShouldBeIsReportedNotWaitedOn) {
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    FilePreferencesStore store(path);
    EXPECT_NE(store.ReadError().find("not a regular file"), std::string::npos) << store.ReadError();
    EXPECT_TRUE(std::filesystem::is_fifo(path)) << "left where it is";
    store.SetInt("Obuch", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST_F(StoreFileFaultTest, DamagedFileReadWholeIsStillMovedAside) {
    fi::testing::WriteBytes(path, saved.substr(0, saved.size() - 3));
    FaultyStoreFiles files;
    FilePreferencesStore store(path, files);
    EXPECT_TRUE(store.ReadError().empty());
    EXPECT_EQ(store.MovedAsidePath(), path + ".corrupt-1");
    store.SetInt("Obuch", 1);
    EXPECT_TRUE(store.Save());
}

TEST_F(StoreFileFaultTest, SaveLargerThanALoadAcceptsIsRefusedAndTheOldStoreKept) {
    FilePreferencesStore store(path);
    store.SetString("Huge", std::string(FilePreferencesStore::kMaxFileBytes, 'x'));

    EXPECT_FALSE(store.Save());

    EXPECT_TRUE(LogContains("Preferences not saved"));
    EXPECT_TRUE(LogContains(std::to_string(FilePreferencesStore::kMaxFileBytes)));
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_EQ(FilesInFolder(), 1u);

    // The largest store a save accepts is one a start reads back.
    store.DeleteKey("Huge");
    const size_t room = FilePreferencesStore::kMaxFileBytes - 2000;
    store.SetString("Big", std::string(room, 'y'));
    ASSERT_TRUE(store.Save());
    FilePreferencesStore reread(path);
    EXPECT_TRUE(reread.MovedAsidePath().empty());
    EXPECT_EQ(reread.GetString("Big").size(), room);
}

TEST_F(StoreFileFaultTest, StoreThatIsALinkIsSavedThroughTheLink) {
    // A player keeps the save on another disk and links to it from where the game looks.
    const std::string target = folder.File("elsewhere/real.prefs");
    std::filesystem::create_directories(folder.File("elsewhere"));
    std::filesystem::rename(path, target);
    std::filesystem::create_symlink("elsewhere/real.prefs", path);

    FilePreferencesStore store(path);
    ASSERT_EQ(store.GetFloat("Money"), 4321.5f);
    store.SetFloat("Money", 7.0f);
    ASSERT_TRUE(store.Save());

    EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link stays a link";
    EXPECT_EQ(FilePreferencesStore(target).GetFloat("Money"), 7.0f) << "its target holds the save";
    EXPECT_EQ(FilePreferencesStore(path).GetFloat("Money"), 7.0f);
    EXPECT_FALSE(std::filesystem::exists(target + ".saving"));
}

TEST_F(StoreFileFaultTest, LinkToAFileNotMadeYetIsSavedAtItsTarget) {
    std::filesystem::remove(path);
    std::filesystem::create_symlink(folder.File("later.prefs"), path);
    FilePreferencesStore store(path);
    store.SetInt("Obuch", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(FilePreferencesStore(folder.File("later.prefs")).GetInt("Obuch"), 1);
}

TEST_F(StoreFileFaultTest, LinkThatLoopsIsRefusedWithAMessage) {
    std::filesystem::remove(path);
    std::filesystem::create_symlink(folder.File("b"), path);
    std::filesystem::create_symlink(path, folder.File("b"));
    FilePreferencesStore store(path);
    store.SetInt("Obuch", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(LogContains("Preferences not saved"));
}

}  // namespace
}  // namespace fi::testing
