// The store file's text kept between saves: after any mix of sets, new keys, removals and reloads, the
// bytes a save writes are exactly those the file format encodes from the values, and the file reads back.
#include "platform/store/PreferencesFileImage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/store/FilePreferencesStore.h"
#include "platform/store/PreferencesFileFormat.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

// A memory store that keeps the image up to date as the file store does.
class ImagedStore : public MemoryPreferencesStore {
public:
    const std::string& Bytes() { return image.Bytes(Values()); }
    std::string Expected() const { return PreferencesFileFormat::Encode(Values()); }

private:
    void OnEntrySet(const Entry& entry) override { image.Changed(entry); }
    void OnEntriesReplaced() override { image.AllChanged(); }
    PreferencesFileImage image;
};

TEST(PreferencesFileImage, EachKindOfChangeGivesTheBytesOfAFullEncoding) {
    struct Case {
        const char* what;
        void (*change)(ImagedStore&);
    };
    const Case cases[] = {
        {"nothing changed", [](ImagedStore&) {}},
        {"an int takes more digits", [](ImagedStore& s) { s.SetInt("b", 1234567); }},
        {"a text gets shorter", [](ImagedStore& s) { s.SetString("d", "x"); }},
        {"a text takes bytes that are escaped", [](ImagedStore& s) { s.SetString("d", "two words\n\"quoted\" 100%"); }},
        {"a key changes type", [](ImagedStore& s) { s.SetFloat("b", -0.0f); }},
        {"a key before every other", [](ImagedStore& s) { s.SetInt("A", 1); }},
        {"a key after every other", [](ImagedStore& s) { s.SetInt("zz", 1); }},
        {"keys between others, one set twice", [](ImagedStore& s) {
             s.SetInt("bb", 1);
             s.SetFloat("cc", 2.5f);
             s.SetInt("bb", 2);
         }},
        {"the first and last keys set", [](ImagedStore& s) {
             s.SetInt("a", 9);
             s.SetString("e", "last");
         }},
        {"a key removed", [](ImagedStore& s) { s.DeleteKey("c"); }},
        {"a key removed and another set", [](ImagedStore& s) {
             s.DeleteKey("a");
             s.SetInt("b", 5);
         }},
        {"everything removed", [](ImagedStore& s) { s.DeleteAll(); }},
        {"everything removed, then keys set", [](ImagedStore& s) {
             s.DeleteAll();
             s.SetInt("only", 1);
         }},
    };
    for (const Case& c : cases) {
        ImagedStore store;
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetFloat("c", 3.5f);
        store.SetString("d", "City Port");
        store.SetString("e", "");
        ASSERT_EQ(store.Bytes(), store.Expected()) << "the first save";
        c.change(store);
        EXPECT_EQ(store.Bytes(), store.Expected()) << c.what;
        store.SetInt("b", 77);  // and the save after it
        EXPECT_EQ(store.Bytes(), store.Expected()) << c.what << ", then one more set";
    }
}

TEST(PreferencesFileImage, ManySavesOfRandomChangesStayByteIdenticalToAFullEncoding) {
    std::mt19937 random(20261224);
    ImagedStore store;
    auto key = [&] { return "Key_" + std::to_string(random() % 400); };
    for (int save = 0; save < 300; ++save) {
        // Mostly a few changes between saves, sometimes many (past the list of changes kept).
        const int changes = save % 50 == 7 ? 2000 : static_cast<int>(random() % 20);
        for (int i = 0; i < changes; ++i) {
            switch (random() % 10) {
                case 0: store.DeleteKey(key()); break;
                case 1: case 2: case 3: store.SetInt(key(), static_cast<int32_t>(random())); break;
                case 4: case 5: store.SetFloat(key(), static_cast<float>(random() % 100000) / 7.0f); break;
                default: store.SetString(key(), std::string(random() % 12, static_cast<char>('a' + random() % 40)));
            }
        }
        ASSERT_EQ(store.Bytes(), store.Expected()) << "save " << save;
    }
}

// Through the file store itself: each save's file is the full encoding, and loads back.
TEST(PreferencesFileImage, AFileStoresSavesAfterChangesAndAReloadReadBack) {
    TempFolder dir;
    const std::string path = dir.File("prefs");
    {
        FilePreferencesStore store(path);
        for (int i = 0; i < 50; ++i) store.SetInt("Level_" + std::to_string(i), i);
        ASSERT_TRUE(store.Save());
        store.SetString("Level_7", "seven");
        store.SetInt("New", 1);
        store.DeleteKey("Level_20");
        ASSERT_TRUE(store.Save());
    }
    FilePreferencesStore again(path);
    EXPECT_EQ(again.GetString("Level_7"), "seven");
    EXPECT_EQ(again.GetInt("New"), 1);
    EXPECT_FALSE(again.HasKey("Level_20"));
    again.SetInt("Level_3", 33);  // the first save after a start, from the values it read
    ASSERT_TRUE(again.Save());
    FilePreferencesStore::ReadResult read = FilePreferencesStore::ReadFile(path);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(ReadBytes(path), PreferencesFileFormat::Encode(read.values));
    EXPECT_EQ(std::get<int32_t>(read.values.at("Level_3")), 33);
    EXPECT_EQ(read.values.size(), 50u);
}

}  // namespace
}  // namespace fi::testing
