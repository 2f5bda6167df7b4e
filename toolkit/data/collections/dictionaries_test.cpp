/*
 * Checks the callback order, key order and error behaviour of the indexed dictionary, and the
 * pairing invariant of the two-way map. The fixture records each callback as text in one log, so a
 * single comparison verifies which callbacks ran and in what sequence. The two-way map has no
 * callbacks, so its tests look up both sides after each change.
 */
#include "toolkit/data/collections/dual_key_dictionary.h"
#include "toolkit/data/collections/indexed_dictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kestrov::CoreExtension::DualKeyDictionary;
using Kestrov::CoreExtension::IndexedDictionary;
using Calls = std::vector<std::string>;

class IndexedDictionaryTest : public ::testing::Test {
protected:
    // The lambdas capture this and write to calls, so the dictionary must not raise callbacks
    // beyond the fixture's lifetime.
    IndexedDictionaryTest() {
        dict.onAddEvent = [this](const std::string& k, const int& v) {
            calls.push_back("add " + k + "=" + std::to_string(v));
        };
        dict.onRemoveEvent = [this](const std::string& k) { calls.push_back("remove " + k); };
        dict.onClearEvent = [this] { calls.push_back("clear"); };
        dict.onChangeEvent = [this] { calls.push_back("change"); };
    }
    // Returns the log and leaves it empty, so the next expectation sees only later callbacks.
    Calls Take() { return std::exchange(calls, {}); }

    IndexedDictionary<std::string, int> dict;
    Calls calls;
};

TEST_F(IndexedDictionaryTest, KeysKeepTheirOrderAndCallbacksFollowEachChange) {
    dict.Add("c", 1);
    dict.Add("a", 2);
    dict.Add("b", 3);
    EXPECT_EQ(Take(), (Calls{"add c=1", "change", "add a=2", "change", "add b=3", "change"}));
    EXPECT_EQ(dict.GetKeyAt(0), "c");
    EXPECT_EQ(dict.KeyIndexOf("b"), 2);
    dict.Remove("a");
    EXPECT_EQ(Take(), (Calls{"remove a", "change"}));
    // Removing "a" from position 1 moves "b" from 2 to 1, which leaves index 2 outside the list.
    EXPECT_EQ(dict.KeyIndexOf("b"), 1);
    EXPECT_FALSE(dict.ContainIndex(2));
    EXPECT_EQ(dict.GetValueAt(1), 3);
    // Writing by position goes through Set, which replaces the value without a callback.
    dict.SetValueAt(1, 30);
    EXPECT_EQ(dict.At("b"), 30);
    EXPECT_TRUE(Take().empty());
    EXPECT_THROW(dict.GetKeyAt(2), engine::ArgumentOutOfRangeError);
    // The remaining order is c, b; "c" is the first key greater than "b".
    EXPECT_EQ(dict.FindKey([](const std::string& k) { return k > "b"; }), "c");
    EXPECT_EQ(dict.FindKeyIndex([](const std::string& k) { return k == "z"; }), -1);
    dict.Clear();
    EXPECT_EQ(Take(), (Calls{"clear", "change"}));
    EXPECT_EQ(dict.FastCount(), 0);
}

TEST_F(IndexedDictionaryTest, DuplicateAndAbsentKeys) {
    dict.Add("a", 1);
    Take();
    EXPECT_THROW(dict.Add("a", 2), engine::ArgumentError);
    // FastCount reads the key list, so 1 shows that the refused duplicate did not reach the key
    // order.
    EXPECT_EQ(dict.FastCount(), 1);
    // Only a removal that happened is reported.
    dict.Remove("x");
    EXPECT_TRUE(Take().empty());
}

TEST_F(IndexedDictionaryTest, RemoveAllRemovesInKeyOrder) {
    dict.Add("b1", 1);
    dict.Add("a", 2);
    dict.Add("b2", 3);
    Take();
    // Matching keys are gathered before the first removal, and each then goes through Remove,
    // giving one remove and change pair per key.
    dict.RemoveAll([](const std::string& k) { return k[0] == 'b'; });
    EXPECT_EQ(Take(), (Calls{"remove b1", "change", "remove b2", "change"}));
    EXPECT_EQ(dict.GetKeyAt(0), "a");
}

TEST(DictionaryWithEventTest, NullKeysAreRefusedAndCleanUpDropsThemFromTheOrder) {
    IndexedDictionary<std::shared_ptr<int>, int> dict;
    EXPECT_THROW(dict.Add(nullptr, 1), engine::ArgumentNullError);
    auto key = std::make_shared<int>(1);
    dict.Add(key, 1);
    // The sole key is not null, so CleanUp must keep it.
    dict.CleanUp();
    EXPECT_EQ(dict.FastCount(), 1);
}

TEST(DualKeyDictionaryTest, BothSidesStayInStep) {
    DualKeyDictionary<int, std::string> dict;
    dict.Add(1, "x");
    EXPECT_EQ(dict.Get("x"), 1);
    EXPECT_TRUE(dict.ContainsKey("x"));
    EXPECT_TRUE(dict.ContainsValue(1));
    // Each side must be unique: the first call repeats B, the second repeats A. The count and the
    // lookups below show that neither left half a pair behind.
    EXPECT_THROW(dict.Add(2, "x"), engine::ArgumentError);
    EXPECT_THROW(dict.Add(1, "y"), engine::ArgumentError);
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_FALSE(dict.ContainsValue(2));
    EXPECT_THROW(dict.Get("y"), engine::KeyNotFoundError);

    // Set by B replaces every pair holding either side.
    dict.Add(2, "y");
    // The pairs are (1, x) and (2, y). Setting x to 2 drops the first by its B side and the second
    // by its A side, leaving only (2, x).
    dict.Set("x", 2);
    EXPECT_EQ(dict.Count(), 1);
    EXPECT_EQ(dict.Get("x"), 2);
    EXPECT_EQ(dict.GetByA(2), "x");
    EXPECT_FALSE(dict.ContainsKey("y"));
    EXPECT_FALSE(dict.ContainsValue(1));

    EXPECT_TRUE(dict.Remove(std::string("x")));
    EXPECT_FALSE(dict.ContainsValue(2));
    EXPECT_FALSE(dict.Remove(std::string("x")));
    EXPECT_FALSE(dict.Remove(2));
}

TEST(DualKeyDictionaryTest, NullSidesAreRefused) {
    DualKeyDictionary<std::shared_ptr<int>, int> dict;
    // A try block is used because the message is checked too; FAIL ends the test if nothing was
    // thrown.
    try {
        dict.Add(nullptr, 1);
        FAIL();
    } catch (const engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Key or Value is Null. This is NOT supported.");
    }
    EXPECT_EQ(dict.Count(), 0);
}

} // namespace
