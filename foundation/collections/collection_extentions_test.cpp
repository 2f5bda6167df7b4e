/*
 * Pins the results of the collection helpers as googletest cases, mostly as tables whose rows are
 * run through several call forms. The same data goes in by reference, by pointer, as a vector and
 * as a forward_list, so random-access and walking paths have to agree. Two small templates turn a
 * thrown engine error into a check on the parameter name it carries. The shuffle cases replay
 * draws from engine::Random to compute the order they expect, which works only because each replay
 * puts the generator's state back before the test looks at it again.
 */
#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/testing/walk_view.h"
#include "foundation/collections/collection_extentions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <forward_list>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

namespace CE = Kestrov::CoreExtension::CollectionExtentions;

// The extreme indices expose a helper that adds to, subtracts from or negates an index before it
// has tested the range.
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Passes only when the call throws ArgumentNullError with exactly this name. A normal return is
// recorded as a failure, and an unrelated exception is not caught here, so it reaches googletest
// and fails the test.
template <class F>
void ExpectArgumentNull(F&& call, const std::string& paramName) {
    try {
        call();
        ADD_FAILURE() << "expected ArgumentNullError(\"" << paramName << "\")";
    } catch (const engine::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), paramName);
    }
}

// Works as ExpectArgumentNull does, for the range error. Its checks are non-fatal, so a loop over
// bad inputs goes on to the checks that follow, such as the one that the list is unchanged.
template <class F>
void ExpectOutOfRange(F&& call, const std::string& paramName) {
    try {
        call();
        ADD_FAILURE() << "expected ArgumentOutOfRangeError(\"" << paramName << "\")";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), paramName);
    }
}

// [a, missing, b]: three slots, two present elements.
struct HoleyList {
    // The containers below hold addresses of these two members, so a copy of the struct would
    // still point at the strings of the object it was copied from.
    std::string a = "a";
    std::string b = "b";
    std::vector<const std::string*> list{&a, nullptr, &b};
    // A forward_list has neither size() nor operator[], so this form can only be answered by
    // walking.
    std::forward_list<const std::string*> sequence{&a, nullptr, &b};
};

// ---- CountOf and index tests ------------------------------------------------------------------------

TEST(CollectionExtentionsTest, CountOfWithoutMatchSkipsMissingElementsOnly) {
    HoleyList holey;
    EXPECT_EQ(CE::CountOf(holey.list), 2);
    EXPECT_EQ(CE::CountOf(holey.sequence), 2);

    std::vector<std::shared_ptr<int>> shared{std::make_shared<int>(1), nullptr, nullptr};
    EXPECT_EQ(CE::CountOf(shared), 1);
    // An optional holding 0 is present, because the test is whether it holds a value and not what
    // the value is. Two of the three slots count.
    std::vector<std::optional<int>> optionals{0, std::nullopt, 0};
    EXPECT_EQ(CE::CountOf(optionals), 2);
    // Values are never missing, zero included.
    std::vector<int> zeros{0, 0, 0};
    EXPECT_EQ(CE::CountOf(zeros), 3);

    // A null collection counts as 0 with or without a predicate, while FindIndexOf and
    // ContainsMatch throw for one.
    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(CE::CountOf(missing), 0);
    EXPECT_EQ(CE::CountOf(missing, [](const int&) { return true; }), 0);
}

TEST(CollectionExtentionsTest, CountOfWithMatchCountsWhatItHoldsFor) {
    HoleyList holey;
    // With a predicate the missing test no longer applies: the null slot is handed to the
    // predicate too, so a predicate over pointers must accept null. Here only the middle slot
    // matches.
    EXPECT_EQ(CE::CountOf(holey.list, [](const std::string* s) { return s == nullptr; }), 1);
    std::vector<int> values{1, 2, 3, 4, 5};
    EXPECT_EQ(CE::CountOf(&values, [](int v) { return v % 2 == 1; }), 3);
}

// The index is compared with the number of present elements, not with the number of slots. For [a,
// missing, b] that number is 2, so index 1 is in range although its slot is null, and index 2 is
// out of range although its slot holds b. A true answer is therefore no promise that the slot is
// filled.
TEST(CollectionExtentionsTest, ContainsIndexCountsOnlyPresentElementsAndNeverFails) {
    HoleyList holey;
    std::vector<int> three{7, 8, 9};
    const std::vector<int>* missing = nullptr;
    struct Case {
        std::int32_t index;
        bool holey; // [a, missing, b]: two present elements
        bool three; // three values
    };
    const Case cases[] = {
        {kMinInt, false, false}, {-1, false, false}, {0, true, true},         {1, true, true},
        {2, false, true},        {3, false, false},  {kMaxInt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CE::ContainsIndex(holey.list, c.index), c.holey);
        EXPECT_EQ(CE::ContainsIndex(holey.sequence, c.index), c.holey);
        EXPECT_EQ(CE::IsIndexInRangeOf(c.index, holey.list), c.holey);
        EXPECT_EQ(CE::ContainsIndex(three, c.index), c.three);
        EXPECT_EQ(CE::IsIndexInRangeOf(c.index, &three), c.three);
        EXPECT_FALSE(CE::ContainsIndex(missing, c.index));
        EXPECT_FALSE(CE::IsIndexInRangeOf(c.index, missing));
    }
}

// ---- FindIndexOf and ContainsMatch --------------------------------------------------------------------

TEST(CollectionExtentionsTest, FindIndexOfOnListsAndPlainSequences) {
    // The value 1 stands at both ends, so the first match (0) and the last match (2) give
    // different answers and a mixed-up flag shows.
    const std::vector<int> list{1, 2, 1};
    const std::forward_list<int> sequence{1, 2, 1};
    auto isOne = [](const int& v) { return v == 1; };
    auto isThree = [](const int& v) { return v == 3; };
    struct Case {
        const char* what;
        bool first;
        bool matchOne;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"last match", false, true, 2},
        {"first match", true, true, 0},
        {"no match, last", false, false, -1},
        {"no match, first", true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wrapping one branch in std::function makes the conditional convert the other as well, so
        // both lambdas fit one variable.
        std::function<bool(const int&)> match = c.matchOne ? std::function<bool(const int&)>(isOne) : isThree;
        EXPECT_EQ(CE::FindIndexOf(list, match, c.first), c.expected);
        EXPECT_EQ(CE::FindIndexOf(sequence, match, c.first), c.expected);
        EXPECT_EQ(CE::FindIndexOf(&list, match, c.first), c.expected);
        // The named forms must give what FindIndexOf gives with the flag set to true for first and
        // false for last.
        EXPECT_EQ(c.first ? CE::FindFirstIndexOf(list, match) : CE::FindLastIndexOf(list, match), c.expected);
        EXPECT_EQ(c.first ? CE::FindFirstIndexOf(sequence, match) : CE::FindLastIndexOf(sequence, match), c.expected);
    }
}

// Counts predicate calls to pin the direction of the search. In {1, 2, 1} a backward scan of the
// vector matches at index 2 on its first call. The forward_list cannot be walked backwards, so the
// last match is known only after all three calls. A predicate with side effects thus sees
// different elements depending on the container.
TEST(CollectionExtentionsTest, LastMatchScansAListBackwardsButWalksASequenceToItsEnd) {
    const std::vector<int> list{1, 2, 1};
    const std::forward_list<int> sequence{1, 2, 1};
    int calls = 0;
    auto countingIsOne = [&](const int& v) {
        ++calls;
        return v == 1;
    };
    EXPECT_EQ(CE::FindLastIndexOf(list, countingIsOne), 2);
    EXPECT_EQ(calls, 1);
    calls = 0;
    EXPECT_EQ(CE::FindLastIndexOf(sequence, countingIsOne), 2);
    EXPECT_EQ(calls, 3);
    calls = 0;
    // Looking for the first match stops at once, even in a plain sequence.
    EXPECT_EQ(CE::FindFirstIndexOf(sequence, countingIsOne), 0);
    EXPECT_EQ(calls, 1);
}

TEST(CollectionExtentionsTest, FindIndexOfNamesTheMissingArgument) {
    const std::vector<int>* missingSet = nullptr;
    const std::vector<int> set{1};
    auto any = [](const int&) { return true; };
    ExpectArgumentNull([&] { CE::FindIndexOf(missingSet, any, true); }, "set is NULL");
    // The set is checked first.
    ExpectArgumentNull([&] { CE::FindIndexOf(missingSet, nullptr, true); }, "set is NULL");
    // The name reported is this whole text, and the comparison is exact, so rewording it in the
    // helper fails the test.
    ExpectArgumentNull([&] { CE::FindIndexOf(set, nullptr, true); }, "match is NULL");
    ExpectArgumentNull([&] { CE::FindFirstIndexOf(set, nullptr); }, "match is NULL");
    ExpectArgumentNull([&] { CE::FindLastIndexOf(missingSet, any); }, "set is NULL");
    ExpectArgumentNull([&] { CE::ContainsMatch(missingSet); }, "set is NULL");
}

TEST(CollectionExtentionsTest, ContainsMatchWithoutPredicateAsksForAnyElement) {
    // The only element is 0, which shows that the form without a predicate asks whether an element
    // exists and not whether its value is non-zero.
    const std::vector<int> some{0};
    const std::vector<int> none;
    const std::forward_list<std::string*> oneMissing{nullptr};
    EXPECT_TRUE(CE::ContainsMatch(some));
    EXPECT_FALSE(CE::ContainsMatch(none));
    // A missing element is still an element.
    EXPECT_TRUE(CE::ContainsMatch(oneMissing));
    EXPECT_FALSE(CE::ContainsMatch(some, [](const int& v) { return v > 0; }));
    EXPECT_TRUE(CE::ContainsMatch(&some, [](const int& v) { return v == 0; }));
}

// ---- Elements by position ---------------------------------------------------------------------------

// A plain sequence that counts how many elements were walked.
struct CountedSequence {
    std::forward_list<int> values{10, 20, 30};
    int walked = 0;
    // The view gets the address of walked, so this object must outlive it. Nothing here clears the
    // count, which is why tests set it to 0 before each measured call.
    auto View() { return engine::testing::WalkView(values, &walked); }
};

// Index 1 walks 10 and 20 and stops there, so the count is 2. Index 3 equals the number of
// elements and is the first position past the end.
TEST(CollectionExtentionsTest, GetElementAtWalksAndFailsWithIndexPastTheEnd) {
    CountedSequence counted;
    EXPECT_EQ(CE::GetElementAt(counted.View(), 1), 20);
    EXPECT_EQ(counted.walked, 2);

    counted.walked = 0;
    ExpectOutOfRange([&] { CE::GetElementAt(counted.View(), -1); }, "index");
    EXPECT_EQ(counted.walked, 3); // a negative index walks it all first
    ExpectOutOfRange([&] { CE::GetElementAt(counted.values, 3); }, "index");

    const std::vector<int>* missing = nullptr;
    EXPECT_THROW(CE::GetElementAt(missing, 0), engine::ArgumentNullError);
}

// Separates two forms that return the same values but walk differently. For a negative index
// GetElementAtOrDefault answers without touching the sequence, while TryGetElement walks all three
// elements first. At index 2 both walk three, and at the largest index both stop where the
// sequence ends.
TEST(CollectionExtentionsTest, DefaultGivingFormsAtEveryPosition) {
    CountedSequence counted;
    const std::vector<int> list{10, 20, 30};
    struct Case {
        std::int32_t index;
        int expected;
        int walkedOrDefault; // elements GetElementAtOrDefault walks
        int walkedTry;       // elements TryGetElement walks
    };
    const Case cases[] = {
        {kMinInt, 0, 0, 3}, {-1, 0, 0, 3}, {0, 10, 1, 1}, {2, 30, 3, 3}, {3, 0, 3, 3}, {kMaxInt, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        counted.walked = 0;
        EXPECT_EQ(CE::GetElementAtOrDefault(counted.View(), c.index), c.expected);
        EXPECT_EQ(counted.walked, c.walkedOrDefault);

        counted.walked = 0;
        EXPECT_EQ(CE::TryGetElement(counted.View(), c.index), c.expected);
        EXPECT_EQ(counted.walked, c.walkedTry);

        // The start value is neither an element nor the default, so a failed lookup that left it
        // alone would be noticed.
        int value = -99;
        const bool found = CE::TryGetElement(list, c.index, value);
        // A non-zero expected value doubles as "found". This holds only while no element of the
        // list is 0, so a new row must keep to that.
        EXPECT_EQ(found, c.expected != 0);
        EXPECT_EQ(value, c.expected); // reset to the default when not found

        EXPECT_EQ(CE::GetElementAtOrDefaultInList(list, c.index), c.expected);
    }
    const std::vector<int>* missing = nullptr;
    // The list form treats a null list as having no element and gives the default, unlike the two
    // forms below, which throw.
    EXPECT_EQ(CE::GetElementAtOrDefaultInList(missing, 0), 0);
    EXPECT_THROW(CE::GetElementAtOrDefault(missing, 0), engine::ArgumentNullError);
    EXPECT_THROW(CE::TryGetElement(missing, 0), engine::ArgumentNullError);
}

// ---- SwapElement and Shuffle ------------------------------------------------------------------------

TEST(CollectionExtentionsTest, SwapElementExchangesOrRejectsAnIndexOutsideTheList) {
    std::vector<std::string> list{"a", "b", "c"};
    CE::SwapElement(list, 0, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    // Equal indices are valid and leave the list as it was.
    CE::SwapElement(&list, 1, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));

    // Each position gets a bad index in turn, including 3, which is one past the end. The list is
    // compared after each failure, so both indices have to be checked before anything is moved.
    const std::pair<std::int32_t, std::int32_t> badPairs[] = {{-1, 0}, {0, 3}, {3, 0}, {0, kMinInt}};
    for (const auto& pair : badPairs) {
        const std::int32_t a = pair.first;
        const std::int32_t b = pair.second;
        SCOPED_TRACE(testing::Message() << a << ", " << b);
        ExpectOutOfRange([&] { CE::SwapElement(list, a, b); }, "index");
        EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    }
}

// The generator's state is static and shared by all callers, so it is reset on both sides of each
// test. Without that, one test's draws would set the starting point of the next.
class ShuffleTest : public testing::Test {
protected:
    void SetUp() override { engine::Random::ResetForTesting(); }
    void TearDown() override { engine::Random::ResetForTesting(); }

    // The state after `draws` integer draws from `from`, by the generator itself.
    static engine::Random::State StateAfterDraws(engine::Random::State from, int draws) {
        // The current state is saved here and put back below, so working out an expected state
        // does not move the generator under test.
        const engine::Random::State saved = engine::Random::GetState();
        engine::Random::SetState(from);
        // The drawn values are dropped because only the resulting state matters. The bounds match
        // the five-element lists of the test that uses this.
        for (int i = 0; i < draws; ++i)
            engine::Random::Range(0, 5);
        const engine::Random::State after = engine::Random::GetState();
        engine::Random::SetState(saved);
        return after;
    }

    // The order the documented draw pattern gives: n times (a, b) drawn in that order, then swapped.
    static std::vector<int> ExpectedOrder(std::vector<int> list, engine::Random::State from) {
        // The list comes in by value, so the caller's original stays intact for later comparisons.
        const engine::Random::State saved = engine::Random::GetState();
        engine::Random::SetState(from);
        const auto n = static_cast<std::int32_t>(list.size());
        // One round per element and two draws per round: five elements take ten draws. When a
        // equals b the swap changes nothing, but both draws are still spent.
        for (std::int32_t i = 0; i < n; ++i) {
            // Two separate statements fix that a is drawn before b. As arguments of one call their
            // order would be unspecified, and the replay could differ between compilers.
            const std::int32_t a = engine::Random::Range(0, n);
            const std::int32_t b = engine::Random::Range(0, n);
            std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
        }
        // Callers read the generator's state right after this returns and must find what Shuffle
        // left there, not what the replay used up.
        engine::Random::SetState(saved);
        return list;
    }

    // Gives the state a fresh seeding produces without leaving the generator seeded, so it can be
    // used in the middle of a test.
    static engine::Random::State SeededState(std::int32_t seed) {
        const engine::Random::State saved = engine::Random::GetState();
        engine::Random::InitState(seed);
        const engine::Random::State seeded = engine::Random::GetState();
        engine::Random::SetState(saved);
        return seeded;
    }
};

TEST_F(ShuffleTest, UnseededShuffleMakesCountSwapsFromTheEngineGenerator) {
    engine::Random::InitState(12345);
    // Taken after seeding and before the shuffle, as the replay has to start from the same point.
    const engine::Random::State before = engine::Random::GetState();
    const std::vector<int> original{1, 2, 3, 4, 5};

    std::vector<int> list = original;
    CE::Shuffle(list, 10, 0);
    EXPECT_EQ(list, ExpectedOrder(original, before));
    // The ten draws are twice the five elements. They also happen to equal the count passed in,
    // which is why the second call below passes 1000 and still expects ten.
    EXPECT_EQ(engine::Random::GetState(), StateAfterDraws(before, 10));

    // shuffleCount changes nothing: 2n draws again, negative seeds act as 0.
    const engine::Random::State second = engine::Random::GetState();
    std::vector<int> again = original;
    CE::Shuffle(again, 1000, -3);
    EXPECT_EQ(again, ExpectedOrder(original, second));
    EXPECT_EQ(engine::Random::GetState(), StateAfterDraws(second, 10));
}

// A positive seed must give the order that a generator freshly seeded with 7 would give, and
// afterwards the state must be the one left by seed 99. Later unseeded draws are thus not affected
// by a seeded shuffle.
TEST_F(ShuffleTest, SeededShuffleRepeatsAndLeavesTheGeneratorAsItWas) {
    engine::Random::InitState(99);
    const engine::Random::State before = engine::Random::GetState();
    const std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> first = original;
    std::vector<int> second = original;
    CE::Shuffle(first, 10, 7);
    CE::Shuffle(&second, 10, 7);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, ExpectedOrder(original, SeededState(7)));
    EXPECT_EQ(engine::Random::GetState(), before);
}

TEST_F(ShuffleTest, MissingOrEmptyListDrawsNothing) {
    // Comparing the state before and after both calls shows whether a single draw was made, even
    // one whose value was thrown away.
    const engine::Random::State before = engine::Random::GetState();
    std::vector<int>* missing = nullptr;
    CE::Shuffle(missing, 10, 0);
    std::vector<int> empty;
    CE::Shuffle(empty, 10, 0);
    EXPECT_EQ(engine::Random::GetState(), before);
}

// ---- Closest elements -------------------------------------------------------------------------------

TEST(CollectionExtentionsTest, FindClosetIndexKeepsTheEarlierOfEqualDistancesAndIgnoresNaN) {
    // Every ordering comparison with NaN is false. A candidate that must be strictly smaller to
    // win can therefore neither win as NaN nor replace a NaN that came first.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<float> distances; // the element is its own distance
        std::int32_t expected;
    };
    // In {3, 1, 1, 2} the 1 at index 1 beats 3, the next 1 is equal and not smaller, and 2 is
    // larger, so the answer stays 1.
    const std::vector<Case> cases = {
        {"all equal", {2.f, 2.f, 2.f}, 0},
        {"strictly smaller later", {3.f, 1.f, 1.f, 2.f}, 1},
        {"NaN later never wins", {3.f, nan, 4.f}, 0},
        {"NaN first is never replaced", {nan, 1.f, 0.f}, 0},
        {"one element", {5.f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto distance = [](const float&, const float& element) { return element; };
        // No row contains -1, so the later check proves that the output element was written.
        float element = -1.f;
        EXPECT_EQ(CE::FindClosetIndex(c.distances, 0.f, distance, element), c.expected);
        const float expectedElement = c.distances[static_cast<std::size_t>(c.expected)];
        // NaN is not equal to itself, so an equality check would fail even on the right element.
        if (std::isnan(expectedElement)) {
            EXPECT_TRUE(std::isnan(element));
        } else {
            EXPECT_EQ(element, expectedElement);
        }
        EXPECT_EQ(CE::FindClosetIndex(c.distances, 0.f, distance), c.expected);
    }
}

TEST(CollectionExtentionsTest, FindClosestElementMeasuresFromTheTargetToEachElement) {
    const std::list<int> values{10, 4, 7};
    // The order of the arguments matters: (target, element).
    auto distance = [](const int& target, const int& element) { return static_cast<float>(element - target); };
    // The signed distances from 6 are 4, -2 and 1, so the element 4 wins with the smallest, and no
    // absolute value is taken. With the arguments exchanged they would be -4, 2 and -1, and 10
    // would win.
    EXPECT_EQ(CE::FindClosestElement(values, 6, distance), 4);
    auto absolute = [](const int& target, const int& element) {
        return std::fabs(static_cast<float>(element - target));
    };
    // The absolute distances from 8 are 2, 4 and 1, which picks 7.
    EXPECT_EQ(CE::FindClosestElement(&values, 8, absolute), 7);
}

TEST(CollectionExtentionsTest, FindClosetIndexNeedsAnElementAndADistance) {
    const std::vector<int> empty;
    const std::vector<int> some{1};
    const std::vector<int>* missing = nullptr;
    auto distance = [](const int&, const int&) { return 0.f; };
    // An empty collection has no element to return, so the distance forms report a range error,
    // where the comparing form below gives a default.
    ExpectOutOfRange([&] { CE::FindClosetIndex(empty, 0, distance); }, "index");
    ExpectOutOfRange([&] { CE::FindClosestElement(empty, 0, distance); }, "index");
    ExpectArgumentNull([&] { CE::FindClosetIndex(missing, 0, distance); }, "collection");
    ExpectArgumentNull([&] { CE::FindClosetIndex(some, 0, nullptr); }, "distanceFunction");
}

// The comparison receives the best so far and then the candidate, and a result of zero or more
// lets the candidate take over. For keys 3, 1, 2 the results are 2, which moves to b, and then -1,
// which keeps b. Equal keys give 0 each time, so the last one wins, the reverse of
// FindClosetIndex.
TEST(CollectionExtentionsTest, FindClosestElementByCompareGivesTiesToTheLaterElement) {
    using Tagged = std::pair<int, char>; // (key, identity)
    auto byKey = [](const Tagged& best, const Tagged& candidate) { return best.first - candidate.first; };
    struct Case {
        const char* what;
        std::vector<Tagged> values;
        Tagged expected;
    };
    const std::vector<Case> cases = {
        {"three equal: the last", {{1, 'a'}, {1, 'b'}, {1, 'c'}}, {1, 'c'}},
        {"minimum in the middle", {{3, 'a'}, {1, 'b'}, {2, 'c'}}, {1, 'b'}},
        {"first is smallest", {{0, 'a'}, {1, 'b'}}, {0, 'a'}},
        {"empty: the default", {}, {0, '\0'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CE::FindClosestElement(c.values, byKey), c.expected);
    }

    // A single element has nothing to be compared with, so the function is not called, and a null
    // one goes unnoticed until there are two elements.
    int calls = 0;
    const std::vector<int> one{42};
    EXPECT_EQ(CE::FindClosestElement(one, [&](const int&, const int&) { return ++calls; }), 42);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CE::FindClosestElement(one, nullptr), 42);

    const std::vector<int> two{1, 2};
    ExpectArgumentNull([&] { CE::FindClosestElement(two, nullptr); }, "compare");
    const std::vector<int>* missing = nullptr;
    // Both arguments are null here, which pins that the collection is checked first.
    ExpectArgumentNull([&] { CE::FindClosestElement(missing, nullptr); }, "collection");
}

// ---- AddRange ---------------------------------------------------------------------------------------

TEST(CollectionExtentionsTest, AddRangeAppendsInTheSourcesOrder) {
    // The target starts with an element, so the result also shows that new ones go behind what is
    // already there.
    std::vector<int> target{0};
    const std::list<int> fromList{1, 2};
    const std::forward_list<int> fromSequence{3, 4};
    const int fromArray[] = {5, 6};
    CE::AddRange(target, fromList);
    CE::AddRange(target, fromSequence);
    CE::AddRange(target, fromArray);
    CE::AddRange(target, std::vector<int>{7});
    EXPECT_EQ(target, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    std::deque<std::string> deque{"x"};
    const std::vector<std::string> words{"y", "z"};
    CE::AddRange(&deque, &words);
    EXPECT_EQ(deque, (std::deque<std::string>{"x", "y", "z"}));
}

TEST(CollectionExtentionsTest, AddRangeIntoASetIgnoresDuplicates) {
    std::set<int> ordered{2};
    // The source repeats 3 and brings 2, which the set already holds. Neither is an error, in
    // contrast to a repeated map key.
    CE::AddRange(ordered, std::vector<int>{3, 2, 1, 3});
    EXPECT_EQ(ordered, (std::set<int>{1, 2, 3}));

    std::unordered_set<std::string> hashed{"a"};
    CE::AddRange(hashed, std::vector<std::string>{"a", "b", "b"});
    EXPECT_EQ(hashed, (std::unordered_set<std::string>{"a", "b"}));
}

TEST(CollectionExtentionsTest, AddRangeFromAnEnumeratorTakesItsRemainingElements) {
    const std::vector<int> source{1, 2, 3, 4};
    std::vector<int> target;
    // Only the elements from this position on are taken, so 1 is left out and the target becomes
    // {2, 3, 4}.
    auto from = std::next(source.begin()); // already moved on by one
    CE::AddRange(target, from, source.end());
    EXPECT_EQ(target, (std::vector<int>{2, 3, 4}));
    std::vector<int>* missing = nullptr;
    ExpectArgumentNull([&] { CE::AddRange(missing, source.begin(), source.end()); }, "collection");
}

TEST(CollectionExtentionsTest, AddRangeRejectsMissingArgumentsDuplicateKeysAndItself) {
    std::vector<int> target{1};
    const std::vector<int> source{2};
    std::vector<int>* missingTarget = nullptr;
    const std::vector<int>* missingSource = nullptr;
    ExpectArgumentNull([&] { CE::AddRange(missingTarget, &source); }, "collection");
    ExpectArgumentNull([&] { CE::AddRange(&target, missingSource); }, "value");
    // Neither rejected call may have touched the target.
    EXPECT_EQ(target, (std::vector<int>{1}));

    // A map's add fails on a present key, as the managed dictionary's does; earlier entries stay added.
    std::map<std::string, int> map{{"b", 1}};
    const std::vector<std::pair<std::string, int>> entries{{"a", 2}, {"b", 3}};
    // The entry for a goes in, then b is refused because its key is present. Its old value 1 is
    // not overwritten by 3, and a is not rolled back, so a caller that catches the error holds a
    // partly extended map.
    EXPECT_THROW(CE::AddRange(map, entries), engine::ArgumentError);
    EXPECT_EQ(map, (std::map<std::string, int>{{"a", 2}, {"b", 1}}));

    // Appending to a vector while walking it can reallocate its storage and invalidate the
    // iterators in use. Adding a collection to itself must therefore be refused before the first
    // element is added.
    EXPECT_THROW(CE::AddRange(target, target), engine::InvalidOperationError);
    EXPECT_EQ(target, (std::vector<int>{1}));
}

} // namespace
