// A store file across power cuts: a run of saves, the power lost after a random one of the disk calls
// they make, and the disk as it comes back must hold exactly the last save that was made durable.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/FilePreferencesStore.h"
#include "support/PowerCutStoreFiles.h"
#include "platform/store/PreferencesFileFormat.h"

namespace fi::testing {
namespace {


const std::string kFolder = "/save";
const std::string kPath = kFolder + "/freight-isles.prefs";

std::string Image(const PreferencesStore& store) {
    std::map<std::string, PreferenceValue> values;
    for (const PreferenceEntry& e : store.Entries()) values[e.key] = e.value;
    return PreferencesFileFormat::Encode(values);
}

// The simulated disk itself: what was not flushed is gone after a cut, so the cuts below can find a save
// that leaves something unflushed.
TEST(PowerCutDisk, DataNotFlushedAndRenamesWhoseFolderWasNotFlushedAreLost) {
    PowerCutStoreFiles disk(kFolder);
    int fd = disk.Open(kFolder + "/a", O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(disk.Write(fd, "flushed", 7), 7);
    ASSERT_EQ(disk.Fsync(fd), 0);
    ASSERT_EQ(disk.Write(fd, " and more", 9), 9);
    disk.Close(fd);
    int folder = disk.Open(kFolder, O_RDONLY | O_DIRECTORY, 0);
    ASSERT_EQ(disk.Fsync(folder), 0);
    ASSERT_EQ(disk.Rename(kFolder + "/a", kFolder + "/b"), 0);
    disk.Close(folder);

    std::unique_ptr<PowerCutStoreFiles> after = disk.AfterPowerCut();
    std::string bytes;
    EXPECT_FALSE(after->Contents(kFolder + "/b", bytes)) << "the rename was never flushed";
    ASSERT_TRUE(after->Contents(kFolder + "/a", bytes));
    EXPECT_EQ(bytes, "flushed");

    // A file renamed into place and its folder flushed, but its data never flushed: empty after a cut.
    PowerCutStoreFiles careless(kFolder);
    fd = careless.Open(kFolder + "/c", O_WRONLY | O_CREAT | O_EXCL, 0644);
    careless.Write(fd, "unflushed", 9);
    careless.Close(fd);
    folder = careless.Open(kFolder, O_RDONLY | O_DIRECTORY, 0);
    careless.Fsync(folder);
    ASSERT_TRUE(careless.AfterPowerCut()->Contents(kFolder + "/c", bytes));
    EXPECT_EQ(bytes, "");
}

TEST(PowerCutDisk, NothingHappensOnceThePowerIsOut) {
    PowerCutStoreFiles disk(kFolder);
    disk.CutPowerAfter(1);
    int fd = disk.Open(kFolder + "/a", O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(disk.Write(fd, "x", 1), -1);
    EXPECT_EQ(disk.Recorded(), 1);
}

// The saves of a few minutes of play: each changes some keys (money every time, now and then a level,
// a route, a bought plot or a removed key), then saves.
std::vector<std::function<void(PreferencesStore&)>> PlaySession(std::mt19937_64& random, int saves) {
    std::vector<std::function<void(PreferencesStore&)>> steps;
    for (int s = 0; s < saves; ++s) {
        const float money = std::uniform_real_distribution<float>(0, 1e6f)(random);
        const int changes = 1 + static_cast<int>(random() % 12);
        std::vector<std::pair<int, uint64_t>> picks;
        for (int c = 0; c < changes; ++c) picks.emplace_back(static_cast<int>(random() % 4), random());
        steps.push_back([money, picks](PreferencesStore& store) {
            store.SetFloat("Money", money);
            for (const auto& [kind, n] : picks) {
                const std::string name = "Factory_" + std::to_string(n % 40);
                if (kind == 0) store.SetInt("SpeedLvl" + name, static_cast<int32_t>(1 + n % 10));
                if (kind == 1) store.SetString("ConnectCount_" + name + "_0", "City " + std::to_string(n % 7));
                if (kind == 2) store.SetInt("Buy" + name, 1);
                if (kind == 3) store.DeleteKey("SpeedLvl" + name);
            }
        });
    }
    return steps;
}

TEST(PowerCut, AThousandCutsLoseNoDurableSave) {
    constexpr int kCuts = 1000, kSaves = 5;
    std::mt19937_64 random(20261224);
    int lost = 0, cutInsideASave = 0, cutsAfterTheFirstSave = 0;
    for (int cut = 0; cut < kCuts; ++cut) {
        Log::Clear();
        // A returning player's store on a disk that has flushed it.
        PowerCutStoreFiles disk(kFolder);
        {
            FilePreferencesStore first(kPath, disk);
            first.SetInt("Obuch", 1);
            first.SetInt("ConsentAccept", 1);
            first.SetFloat("Money", 100.0f);
            ASSERT_TRUE(first.Save());
        }
        const auto steps = PlaySession(random, kSaves);

        // Where every save ends on the disk's record, found by playing the session once in full.
        std::vector<int64_t> saveEnds;
        std::vector<std::string> saveImages;
        std::string startImage;
        {
            std::unique_ptr<PowerCutStoreFiles> dry = disk.AfterPowerCut();
            FilePreferencesStore store(kPath, *dry);
            startImage = Image(store);
            for (const auto& step : steps) {
                step(store);
                ASSERT_TRUE(store.Save());
                saveEnds.push_back(dry->Recorded());
                saveImages.push_back(Image(store));
            }
        }

        std::unique_ptr<PowerCutStoreFiles> live = disk.AfterPowerCut();
        const int64_t cutAt = std::uniform_int_distribution<int64_t>(0, saveEnds.back())(random);
        live->CutPowerAfter(cutAt);
        {
            FilePreferencesStore store(kPath, *live);
            for (const auto& step : steps) {
                step(store);
                // A save whose last call (the folder's flush) met the cut still says it is in place,
                // with a warning that it may not be durable: the disk decides below.
                if (!store.Save() && live->Recorded() >= cutAt) break;
            }
        }
        // The last save whose every disk call happened before the cut is the last durable one.
        std::string expected = startImage;
        for (size_t s = 0; s < saveEnds.size(); ++s)
            if (saveEnds[s] <= cutAt) expected = saveImages[s];
        for (size_t s = 0; s < saveEnds.size(); ++s) {
            if (cutAt < saveEnds[s] && (s == 0 ? 0 : saveEnds[s - 1]) < cutAt) ++cutInsideASave;
        }
        if (cutAt >= saveEnds[0]) ++cutsAfterTheFirstSave;

        std::unique_ptr<PowerCutStoreFiles> back = live->AfterPowerCut();
        FilePreferencesStore reread(kPath, *back);
        const bool whole = reread.ReadError().empty() && reread.MovedAsidePath().empty();
        if (!whole || Image(reread) != expected) {
            ++lost;
            ADD_FAILURE() << "cut " << cut << " after disk call " << cutAt << " of " << saveEnds.back()
                          << ": the store did not come back as the last durable save" << (whole ? "" : " (unreadable)");
            continue;
        }
        // The game goes on from there, and its next save lands over whatever the cut left half done.
        reread.SetInt("Obuch", 1);
        reread.SetFloat("Money", 1.0f);
        ASSERT_TRUE(reread.Save());
        EXPECT_EQ(FilePreferencesStore(kPath, *back->AfterPowerCut()).GetFloat("Money"), 1.0f);
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GT(cutInsideASave, kCuts / 2) << "most cuts must land inside a save";
    EXPECT_GT(cutsAfterTheFirstSave, kCuts / 2) << "most cuts must come after a save that has to survive them";
    std::cout << "power cuts: " << kCuts << ", inside a save " << cutInsideASave << ", stores lost " << lost << "\n";
}

}  // namespace
}  // namespace fi::testing
