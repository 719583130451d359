/*
 * Checks that the in-memory store keeps one typed value per key: a read as another type gives the
 * caller's default, a set replaces value and type together, and the entries come out in key order.
 */
#include "platform/store/MemoryPreferencesStore.h"

#include <gtest/gtest.h>

namespace fi::testing {
namespace {

TEST(MemoryPreferencesStoreTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    MemoryPreferencesStore store;
    store.SetInt("Sound", 1);
    store.SetFloat("Money", 2.5f);
    store.SetString("Name", "City");

    // Money holds 2.5, yet the int read gives -7 rather than 2: numbers are not converted. Since
    // -7 is not stored, seeing it proves the default came back.
    EXPECT_EQ(store.GetInt("Money", -7), -7);
    EXPECT_EQ(store.GetInt("Name", -7), -7);
    EXPECT_EQ(store.GetFloat("Sound", -7.0f), -7.0f);
    EXPECT_EQ(store.GetString("Sound", "none"), "none");
    EXPECT_EQ(store.GetInt("Sound", -7), 1);
    EXPECT_EQ(store.GetFloat("Money"), 2.5f);
    EXPECT_EQ(store.GetString("Name"), "City");
    EXPECT_TRUE(store.HasKey("Money"));
}

TEST(MemoryPreferencesStoreTest, SettingAKeyReplacesItsValueAndType) {
    MemoryPreferencesStore store;
    store.SetInt("Money", 3);
    store.SetFloat("Money", 4.5f);
    ASSERT_EQ(store.Entries().size(), 1u);
    EXPECT_EQ(store.Entries()[0].Type(), PreferenceType::Float);
    // 0 is the default here; a leftover int would give 3 and a truncated float 4.
    EXPECT_EQ(store.GetInt("Money", 0), 0);
    EXPECT_EQ(store.GetFloat("Money"), 4.5f);
}

TEST(MemoryPreferencesStoreTest, EntriesAreSortedByKeyWithTheirTypes) {
    MemoryPreferencesStore store;
    // Set as b, c, a, so neither insertion order nor its reverse passes the checks below.
    store.SetString("b", "text");
    store.SetInt("c", 3);
    store.SetFloat("a", 1.0f);
    std::vector<PreferenceEntry> entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].Type(), PreferenceType::Float);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].Type(), PreferenceType::String);
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].Type(), PreferenceType::Int);
}

TEST(MemoryPreferencesStoreTest, DeleteKeyAndDeleteAll) {
    MemoryPreferencesStore store;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    // Removing an absent key must leave b in place.
    store.DeleteKey("missing");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
}

}  // namespace
}  // namespace fi::testing
