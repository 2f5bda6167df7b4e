/*
 * Checks how a Value is built, unboxed, compared and turned into text. Most tests loop over a
 * table of cases and trace the row, so a failure points at its entry. Two small local structs with
 * their own operator== and FormatValue serve as the boxed types, since those two functions are
 * what boxing asks of a type.
 */
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

// Two boxable types with the same layout: identity must come from the type, not the bytes.
struct Size2 {
    int w = 0;
    int h = 0;
    friend bool operator==(const Size2&, const Size2&) = default;
};
// Writes the format and the culture's name into the text, which lets a test see that both pass
// through the box unchanged.
std::string FormatValue(const Size2& s, std::string_view format, const Culture& culture) {
    return "size " + std::to_string(s.w) + "x" + std::to_string(s.h) + " [" + std::string(format) + "|" +
           culture.Name() + "]";
}

struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};
// Ignores format and culture, so the text depends on x and y alone.
std::string FormatValue(const Cell& c, std::string_view, const Culture&) {
    return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
}

// Covers the conversions that are easy to get wrong: 60000 is an unsigned short too large for
// Int16 and so becomes Int32, a signed char becomes a number while a plain char becomes a Char,
// and a null const char* becomes None instead of being read.
TEST(ValueTest, ConstructionPicksTheKind) {
    struct Case {
        Value value;
        ValueKind kind;
    };
    const Case cases[] = {
        {Value(), ValueKind::None},
        {Value(nullptr), ValueKind::None},
        {Value(static_cast<const char*>(nullptr)), ValueKind::None},
        {Value(true), ValueKind::Bool},
        {Value(U'\u00E9'), ValueKind::Char},
        {Value('a'), ValueKind::Char},
        {Value(std::uint8_t{200}), ValueKind::Byte},
        {Value(std::int16_t{-3}), ValueKind::Int16},
        {Value(static_cast<signed char>(-3)), ValueKind::Int16},
        {Value(static_cast<unsigned short>(60000)), ValueKind::Int32},
        {Value(5), ValueKind::Int32},
        {Value(5L), ValueKind::Int64},
        {Value(5LL), ValueKind::Int64},
        {Value(5u), ValueKind::UInt32},
        {Value(5ull), ValueKind::UInt64},
        {Value(2.5f), ValueKind::Float},
        {Value(2.5), ValueKind::Double},
        {Value("text"), ValueKind::String},
        {Value(std::string("text")), ValueKind::String},
        {Value(std::string_view("text")), ValueKind::String},
        {Value(Cell{1, 2}), ValueKind::Boxed},
        {Value::Box(Cell{1, 2}), ValueKind::Boxed},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The rows have no label, so the index identifies them.
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].value.Kind(), cases[i].kind);
    }
    EXPECT_TRUE(Value().IsNone());
    // An empty text is still a String; it must not be mistaken for no value.
    EXPECT_FALSE(Value("").IsNone());
}

// Get returns a reference to the stored alternative, so even a lossless widening such as Int32 to
// Int64 has to throw.
TEST(ValueTest, UnboxingNeverConvertsBetweenKinds) {
    Value i32(7);
    EXPECT_EQ(i32.Get<std::int32_t>(), 7);
    EXPECT_TRUE(i32.Is<std::int32_t>());
    EXPECT_FALSE(i32.Is<std::int64_t>());
    EXPECT_THROW(i32.Get<std::int64_t>(), InvalidCastError);
    EXPECT_THROW(i32.Get<double>(), InvalidCastError);
    EXPECT_THROW(Value(2.5f).Get<double>(), InvalidCastError);
    EXPECT_THROW(Value().Get<std::string>(), InvalidCastError);
    EXPECT_EQ(Value(std::uint8_t{200}).Get<std::uint8_t>(), 200);
    EXPECT_EQ(Value("abc").Get<std::string>(), "abc");
    // A Char and an Int32 are both four bytes wide but separate alternatives; TryGet answers null
    // where Get would throw.
    EXPECT_EQ(Value(U'x').TryGet<std::int32_t>(), nullptr);

    Value cell(Cell{3, 4});
    // ASSERT stops the test here on failure, before the Get calls below could throw.
    ASSERT_NE(cell.TryGet<Cell>(), nullptr);
    EXPECT_EQ(cell.Get<Cell>().y, 4);
    // Both types are stored as a box, so this answer comes from comparing type tags.
    EXPECT_FALSE(cell.Is<Size2>());
    EXPECT_THROW(cell.Get<Size2>(), InvalidCastError);
    // An Int32 holds no box at all, so null is returned before a tag is read.
    EXPECT_EQ(Value(5).TryGet<Cell>(), nullptr);
}

// Several rows pair the same number in different kinds, such as 1 as Int32, Int64 and UInt32, so
// only the kind can make them unequal.
TEST(ValueTest, EqualityNeedsTheSameKindAndValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanf = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Value a;
        Value b;
        bool equal;
    };
    const Case cases[] = {
        {Value(1), Value(1), true},
        {Value(1), Value(std::int64_t{1}), false},
        {Value(1), Value(1u), false},
        {Value(1.0f), Value(1.0), false},
        {Value(true), Value(1), false},
        {Value(nan), Value(nan), true},
        {Value(nanf), Value(nanf), true},
        {Value(0.0), Value(-0.0), true},
        {Value(1.5), Value(1.5), true},
        {Value(1.5), Value(2.5), false},
        {Value("a"), Value(std::string("a")), true},
        {Value("a"), Value("A"), false},
        {Value(), Value(), true},
        {Value(), Value(""), false},
        {Value('a'), Value(U'a'), true},
        {Value(Cell{1, 2}), Value(Cell{1, 2}), true},
        {Value(Cell{1, 2}), Value(Cell{2, 1}), false},
        {Value(Cell{1, 2}), Value(Size2{1, 2}), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal);
        // Comparing both ways round checks symmetry without listing every pair twice.
        EXPECT_EQ(cases[i].b == cases[i].a, cases[i].equal);
    }
    Value original(Cell{5, 6});
    Value copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(&copy.Get<Cell>(), &original.Get<Cell>()); // a copy shares the immutable box
}

TEST(ValueTest, TextForms) {
    const Culture& inv = Culture::Invariant();
    // This culture swaps the separators: 1234.5 under "N1" becomes 1.234,5.
    const Culture& de = Culture::Get("de-DE");
    struct Case {
        Value value;
        const char* format;
        const Culture* culture;
        const char* expected;
    };
    // The False and "N2 stays" rows carry a number format that must have no effect. The 0.1f row
    // shows that a float is not printed through its double value, which would give
    // 0.100000001490116.
    const Case cases[] = {
        {Value(), "", &inv, ""},
        {Value(true), "", &inv, "True"},
        {Value(false), "X", &inv, "False"},
        {Value(U'a'), "", &inv, "a"},
        {Value(U'\u00E9'), "", &inv, "\xC3\xA9"},
        {Value(U'\u20AC'), "", &inv, "\xE2\x82\xAC"},
        {Value(U'\U0001F600'), "", &inv, "\xF0\x9F\x98\x80"},
        {Value(static_cast<char32_t>(0xD800)), "", &inv, "\xEF\xBF\xBD"},
        {Value(7), "D3", &inv, "007"},
        {Value(std::int16_t{-1}), "X", &inv, "FFFF"},
        {Value(std::uint8_t{255}), "X", &inv, "FF"},
        {Value(std::uint64_t{18446744073709551615ull}), "", &inv, "18446744073709551615"},
        {Value(0.1), "", &inv, "0.1"},
        {Value(0.1f), "", &inv, "0.1"},
        {Value(1.0 / 3), "", &inv, "0.333333333333333"},
        {Value(1.0f / 3), "", &inv, "0.3333333"},
        {Value(1234.5), "N1", &de, "1.234,5"},
        {Value("N2 stays"), "N2", &inv, "N2 stays"},
        {Value(Size2{2, 3}), "fmt", &de, "size 2x3 [fmt|de-DE]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.ToString(c.format, *c.culture), c.expected);
    }
    // Both structs convert to Value implicitly as arguments. "abc" reaches only the second one,
    // and nothing follows the bar because the invariant culture's name is empty.
    EXPECT_EQ(FormatWith(inv, "{0} at {1:abc}", Cell{1, 2}, Size2{4, 5}), "(1,2) at size 4x5 [abc|]");
}

} // namespace
} // namespace engine
