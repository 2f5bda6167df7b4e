/*
 * Checks the random picks against exact expected results by setting the engine's global generator
 * to a chosen state, making one pick, and comparing the value and the generator state afterwards.
 * Table-driven tests run a list of named cases through one loop, which sets the state anew for
 * each case because the pick before it may have moved it. The expected later state comes from
 * StateAfterDraws, which has to be asked after the state is set and before the pick. Besides the
 * generator, the filtered picks share a process-wide pool of position lists, whose reuse is tested
 * too.
 */
#include "foundation/random/engine_random_helper.h"

#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/testing/walk_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <limits>
#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ERH = Kestrov::EngineExtension::EngineRandomHelper;
using engine::Random;

// Expected draws below were worked out with a separate model of the generator documented in
// engine/base/random.h (xorshift128, InitState's seeding, Value = (draw >> 9) / (2^23 - 1)).

// With s0 = 0 the xorshift's t term is 0, so the next draw is s3 ^ (s3 >> 19); this s3 inverts that.
// s0 stays 0 for the two draws after it as well, and a draw below 2^19 is its own image, so such a
// draw comes three times in a row.
void ForceNextDraws(std::uint32_t draw) {
    // A draw shifted right by 19 keeps at most 13 bits, so shifting the stored word again brings
    // back just those bits and the xor cancels them, leaving draw. For 7 the shift gives 0 and the
    // stored word is 7 itself.
    Random::SetState({0, 0, 0, draw ^ (draw >> 19)});
}

// A float draw Value() = mantissa / (2^23 - 1).
void ForceNextValue(std::uint32_t mantissa) {
    // The shift undoes the draw >> 9 in Value(), so mantissa must not exceed 2^23 - 1 or its top
    // bits are lost. From mantissa 1024 on, the draw is 2^19 or more and no longer repeats, so
    // only the first draw is the requested one.
    ForceNextDraws(mantissa << 9);
}

constexpr std::uint32_t kValueOne = 8388607; // 2^23 - 1: Value() == 1

// The generator's state after n more draws from the current state; the state is left as it was.
Random::State StateAfterDraws(int n) {
    // Saving and restoring the whole state lets a test work out the expected end state first and
    // then run the pick from the same starting point.
    const Random::State start = Random::GetState();
    for (int i = 0; i < n; ++i)
        Random::NextUInt32();
    const Random::State after = Random::GetState();
    Random::SetState(start);
    return after;
}

// Weight function for lists whose elements are themselves the weights.
float Identity(float w) {
    return w;
}

// The generator is global to the process, so it is reset on both sides of each test: no test
// starts from a state left by another, and a forced state does not outlive its test.
class EngineRandomHelperTest : public ::testing::Test {
protected:
    void SetUp() override { Random::ResetForTesting(); }
    void TearDown() override { Random::ResetForTesting(); }
};

// ---- Missing input, empty input and draws -----------------------------------------------------------

TEST_F(EngineRandomHelperTest, MissingInputsGiveDefaultsAndDrawNothing) {
    // A pointer is not a range, so this typed null selects the pointer overloads, with the element
    // type still known.
    std::vector<int>* missing = nullptr;
    std::vector<int> values{1, 2, 3};
    std::vector<int> output;
    const std::function<bool(const int&)> noMatch;
    // The two empty weight functions differ in signature, which decides whether the plain or the
    // position-aware overload is called.
    const std::function<float(const int&)> noWeight;
    const std::function<float(const int&, std::int32_t)> noIndexedWeight;
    struct Case {
        const char* name;
        std::function<int()> call;
        int expected;
    };
    // An expected 0 is either int's default or the size of an empty result; -1 is the answer of
    // the index picks when there is no position.
    const Case cases[] = {
        {"RandomInSet missing", [&] { return ERH::RandomInSet(missing); }, 0},
        {"RandomInSet match, missing", [&] { return ERH::RandomInSet(missing, [](const int&) { return true; }); }, 0},
        {"RandomInSet missing match", [&] { return ERH::RandomInSet(values, noMatch); }, 0},
        {"RandomInSet no element passes", [&] { return ERH::RandomInSet(values, [](const int& v) { return v > 9; }); },
         0},
        {"RandomItemsInSet missing", [&] { return static_cast<int>(ERH::RandomItemsInSet(missing, 2).size()); }, 0},
        {"RandomItemsInSet count 0", [&] { return static_cast<int>(ERH::RandomItemsInSet(values, 0).size()); }, 0},
        {"RandomItemsInSet count -1", [&] { return static_cast<int>(ERH::RandomItemsInSet(values, -1).size()); }, 0},
        {"RandomItemsInSet_NoAlloc count 0",
         [&] {
             // This case alone touches output, which starts empty, so a size of 0 means that
             // nothing was added.
             ERH::RandomItemsInSet_NoAlloc(values, output, 0);
             return static_cast<int>(output.size());
         },
         0},
        {"RandomItemsInSet no candidate",
         [&] { return static_cast<int>(ERH::RandomItemsInSet(values, [](const int&) { return false; }, 2).size()); }, 0},
        {"WeightedRandomIndexInSet missing", [&] { return ERH::WeightedRandomIndexInSet(missing, noWeight); }, -1},
        {"WeightedRandomIndexInSet missing list",
         [&] { return ERH::WeightedRandomIndexInSet(missing, [](const int&) { return 1.0f; }); }, -1},
        {"WeightedRandomIndexInSet missing weight", [&] { return ERH::WeightedRandomIndexInSet(values, noWeight); }, -1},
        {"WeightedRandomIndexInSet missing indexed weight",
         [&] { return ERH::WeightedRandomIndexInSet(values, noIndexedWeight); }, -1},
        {"WeightedRandomInSet missing weight", [&] { return ERH::WeightedRandomInSet(values, noWeight); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random::InitState(1234);
        const Random::State before = Random::GetState();
        EXPECT_EQ(c.call(), c.expected);
        // An equal state means that no draw was consumed; a single one would have changed it.
        EXPECT_EQ(Random::GetState(), before);
    }
}

TEST_F(EngineRandomHelperTest, EmptySequencesGiveDefaultsAfterOneDraw) {
    const std::vector<std::string> empty;
    // RandomInSet does not look for an empty sequence before drawing from [0, 0), so the generator
    // moves one step although there is nothing to pick.
    const Random::State afterOne = StateAfterDraws(1);
    EXPECT_EQ(ERH::RandomInSet(empty), "");
    EXPECT_EQ(Random::GetState(), afterOne);

    // Taken again from the current state, since the pick above has already moved the generator.
    const Random::State afterAnother = StateAfterDraws(1);
    EXPECT_EQ(ERH::WeightedRandomIndexInSet(empty, [](const std::string&) { return 1.0f; }), -1);
    EXPECT_EQ(Random::GetState(), afterAnother);
    EXPECT_EQ(ERH::WeightedRandomInSet(empty, [](const std::string&) { return 1.0f; }), "");

    // With no candidates the drawing loop is never entered, so unlike the picks above this one
    // leaves the state alone, and the existing entry stays.
    std::vector<std::string> output{"kept"};
    const Random::State before = Random::GetState();
    ERH::RandomItemsInSet_NoAlloc(empty, output, 3);
    EXPECT_EQ(output, std::vector<std::string>{"kept"});
    EXPECT_EQ(Random::GetState(), before);
}

// ---- One element ----------------------------------------------------------------------------------

TEST_F(EngineRandomHelperTest, RandomInSetTakesTheDrawnPositionOfAnySequence) {
    // Draw 7 over 5 elements: position 7 mod 5 = 2.
    const std::vector<int> vector{10, 20, 30, 40, 50};
    const std::list<int> list{10, 20, 30, 40, 50};
    // The element is also reached by walking, since a forward_list cannot be indexed.
    const std::forward_list<int> forwardList{10, 20, 30, 40, 50}; // not sized: counted by walking
    const int array[] = {10, 20, 30, 40, 50};
    const engine::testing::WalkView walk(vector); // not sized either
    struct Case {
        const char* name;
        std::function<int()> pick;
    };
    const Case cases[] = {
        {"vector", [&] { return ERH::RandomInSet(vector); }},
        {"list", [&] { return ERH::RandomInSet(list); }},
        {"forward_list", [&] { return ERH::RandomInSet(forwardList); }},
        {"array", [&] { return ERH::RandomInSet(array); }},
        {"walk view", [&] { return ERH::RandomInSet(walk); }},
        {"pointer", [&] { return ERH::RandomInSet(&vector); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case: the previous pick used up the forced draw. The expected state is
        // then computed from this fresh start.
        ForceNextDraws(7);
        const Random::State afterOne = StateAfterDraws(1);
        EXPECT_EQ(c.pick(), 30);
        EXPECT_EQ(Random::GetState(), afterOne);
    }
}

TEST_F(EngineRandomHelperTest, RandomInSetWithMatchDrawsAmongPassingPositions) {
    // Even elements sit at positions 1, 3, 5; draw 4 takes entry 4 mod 3 = 1, position 3.
    const std::forward_list<int> values{1, 2, 3, 4, 5, 6};
    // Records the calls to the test function, to show that it is not run again once the position
    // has been drawn.
    std::vector<int> tested;
    ForceNextDraws(4);
    const Random::State afterOne = StateAfterDraws(1);
    const int picked = ERH::RandomInSet(values, [&](const int& v) {
        tested.push_back(v);
        return v % 2 == 0;
    });
    EXPECT_EQ(picked, 4);
    EXPECT_EQ(tested, (std::vector<int>{1, 2, 3, 4, 5, 6})); // once each, in order
    EXPECT_EQ(Random::GetState(), afterOne);
}

TEST_F(EngineRandomHelperTest, FilteredPickReturnsItsScratchListEvenWhenMatchThrows) {
    auto& pool = Kestrov::EngineExtension::detail::RandomIndices();
    const std::vector<int> values{1, 2, 3};
    // Warms up the pool: this pick creates a list and gives it back, so the count below is the
    // same whether this test runs alone or after others.
    ERH::RandomInSet(values, [](const int&) { return true; });
    // Picks never nest here, so one list serves them all.
    const std::size_t freeLists = pool.FreeCount();
    EXPECT_EQ(freeLists, 1u);

    Random::InitState(99);
    const Random::State before = Random::GetState();
    EXPECT_THROW(ERH::RandomInSet(
                     values,
                     [](const int& v) {
                         // Throws at the second element, when position 0 is already in the scratch
                         // list, so the list goes back to the pool with an entry in it.
                         if (v == 2)
                             throw std::runtime_error("match failed");
                         return true;
                     },
                     5),
                 std::runtime_error);
    // Stack unwinding runs the destructors of both the list's handle and the seeded scope, which
    // is why the pool count and the generator state both match.
    EXPECT_EQ(pool.FreeCount(), freeLists);
    EXPECT_EQ(Random::GetState(), before); // the seeded pick put the state back

    // A list handed out again starts empty: only this pick's positions count.
    ForceNextDraws(0);
    // Only position 2 passes. Had the 0 from the failed pick remained, the list would be [0, 2],
    // and draw 0 would take position 0 and return 1 instead of 3.
    EXPECT_EQ(ERH::RandomInSet(values, [](const int& v) { return v == 3; }), 3);
}

// ---- Several elements -----------------------------------------------------------------------------

TEST_F(EngineRandomHelperTest, RandomItemsInSetDrawsDistinctElementsInDrawOrder) {
    // Draws 1, 1, 1: from [a b c] take 1 mod 3 -> b, from [a c] 1 mod 2 -> c, then a.
    const std::vector<std::string> letters{"a", "b", "c"};
    ForceNextDraws(1);
    // Five elements are requested but only three exist, so the pick ends after three draws.
    const Random::State afterThree = StateAfterDraws(3);
    EXPECT_EQ(ERH::RandomItemsInSet(letters, 5), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(Random::GetState(), afterThree);

    // Odd candidates [1 3 5]; draws 4, 4: 4 mod 3 -> 3, then from [1 5] 4 mod 2 -> 1.
    const std::list<int> numbers{1, 2, 3, 4, 5, 6};
    std::vector<int> output{99};
    ForceNextDraws(4);
    ERH::RandomItemsInSet_NoAlloc(numbers, output, [](const int& v) { return v % 2 == 1; }, 2);
    EXPECT_EQ(output, (std::vector<int>{99, 3, 1})); // added after what was there

    // Distinct by position, not by value; a set output adds through its own insert.
    const std::vector<int> twins{7, 7, 8};
    std::set<int> unique;
    // Draws 1, 1, 1 take the second 7, then 8, then the first 7. All three picks are made, but the
    // set keeps one 7, so the output can grow by less than count.
    ForceNextDraws(1);
    ERH::RandomItemsInSet_NoAlloc(twins, unique, 3);
    EXPECT_EQ(unique, (std::set<int>{7, 8}));
}

// ---- By weight ------------------------------------------------------------------------------------

TEST_F(EngineRandomHelperTest, WeightedIndexFollowsRunningSums) {
    const std::vector<float> shares{0.55f, 0.30f, 0.15f}; // running sums 0.55, 0.85, total 1
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> weights;
        std::uint32_t mantissa; // the float draw is mantissa / (2^23 - 1)
        std::int32_t expected;
    };
    // A position is taken when r <= its running sum, so a tie goes to the earlier position. That
    // is why r = 0 picks position 0 even with weight 0. In the cases with a negative weight
    // between, the total is 2 and the running sums are 1, 1, 2: mantissa 4194303 gives r just
    // below 1 and position 0, while 4194304 gives r just above 1 and position 2.
    const Case cases[] = {
        {"r = 0", shares, 0, 0},
        {"r = 0.55 exactly", shares, 4613734, 0},
        {"r one step above 0.55", shares, 4613735, 1},
        {"r = 0.7", shares, 5872025, 1},
        {"r = 0.85 exactly", shares, 7130316, 1},
        {"r one step above 0.85", shares, 7130317, 2},
        {"r = 1", shares, kValueOne, 2},
        {"all zero: r = 0 takes position 0", {0.0f, 0.0f, 0.0f}, kValueOne, 0},
        {"(0, 1), r = 0", {0.0f, 1.0f}, 0, 0},
        {"(0, 1), smallest r above 0", {0.0f, 1.0f}, 1, 1},
        {"negative first, r = 0", {-1.0f, 1.0f}, 0, 0},
        {"negative first, r = 1", {-1.0f, 1.0f}, kValueOne, 1},
        {"negative adds nothing to the total", {-3.0f, 1.0f}, kValueOne, 1},
        {"negative between, r below 1", {1.0f, -5.0f, 1.0f}, 4194303, 0},
        {"negative between, r above 1", {1.0f, -5.0f, 1.0f}, 4194304, 2},
        {"NaN counts as 0", {nan, 1.0f}, kValueOne, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForceNextValue(c.mantissa);
        const Random::State afterOne = StateAfterDraws(1);
        EXPECT_EQ(ERH::WeightedRandomIndexInSet(c.weights, Identity), c.expected);
        EXPECT_EQ(Random::GetState(), afterOne);
        // Forced again because the index pick consumed the draw. WeightedRandomInSet makes its own
        // draw and must land on the same position.
        ForceNextValue(c.mantissa);
        // No case expects the position of the NaN weight, which would fail here because NaN does
        // not equal itself.
        EXPECT_EQ(ERH::WeightedRandomInSet(c.weights, Identity), c.weights[static_cast<std::size_t>(c.expected)]);
    }
}

TEST_F(EngineRandomHelperTest, IndexedWeightSeesPositionsAndRunsAgainUpToTheChoice) {
    // Four weights of 1, r = 1.5: the second walk stops at position 1.
    const std::forward_list<std::string> names{"a", "b", "c", "d"};
    std::vector<std::int32_t> calls;
    // 3145728 / (2^23 - 1) is about 0.375, which times the total of 4 gives r = 1.5.
    ForceNextValue(3145728);
    const std::string picked = ERH::WeightedRandomInSet(names, [&](const std::string&, std::int32_t position) {
        calls.push_back(position);
        return 1.0f;
    });
    EXPECT_EQ(picked, "b");
    // The first four calls add up the total. The next two bring the running sum to 1 and then 2,
    // which reaches r. Fetching the element afterwards calls no weight function.
    EXPECT_EQ(calls, (std::vector<std::int32_t>{0, 1, 2, 3, 0, 1}));

    // Weight by position only: everything on position 2 (r = 1).
    ForceNextValue(kValueOne);
    EXPECT_EQ(ERH::WeightedRandomIndexInSet(names, [](const std::string&, std::int32_t position) {
                  return position == 2 ? 1.0f : 0.0f;
              }),
              2);
}

// ---- Seeds ----------------------------------------------------------------------------------------

TEST_F(EngineRandomHelperTest, PositiveSeedRepeatsAndLeavesTheGeneratorUntouched) {
    // Values differ from positions here, so 102 shows that the element and not its position is
    // returned.
    const std::vector<int> hundreds{100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    const std::vector<int> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The positions drawn from the shrinking candidate list are 2, 2, 2, 0, 0: [0 1 2 3 4] gives
    // 2, [0 1 3 4] gives 3, [0 1 4] gives 4, and then 0 and 1 follow.
    const std::vector<int> fives{0, 1, 2, 3, 4};
    const std::vector<float> shares{0.55f, 0.30f, 0.15f};
    struct Case {
        const char* name;
        std::function<std::vector<int>()> pick;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // seed 42's first draw 3900408612: 3900408612 mod 10 = 2.
        {"RandomInSet", [&] { return std::vector<int>{ERH::RandomInSet(hundreds, 42)}; }, {102}},
        // seed 7's first draw 1142379612: 1142379612 mod 5 = 2 among the even positions 0 2 4 6 8.
        {"RandomInSet match",
         [&] { return std::vector<int>{ERH::RandomInSet(digits, [](const int& v) { return v % 2 == 0; }, 7)}; },
         {4}},
        // seed 42's draws mod 5, 4, 3, 2, 1.
        {"RandomItemsInSet", [&] { return ERH::RandomItemsInSet(fives, 5, 42); }, {2, 3, 4, 0, 1}},
        // seed 11's float draw 0.9127 lies past 0.85.
        {"WeightedRandomIndexInSet",
         [&] { return std::vector<int>{ERH::WeightedRandomIndexInSet(shares, Identity, 11)}; },
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random::InitState(2024);
        const Random::State before = Random::GetState();
        EXPECT_EQ(c.pick(), c.expected);
        // The second call shows that the result depends on the seed alone and not on what the
        // first call did.
        EXPECT_EQ(c.pick(), c.expected);
        EXPECT_EQ(Random::GetState(), before);
    }
}

TEST_F(EngineRandomHelperTest, SeedZeroOrLessAdvancesTheGenerator) {
    const std::vector<int> values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The smallest 32-bit integer is included because it has no positive counterpart, so it must
    // be handled by comparison with 0 and not by its magnitude.
    for (const std::int32_t seed : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(seed);
        Random::InitState(5);
        const Random::State afterOne = StateAfterDraws(1);
        // Both expected states are computed before the first pick, from the same starting state,
        // which StateAfterDraws puts back each time.
        const Random::State afterTwo = StateAfterDraws(2);
        ERH::RandomInSet(values, seed);
        EXPECT_EQ(Random::GetState(), afterOne);
        ERH::RandomInSet(values, seed);
        EXPECT_EQ(Random::GetState(), afterTwo);
    }
}

TEST_F(EngineRandomHelperTest, SeededPickBetweenTwoUnseededPicksChangesNothingForThem) {
    const std::vector<int> values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Random::InitState(77);
    // Reference run without seeded picks; the replay below starts from the same state and must
    // reproduce these three values.
    const int first = ERH::RandomInSet(values);
    const int second = ERH::RandomInSet(values);
    const float next = Random::Value();

    Random::InitState(77);
    EXPECT_EQ(ERH::RandomInSet(values), first);
    // Left in the shared sequence, the four draws here and the one below would shift the second
    // pick and the float after it.
    ERH::RandomItemsInSet(values, 4, 3);
    ERH::WeightedRandomIndexInSet(values, [](const int& v) { return static_cast<float>(v); }, 9);
    EXPECT_EQ(ERH::RandomInSet(values), second);
    EXPECT_EQ(Random::Value(), next);
}

} // namespace
