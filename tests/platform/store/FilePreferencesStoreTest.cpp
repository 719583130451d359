/*
 * Checks that the preferences store brings back exactly what was saved, and that it never loses a
 * file it could not use. Constructing a store loads its file: a missing file gives an empty store,
 * a damaged one is renamed to a free .corrupt-N name, and an unreadable one stays in place and
 * blocks saving. Changes live in memory until Save, which goes through a temporary .saving name
 * beside the file. Most tests therefore save with one store object and read back with a second on
 * the same path, so only the file can carry the values. The shared log is cleared before each
 * test, since several of them search it.
 */
#include "platform/store/FilePreferencesStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/Log.h"
#include "platform/store/PreferencesFileFormat.h"
#include "support/LogSearch.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

using fi::testing::ReadBytes;
using fi::testing::TempFolder;
using fi::testing::WriteBytes;

/// Values compared exactly: floats by bit pattern, so -0.0 and 0.0 differ.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    // The stored type counts too: the int 1 and the float 1.0 are different values.
    if (a.index() != b.index()) return false;
    // With == alone, -0.0 would equal 0.0 and a lost sign would go unnoticed.
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

void ExpectSameEntries(const std::vector<PreferenceEntry>& expected, const std::vector<PreferenceEntry>& actual) {
    // Stops this function when the sizes differ, which keeps the index below within both lists.
    // Entries are compared by position, so the caller has to supply them in the same order.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].key, actual[i].key);
        EXPECT_TRUE(SameValue(expected[i].value, actual[i].value))
            << "key " << PreferencesFileFormat::Escape(expected[i].key);
    }
}

class FilePreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    /// A store file with a few entries of every type, as the game would write it.
    std::string TypicalFileBytes() const {
        // Fills a store in memory and encodes its entries directly, so the bytes can be had
        // without writing a file.
        MemoryPreferencesStore store;
        store.SetInt("Obuch", 1);
        store.SetFloat("Money", 1234.5f);
        store.SetString("ConnectCount_Factory_0", "City 1");
        store.SetInt("SpeedLvlFactory", 3);
        std::map<std::string, PreferenceValue> values;
        for (const PreferenceEntry& entry : store.Entries()) values[entry.key] = entry.value;
        return PreferencesFileFormat::Encode(values);
    }

    TempFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    std::string path = folder.File("prefs.dat");
};

TEST_F(FilePreferencesStoreTest, EveryTypeAndAwkwardValueSurvivesSaveAndReload) {
    // Covers the ends of the int range, floats that text with too few digits would round, and
    // strings holding bytes that could be taken for file structure. The explicit length 19 keeps
    // the zero byte in "control bytes"; without it the string would end after 15 bytes, at "tab".
    const std::vector<std::pair<std::string, PreferenceValue>> cases = {
        {"int zero", int32_t{0}},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"int minus one", int32_t{-1}},
        {"float negative zero", -0.0f},
        {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float largest denormal", std::nextafter(std::numeric_limits<float>::min(), 0.0f)},
        {"float 1e38", 1e38f},
        {"float max", std::numeric_limits<float>::max()},
        {"float just below one", std::nextafter(1.0f, 0.0f)},
        {"float just below minus one", std::nextafter(-1.0f, 0.0f)},
        {"float tenth", 0.1f},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"text empty", std::string()},
        {"text spaces and quotes", std::string(" \"quoted\" 100% ")},
        {"text control bytes", std::string("line\nbreak\r\ttab\0nul", 19)},
        {"text high bytes", std::string("\xff\xfe\x80 caf\xc3\xa9")},
        {"text looks like an end line", std::string("\nend 0 00000000\n")},
    };
    {
        // The inner scope ends this store before the file is read again.
        FilePreferencesStore store(path);
        for (const auto& [key, value] : cases) {
            if (auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
            if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
            if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
        }
        ASSERT_TRUE(store.Save());
    }
    FilePreferencesStore reloaded(path);
    std::vector<PreferenceEntry> expected;
    for (const auto& [key, value] : cases) expected.push_back({key, value});
    // Entries come back in key order, while the cases are listed by type.
    std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.key < b.key; });
    ExpectSameEntries(expected, reloaded.Entries());
    // The default is positive, so a missing key would fail here as well as a lost sign.
    EXPECT_TRUE(std::signbit(reloaded.GetFloat("float negative zero", 1.0f)));
    EXPECT_TRUE(reloaded.MovedAsidePath().empty());
}

TEST_F(FilePreferencesStoreTest, KeysWithAnyBytesSurviveSaveAndReload) {
    // Includes the empty key, a lone zero byte and text shaped like an end line. The explicit
    // lengths keep the zero bytes in the strings.
    const std::vector<std::string> keys = {
        "", " ", "two words", "a\nb", "%", "%41", "\"", std::string("\0", 1), std::string("x\0y", 3),
        "\xff", "end 1 00000000", "i \"k\" 1",
    };
    {
        FilePreferencesStore store(path);
        // Each key gets its own index as its value, so two keys that ran together or changed
        // places in the file would show. The default of -1 below is not one of the stored values.
        for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i));
        ASSERT_TRUE(store.Save());
    }
    FilePreferencesStore reloaded(path);
    ASSERT_EQ(reloaded.Entries().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(reloaded.HasKey(keys[i])) << PreferencesFileFormat::Escape(keys[i]);
        EXPECT_EQ(reloaded.GetInt(keys[i], -1), static_cast<int32_t>(i)) << PreferencesFileFormat::Escape(keys[i]);
    }
}

TEST_F(FilePreferencesStoreTest, DeletedKeysStayDeletedAfterSave) {
    {
        FilePreferencesStore store(path);
        store.SetInt("Keep", 1);
        store.SetInt("Drop", 2);
        // Saved once with both keys, so the second Save has to remove Drop from a file that
        // already holds it.
        ASSERT_TRUE(store.Save());
        store.DeleteKey("Drop");
        ASSERT_TRUE(store.Save());
    }
    {
        FilePreferencesStore store(path);
        EXPECT_TRUE(store.HasKey("Keep"));
        EXPECT_FALSE(store.HasKey("Drop"));
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(FilePreferencesStore(path).Entries().empty());
}

TEST_F(FilePreferencesStoreTest, MissingFileIsAnEmptyStoreWithoutError) {
    FilePreferencesStore store(path);
    EXPECT_TRUE(store.Entries().empty());
    // Other log lines are allowed, but a first start without a file must not count as an error.
    for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    // Loading alone creates nothing; the file appears with the first Save.
    EXPECT_FALSE(std::filesystem::exists(path));
    store.SetInt("Sound", 0);
    ASSERT_TRUE(store.Save());
    // The default differs from the stored 0, so a key that was not saved would give 1.
    EXPECT_EQ(FilePreferencesStore(path).GetInt("Sound", 1), 0);
}

TEST_F(FilePreferencesStoreTest, FileTruncatedAtAnyLengthIsDetected) {
    const std::string whole = TypicalFileBytes();
    ASSERT_TRUE(PreferencesFileFormat::Parse(whole).ok);
    // Starts at length 0: a file that exists but is empty is damaged, unlike a missing one. It
    // ends one byte short of the whole, so losing just the last byte has to be noticed too.
    for (size_t length = 0; length < whole.size(); ++length) {
        PreferencesFileFormat::ParseResult result = PreferencesFileFormat::Parse(whole.substr(0, length));
        EXPECT_FALSE(result.ok) << "truncated to " << length << " of " << whole.size() << " bytes";
        EXPECT_FALSE(result.error.empty());
    }
}

TEST_F(FilePreferencesStoreTest, FlippedBitAnywhereIsDetected) {
    const std::string whole = TypicalFileBytes();
    for (size_t position = 0; position < whole.size(); ++position) {
        // Three single bits for each byte: the lowest, the one that changes the case of an ASCII
        // letter, and the highest.
        for (unsigned char mask : {0x01, 0x20, 0x80}) {
            std::string damaged = whole;
            damaged[position] = static_cast<char>(damaged[position] ^ mask);
            EXPECT_FALSE(PreferencesFileFormat::Parse(damaged).ok)
                << "byte " << position << " flipped with mask " << int(mask);
        }
    }
}

TEST_F(FilePreferencesStoreTest, DamagedFileIsMovedAsideAndTheGameStartsEmpty) {
    const std::string whole = TypicalFileBytes();
    const std::string damaged = whole.substr(0, whole.size() / 2);
    WriteBytes(path, damaged);

    FilePreferencesStore store(path);

    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.MovedAsidePath(), path + ".corrupt-1");
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), damaged);
    // The damaged file was renamed, not copied, which leaves the path free for the next Save.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(LogContains(path)) << "the log names the file";
    EXPECT_TRUE(LogContains("moved it to " + path + ".corrupt-1"));
    EXPECT_TRUE(LogContains("truncated")) << "the log says what was wrong";

    store.SetInt("Obuch", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FilePreferencesStore(path).GetInt("Obuch"), 1);
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), damaged) << "saving leaves the moved file alone";
}

TEST_F(FilePreferencesStoreTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
    WriteBytes(path + ".corrupt-1", "first");
    // A folder holding the name counts as taken just like a file, so the search goes on to 3.
    std::filesystem::create_directory(path + ".corrupt-2");
    // Not in the store's format, so loading it has to move it aside.
    WriteBytes(path, "third");

    FilePreferencesStore store(path);

    EXPECT_EQ(store.MovedAsidePath(), path + ".corrupt-3");
    EXPECT_EQ(ReadBytes(path + ".corrupt-1"), "first");
    EXPECT_TRUE(std::filesystem::is_directory(path + ".corrupt-2"));
    EXPECT_EQ(ReadBytes(path + ".corrupt-3"), "third");
}

TEST_F(FilePreferencesStoreTest, FolderInPlaceOfTheFileIsMovedAsideWithItsContents) {
    std::filesystem::create_directory(path);
    WriteBytes(path + "/inside.txt", "user data");

    // The folder is moved as a whole, so the file inside it turns up under the new name and the
    // old path is free to save to.
    FilePreferencesStore store(path);

    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(ReadBytes(path + ".corrupt-1/inside.txt"), "user data");
    EXPECT_TRUE(LogContains("folder"));
    store.SetFloat("Money", 5.0f);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FilePreferencesStore(path).GetFloat("Money"), 5.0f);
}

// A store left owned by another user (one run under sudo) is whole: it stays, and nothing saves over it.
TEST_F(FilePreferencesStoreTest, FileWithoutReadPermissionStaysWhereItIs) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, where a file without permissions can still be read";
    const std::string whole = TypicalFileBytes();
    WriteBytes(path, whole);
    // With no permissions the content cannot be read, so the store cannot tell whether it is
    // damaged and must not treat it as such.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);

    FilePreferencesStore store(path);

    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_TRUE(LogContains("cannot open it"));
    // Replacing a file by renaming needs rights on the folder, not on the file, so the system
    // would not prevent it; the store itself has to refuse.
    EXPECT_FALSE(store.Save());
    // Permission is given back so the test can read the bytes and see that they did not change.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), whole);
}

TEST_F(FilePreferencesStoreTest, ReadFileReportsWithoutTouchingTheFileOrTheLog) {
    WriteBytes(path, "FREIGHT-ISLES-PREFERENCES 1\ngarbage\n");
    // Reading by this static call only reports the problem; moving the file and logging are left
    // to the constructor.
    FilePreferencesStore::ReadResult result = FilePreferencesStore::ReadFile(path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
    EXPECT_TRUE(Log::Lines().empty());

    WriteBytes(path, TypicalFileBytes());
    result = FilePreferencesStore::ReadFile(path);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.values.size(), 4u);
}

TEST_F(FilePreferencesStoreTest, LeftoverFromAnInterruptedSaveIsNeitherReadNorInTheWay) {
    {
        FilePreferencesStore store(path);
        store.SetInt("Money_Version", 1);
        ASSERT_TRUE(store.Save());
    }
    // A save that died half way through writing its new file.
    const std::string leftover = TypicalFileBytes();
    // The leftover holds four entries and no Money_Version, so reading it in place of the real
    // file would show in the value and in the count below.
    WriteBytes(path + ".saving", leftover.substr(0, leftover.size() - 7));
    // And one whose temporary name is blocked by a folder.
    std::filesystem::create_directory(path + ".saving-1");

    FilePreferencesStore store(path);
    EXPECT_EQ(store.GetInt("Money_Version"), 1);
    EXPECT_EQ(store.Entries().size(), 1u);
    EXPECT_TRUE(store.MovedAsidePath().empty());

    store.SetInt("Money_Version", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FilePreferencesStore(path).GetInt("Money_Version"), 2);
    // Save took over the stale temporary name and left nothing there.
    EXPECT_FALSE(std::filesystem::exists(path + ".saving"));
}

TEST_F(FilePreferencesStoreTest, SaveLeavesNoTemporaryFilesBehind) {
    FilePreferencesStore store(path);
    store.SetString("Name", "x");
    ASSERT_TRUE(store.Save());
    // The second Save replaces an existing file, where the first created one; neither may leave
    // anything extra.
    ASSERT_TRUE(store.Save());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"prefs.dat"});
}

TEST_F(FilePreferencesStoreTest, SaveIntoAMissingFolderFailsAndSaysWhere) {
    // The store does not create the parent folder. Save fails at its first step, writing the
    // temporary file, which is why the log names the .saving path.
    FilePreferencesStore store(folder.File("no-such-folder/prefs.dat"));
    store.SetInt("Sound", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(LogContains("no-such-folder/prefs.dat.saving"));
}

}  // namespace
}  // namespace fi::testing
