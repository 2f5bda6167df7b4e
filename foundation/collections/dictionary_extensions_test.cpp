/*
 * Runs the map helpers on null, filled and emptied maps, through both their pointer and reference
 * overloads. A null map behaves like one without entries, except that Ex_GetEnumerator tells the
 * two apart. Within a test the calls work on one map in turn, so each expected content depends on
 * the steps before it.
 */
#include "engine/base/error.h"
#include "foundation/collections/dictionary_extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

namespace {

namespace DE = Kestrov::CoreExtension::DictionaryExtensions;

using Map = std::map<std::string, int>;

TEST(DictionaryExtensionsTest, MissingDictionaryGivesDefaultsAndChangesNothing) {
    // The null needs a typed pointer, because the helpers deduce the map type from this argument.
    Map* missing = nullptr;
    DE::Ex_Add(missing, "a", 1);
    DE::Ex_AddOrReplace(missing, "a", 1);
    DE::Ex_Clear(missing);
    EXPECT_FALSE(DE::Ex_Remove(missing, "a"));
    EXPECT_FALSE(DE::Ex_Contains(missing, "a", 1));
    EXPECT_FALSE(DE::Ex_ContainsKey(missing, "a"));
    EXPECT_FALSE(DE::Ex_ContainsValue(missing, 1));
    // Starts at 5 so that the 0 below proves the output is reset even when the lookup fails.
    int value = 5;
    EXPECT_FALSE(DE::Ex_TryGetValue(missing, "a", value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(DE::Ex_GetDictionaryValue(missing, "a"), 0);
    EXPECT_FALSE(DE::Ex_SetDictionaryValue(missing, "a", 1));
    EXPECT_FALSE(DE::Ex_GetEnumerator(missing).has_value());
}

TEST(DictionaryExtensionsTest, SetOnlyOverwritesWhileAddOrReplaceAddsAndAddRejectsAPresentKey) {
    Map dict{{"a", 1}};
    EXPECT_FALSE(DE::Ex_SetDictionaryValue(dict, "b", 2));
    // The false result alone would not show that "b" stayed out, so the whole map is compared.
    EXPECT_EQ(dict, (Map{{"a", 1}}));

    DE::Ex_AddOrReplace(dict, "b", 2);
    EXPECT_EQ(dict, (Map{{"a", 1}, {"b", 2}}));
    DE::Ex_AddOrReplace(&dict, "b", 3);
    EXPECT_TRUE(DE::Ex_SetDictionaryValue(&dict, "a", 4));
    EXPECT_EQ(dict, (Map{{"a", 4}, {"b", 3}}));

    EXPECT_THROW(DE::Ex_Add(dict, "a", 9), engine::ArgumentError);
    // The rejected add leaves the stored 4 in place and does not write 9.
    EXPECT_EQ(dict.at("a"), 4);
    DE::Ex_Add(&dict, "c", 5);
    EXPECT_EQ(dict.at("c"), 5);
}

TEST(DictionaryExtensionsTest, LookupsNeverInsert) {
    std::unordered_map<std::string, int> dict{{"a", 1}, {"b", 0}};
    // A pointer to const shows that the lookups accept a map they have no means to change.
    const auto* view = &dict;
    EXPECT_EQ(DE::Ex_GetDictionaryValue(view, "absent"), 0);
    EXPECT_EQ(DE::Ex_GetDictionaryValue(dict, "a"), 1);
    int value = 7;
    EXPECT_FALSE(DE::Ex_TryGetValue(dict, "absent", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(DE::Ex_TryGetValue(view, "a", value));
    EXPECT_EQ(value, 1);
    // A lookup through operator[] would have added "absent" and made the size 3.
    EXPECT_EQ(dict.size(), 2u);

    struct Case {
        const char* key;
        int value;
        bool entry;
    };
    // The last two cases both ask for 0: "b" really stores it, while "absent" only has it as a
    // default, so only "b" counts as an entry.
    const Case cases[] = {{"a", 1, true}, {"a", 0, false}, {"b", 0, true}, {"absent", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(DE::Ex_Contains(dict, c.key, c.value), c.entry);
    }
    EXPECT_TRUE(DE::Ex_ContainsKey(view, "b"));
    EXPECT_FALSE(DE::Ex_ContainsKey(dict, "c"));
    EXPECT_TRUE(DE::Ex_ContainsValue(dict, 0));
    EXPECT_FALSE(DE::Ex_ContainsValue(view, 2));
    EXPECT_EQ(dict.size(), 2u);
}

TEST(DictionaryExtensionsTest, RemoveClearAndEnumerator) {
    Map dict{{"a", 1}, {"b", 2}};
    EXPECT_TRUE(DE::Ex_Remove(dict, "a"));
    // The key went with the first call, so erase reports 0 removed entries and the result is
    // false.
    EXPECT_FALSE(DE::Ex_Remove(&dict, "a"));

    // The walk holds iterators into dict, so it is valid only while its entries are; after
    // Ex_Clear a new walk is taken.
    auto walk = DE::Ex_GetEnumerator(&dict);
    ASSERT_TRUE(walk.has_value());
    std::string keys;
    for (const auto& [key, value] : *walk)
        keys += key;
    EXPECT_EQ(keys, "b");

    DE::Ex_Clear(&dict);
    EXPECT_TRUE(dict.empty());
    auto empty = DE::Ex_GetEnumerator(&dict);
    ASSERT_TRUE(empty.has_value()); // an empty map still has a walk, unlike a missing one
    EXPECT_TRUE(empty->empty());
}

} // namespace
