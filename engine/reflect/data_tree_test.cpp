/*
 * Builds small trees through the writer calls of DataDocument, with no parser involved, and reads
 * them back through DataNode handles. The checks cover walking and lookup, rejected call orders,
 * whole-number conversion and float reads from a literal. Nodes point into their document, so each
 * is read while its document is still in scope.
 */
#include "engine/reflect/data_tree.h"

#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::DataDocument;
using engine::DataKind;
using engine::DataNode;

// Comparing bit patterns tells -0.0 from 0.0, which == treats as equal.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST(DataDocumentTest, BuildsATreeWalkedBySiblings) {
    DataDocument document;
    document.BeginObject();
    document.Key("a");
    document.BeginArray();
    document.Int(1);
    document.BeginObject();
    document.EndObject();
    document.String("three");
    document.EndArray();
    document.Key("b");
    document.Bool(true);
    // The repeated key is stored as a member of its own, so Size and the walk below see three
    // members.
    document.Key("a");
    document.Null();
    document.EndObject();
    ASSERT_TRUE(document.IsComplete());

    const DataNode root = document.Root();
    ASSERT_EQ(root.Kind(), DataKind::Object);
    EXPECT_EQ(root.Size(), 3u);
    std::vector<std::string> keys;
    for (DataNode member : root.Children()) keys.emplace_back(member.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a"}));

    const DataNode list = root.FirstChild();
    ASSERT_EQ(list.Kind(), DataKind::Array);
    EXPECT_EQ(list.Size(), 3u);
    // The array starts at tape word 3: '[', 'l', 1, '{', '}', '"', ']'. The integer takes two
    // words, so its sibling is at word 6; the empty object's opening word holds index 8, which
    // leads straight to the string.
    EXPECT_EQ(list.At(0).ToInt64(), 1);
    EXPECT_EQ(list.At(1).Kind(), DataKind::Object);
    EXPECT_EQ(list.At(1).Size(), 0u);
    EXPECT_EQ(list.At(2).AsString(), "three");
    EXPECT_FALSE(list.At(3).IsValid());

    EXPECT_TRUE(root.Find("b").AsBool());
    EXPECT_TRUE(root.Find("a").IsNull()); // a repeated key: the last one
    EXPECT_FALSE(root.Find("c").IsValid());
}

TEST(DataDocumentTest, MisuseOfTheStructureThrows) {
    {
        DataDocument document;
        document.BeginObject();
        EXPECT_THROW(document.Int(1), engine::InvalidOperationError); // no key
    }
    {
        DataDocument document;
        document.BeginArray();
        // Both calls are valid only directly inside an object, and the innermost open container
        // here is an array.
        EXPECT_THROW(document.EndObject(), engine::InvalidOperationError);
        EXPECT_THROW(document.Key("k"), engine::InvalidOperationError);
    }
    {
        DataDocument document;
        document.Int(1);
        EXPECT_THROW(document.Int(2), engine::InvalidOperationError); // one top value only
    }
}

TEST(DataNodeTest, IntegersConvertOnlyWhenWholeAndInRange) {
    DataDocument document;
    document.BeginArray();
    document.Int(-3);
    document.UInt(std::numeric_limits<std::uint64_t>::max());
    document.NumberLiteral(2.0, "2.0");
    document.NumberLiteral(2.5, "2.5");
    // 1e19 lies between the int64 maximum (about 9.2e18) and the uint64 maximum (about 1.8e19), so
    // only the unsigned conversion succeeds.
    document.NumberLiteral(1e19, "1e19");
    document.String("4");
    document.EndArray();
    const DataNode list = document.Root();

    EXPECT_EQ(list.At(0).ToInt64(), -3);
    EXPECT_FALSE(list.At(0).ToUInt64().has_value());
    EXPECT_FALSE(list.At(1).ToInt64().has_value());
    EXPECT_EQ(list.At(1).ToUInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(list.At(2).ToInt64(), 2);
    EXPECT_TRUE(list.At(2).IsIntegral());
    EXPECT_FALSE(list.At(3).IsIntegral());
    EXPECT_FALSE(list.At(3).ToInt64().has_value());
    EXPECT_FALSE(list.At(4).ToInt64().has_value()); // above the int64 range
    EXPECT_EQ(list.At(4).ToUInt64(), 10000000000000000000ull);
    EXPECT_FALSE(list.At(5).ToInt64().has_value());
    EXPECT_EQ(list.At(1).Describe(), "18446744073709551615");
    EXPECT_EQ(list.At(3).Describe(), "2.5");
    EXPECT_EQ(list.At(5).Describe(), "string");
}

TEST(DataNodeTest, FloatsComeFromTheLiteralNotThroughDouble) {
    // 7.038531e-26 is the shortest text of the float 0x15AE43FD; read through double and then rounded to float, it
    // lands on the neighbouring float (a double-rounding case), so only a direct text-to-float read gets it back.
    struct Case {
        const char* literal;
        std::uint32_t bits;
    };
    // The later rows are edges of the float range: the largest finite float, a text that rounds to
    // the smallest subnormal (about 1.4e-45), and a zero whose sign must survive.
    const Case cases[] = {
        {"7.038531e-26", 0x15AE43FDu},
        {"0.1", 0x3DCCCCCDu},
        {"3.4028235e38", 0x7F7FFFFFu},
        {"1e-45", 0x00000001u},
        {"-0.0", 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        DataDocument document;
        // The document receives both the double and the text; a ToFloat that used the double would
        // fail the first case.
        document.NumberLiteral(std::strtod(c.literal, nullptr), c.literal);
        const std::optional<float> value = document.Root().ToFloat();
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(Bits(*value), c.bits);
    }

    // 3.5e38 is finite as a double but above the float maximum, so there is no value. 1e-50 is too
    // small instead, and that gives zero rather than none.
    DataDocument tooBig;
    tooBig.NumberLiteral(3.5e38, "3.5e38");
    EXPECT_FALSE(tooBig.Root().ToFloat().has_value());
    DataDocument tiny;
    tiny.NumberLiteral(1e-50, "1e-50");
    EXPECT_EQ(tiny.Root().ToFloat(), 0.0f);
}

} // namespace
