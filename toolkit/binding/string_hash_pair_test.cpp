/*
 * Checks when a pair makes, keeps, replaces and compares its hash, both in direct use and through
 * JSON. The expected hashes are fixed numbers, so a change of the hash function shows up here.
 * Many steps depend on the one before, because reading a hash can store it and so change how later
 * comparisons turn out.
 */
#include "engine/reflect/type_registry.h"
#include "engine/serial/record_json.h"
#include "toolkit/binding/binding_types.h"
#include "toolkit/binding/string_hash_pair.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using Kestrov::Utilities::StringHashPair;

// 32-bit FNV-1a of the UTF-8 bytes, read as signed (computed independently of the library).
constexpr std::int32_t kScoreHash = 2011890229;
constexpr std::int32_t kLevelHash = 1096112509;

// Puts a pair inside a registered record, so that saving and loading run through the pair's
// serialization hooks.
struct Holder {
    static void Reflect(engine::TypeBuilder<Holder>& type) { type.Field("key", &Holder::key); }
    StringHashPair key;
};

class StringHashPairTest : public testing::Test {
protected:
    void SetUp() override {
        auto& registry = engine::TypeRegistry::Global();
        // The registry is shared by the whole process. It is cleared before and after each test so
        // that registrations don't leak between them.
        registry.ResetForTesting();
        Kestrov::RegisterBindingTypes(registry);
        registry.Register<Holder>("Holder");
    }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(StringHashPairTest, AMissingOrEmptyKeyHasNoHash) {
    // Taken by value: the elements of an initializer list are const, while BindingHash may write
    // to the pair.
    for (StringHashPair pair : {StringHashPair(), StringHashPair("")}) {
        EXPECT_EQ(pair.BindingHash(), 0);
        EXPECT_FALSE(pair.IsValid());
        pair.SetBindingHash(77);
        pair.GenerateHash();
        EXPECT_EQ(pair.BindingHash(), 0);
    }
    Holder holder;
    holder.key.SetBindingHash(5); // stale: no key
    // Saving calls GenerateHash, which turns the stale 5 into 0. A missing key is written as null
    // and an empty one as "", so the two stay distinct in the file.
    EXPECT_EQ(engine::WriteRecordJson(holder), R"({"key":{"bindingKey":null,"bindingHash":0}})");
    holder.key = StringHashPair("");
    EXPECT_EQ(engine::WriteRecordJson(holder), R"({"key":{"bindingKey":"","bindingHash":0}})");
}

TEST_F(StringHashPairTest, TheHashIsMadeOnFirstReadAndKeptInThePair) {
    StringHashPair pair("Score");
    // A copy with the hash still 0. Comparing against it reveals whether the pair has stored a
    // hash since.
    const StringHashPair fresh = pair;
    // A conversion works on a copy: the pair still holds no hash.
    EXPECT_EQ(static_cast<std::int32_t>(pair), kScoreHash);
    EXPECT_TRUE(pair == fresh);

    EXPECT_TRUE(pair.IsValid());
    EXPECT_FALSE(pair == fresh); // now stored
    EXPECT_EQ(pair.BindingHash(), kScoreHash);
    EXPECT_EQ(pair.GetHashCode(), kScoreHash);
    EXPECT_EQ(StringHashPair::Hash("Score"), kScoreHash);
    EXPECT_EQ(StringHashPair::Hash(""), 0);
}

TEST_F(StringHashPairTest, ANewKeyKeepsTheOldHashUntilItIsGeneratedAgain) {
    StringHashPair pair("Score");
    ASSERT_EQ(pair.BindingHash(), kScoreHash);
    pair.SetBindingKey(std::string("Level"));
    // The stored hash is not 0, so BindingHash returns it without looking at the new key.
    EXPECT_EQ(pair.BindingHash(), kScoreHash);
    pair.GenerateHash();
    EXPECT_EQ(pair.BindingHash(), kLevelHash);

    // Written hashes are stored unchecked; 0 makes the next read hash the key again.
    pair.SetBindingHash(12345);
    EXPECT_EQ(pair.BindingHash(), 12345);
    pair.SetBindingHash(0);
    EXPECT_EQ(pair.BindingHash(), kLevelHash);

    // Saving regenerates the hash from the key.
    pair.SetBindingKey(std::string("Score"));
    // The pair enters with the key "Score" but the hash of "Level", so only regeneration can give
    // the expected text.
    Holder holder{pair};
    EXPECT_EQ(engine::WriteRecordJson(holder),
              R"({"key":{"bindingKey":"Score","bindingHash":)" + std::to_string(kScoreHash) + "}}");
}

TEST_F(StringHashPairTest, LoadingKeepsTheStoredHash) {
    Holder holder;
    engine::ReadRecordJsonOverlay(holder, R"({"key":{"bindingKey":"Score","bindingHash":42}})");
    EXPECT_EQ(holder.key.BindingKey(), std::optional<std::string>("Score"));
    // 42 is not the hash of "Score". It survives because loading recomputes nothing and a nonzero
    // hash is taken as it is.
    EXPECT_EQ(holder.key.BindingHash(), 42);
    engine::ReadRecordJsonOverlay(holder, R"({"key":{"bindingKey":"Level","bindingHash":0}})");
    // A loaded 0 counts as not made yet, so this read hashes "Level".
    EXPECT_EQ(holder.key.BindingHash(), kLevelHash);
}

TEST_F(StringHashPairTest, EqualsComparesByTheKindOfTheOtherObject) {
    StringHashPair score("Score");
    EXPECT_TRUE(score.Equals(engine::Value("Score")));
    EXPECT_FALSE(score.Equals(engine::Value("score")));
    EXPECT_FALSE(score.Equals(engine::Value()));
    EXPECT_FALSE(score.Equals(engine::Value(static_cast<std::int64_t>(kScoreHash)))); // not a 32-bit integer

    // Another pair: keys and hashes as stored, no hash made first.
    const StringHashPair unhashed("Score");
    EXPECT_TRUE(score.Equals(engine::Value::Box(unhashed)));
    EXPECT_TRUE(score.Equals(engine::Value(kScoreHash))); // makes and stores the hash
    // The line above stored a hash in score, while unhashed still holds 0. The same two pairs were
    // equal a moment ago.
    EXPECT_FALSE(score.Equals(engine::Value::Box(unhashed)));
    StringHashPair hashed("Score");
    hashed.GenerateHash();
    EXPECT_TRUE(score.Equals(engine::Value::Box(hashed)));

    StringHashPair missing;
    // A missing key equals no text, not even the empty one.
    EXPECT_FALSE(missing.Equals(engine::Value("")));
    EXPECT_FALSE(missing.Equals(engine::Value("Score")));
    EXPECT_TRUE(missing.Equals(engine::Value::Box(StringHashPair())));
    EXPECT_FALSE(missing.Equals(engine::Value::Box(StringHashPair(""))));
    // With no key the hash is 0, so the integer 0 matches.
    EXPECT_TRUE(missing.Equals(engine::Value(0)));
    EXPECT_EQ(static_cast<std::optional<std::string>>(missing), std::nullopt);
}

} // namespace
