// The crash test's verdict on a store after a kill: it must tell a whole, current store from a torn one,
// an old one, or one the game gave up on — otherwise "no store lost" would mean nothing.
#include <gtest/gtest.h>

#include <string>

#include "SaveJournalReader.h"
#include "StoreAfterKill.h"
#include "platform/store/Crc32.h"
#include "platform/store/FilePreferencesStore.h"
#include "platform/store/JournaledFilePreferencesStore.h"
#include "platform/store/PreferencesFileFormat.h"
#include "support/TempFolder.h"

namespace {

using fi::testing::TempFolder;
using fi::testing::WriteBytes;

// Builds store files and save journals by hand, as a kill could leave them, and checks whether the
// verdict calls the store lost. Store encodes the contents, and Begin and Done write the journal
// lines that name a save by its number and the checksum of its bytes. The verdict compares the
// file with the journal and with the checksum of the store at the start. The last test runs the
// real journaling store, to show that its journal matches the bytes on disk.
std::string Store(float money) {
    return fi::PreferencesFileFormat::Encode({{"Obuch", int32_t{1}}, {"ConsentAccept", int32_t{1}}, {"Money", money}});
}

// Eight lower-case digits with leading zeros, so that each checksum has the same width in the
// journal; with the closing zero they fit easily in the 16 characters.
std::string Hex(const std::string& bytes) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(fi::Crc32(bytes)));
    return text;
}

std::string Begin(int n, const std::string& bytes) { return "begin " + std::to_string(n) + " " + Hex(bytes) + "\n"; }
std::string Done(int n, const std::string& bytes) { return "done " + std::to_string(n) + " " + Hex(bytes) + " ok\n"; }

struct Case {
    const char* what;
    std::string file;
    std::string journal;
    bool lost;
};

TEST(StoreAfterKill, AcceptsOnlyTheLastSaveOrTheOneBeforeWhenTheLastWasCutShort) {
    // Only the money differs, which is enough to give the three stores different bytes.
    const std::string start = Store(1), first = Store(2), second = Store(3);
    // A save that has begun but is not done allows two files, its own and the one before. After
    // begin 1, done 1, begin 2 that means second or first, so finding start is a loss. Once done 1
    // is written and nothing follows, only first will do. The cut line "begin 2 ab" is ignored,
    // which leaves the first save as the last one.
    const Case cases[] = {
        {"killed before any save", start, "", false},
        {"killed inside the first save, old file", start, Begin(1, first), false},
        {"killed inside the first save, new file in place", first, Begin(1, first), false},
        {"killed after the first save", first, Begin(1, first) + Done(1, first), false},
        {"the first save done, yet the old file", start, Begin(1, first) + Done(1, first), true},
        {"killed inside the second save", first, Begin(1, first) + Done(1, first) + Begin(2, second), false},
        {"inside the second save, the file from before the first", start,
         Begin(1, first) + Done(1, first) + Begin(2, second), true},
        {"a journal line cut short does not count", first, Begin(1, first) + Done(1, first) + "begin 2 ab", false},
        {"a torn file", second.substr(0, second.size() / 2), Begin(1, second), true},
        {"an empty file", "", Begin(1, first), true},
        {"a whole file that lost the finished tutorial",
         fi::PreferencesFileFormat::Encode({{"ConsentAccept", int32_t{1}}, {"Money", 2.0f}}), "", true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        WriteBytes(folder.File("store.prefs"), c.file);
        // The checksum of start stands for the save before number 1; with an empty journal it is
        // the only file accepted.
        fi::StoreVerdict v = fi::JudgeStoreAfterKill(folder.File("store.prefs"), folder.Path(),
                                                     fi::ReadSaveJournal(c.journal), fi::Crc32(start), 0);
        EXPECT_EQ(v.lost, c.lost) << c.what << ": " << v.why;
    }
}

TEST(StoreAfterKill, AStoreTheGameMovedAsideIsLost) {
    TempFolder folder;
    const std::string start = Store(1);
    WriteBytes(folder.File("store.prefs"), start);
    // The store itself is whole and equal to start, so only this file beside it can make the
    // verdict a loss.
    WriteBytes(folder.File("store.prefs.corrupt-1"), "damaged");
    fi::StoreVerdict v = fi::JudgeStoreAfterKill(folder.File("store.prefs"), folder.Path(), fi::ReadSaveJournal(""),
                                                 fi::Crc32(start), 0);
    EXPECT_TRUE(v.lost);
}

TEST(JournaledFilePreferencesStore, JournalsEverySaveWithTheBytesItWrote) {
    TempFolder folder;
    {
        fi::JournaledFilePreferencesStore store(folder.File("store.prefs"), folder.File("journal"));
        // The store is closed at the end of this block, before the journal is read. Each save
        // changes a value, so the two checksums must differ.
        store.SetInt("Obuch", 1);
        ASSERT_TRUE(store.Save());
        store.SetFloat("Money", 12.5f);
        ASSERT_TRUE(store.Save());
    }
    fi::SaveJournalRead journal = fi::ReadSaveJournal(fi::testing::ReadBytes(folder.File("journal")));
    ASSERT_TRUE(journal.ok) << journal.error;
    ASSERT_EQ(journal.saves.size(), 2u);
    EXPECT_TRUE(journal.saves[0].done && journal.saves[0].ok);
    EXPECT_TRUE(journal.saves[1].done && journal.saves[1].ok);
    EXPECT_NE(journal.saves[0].crc, journal.saves[1].crc);
    // The second save replaced the first on disk, so only the last checksum can be compared with
    // the file.
    EXPECT_EQ(journal.saves[1].crc, fi::Crc32(fi::testing::ReadBytes(folder.File("store.prefs"))));
}

}  // namespace
