/*
 * Checks ParseJson by comparing the documents it builds with nlohmann's parse of the same text and
 * with hand-written expectations. ExpectSameTree walks both trees in step, and the first test
 * feeds it samples that mix floats, integers, strings and containers. The other tests cover what a
 * tree comparison does not show: the literal text of floats, rounding straight to float, the
 * nesting limit with its message, and the state of a reused document after good and bad text. The
 * tests share no state, so their order does not matter.
 */
#include "engine/serial/json_reader.h"

#include "engine/reflect/serial_context.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace {

using engine::DataKind;
using engine::DataNode;

// nlohmann's tree is the independent oracle for structure, keys, strings and values.
void ExpectSameTree(const DataNode& node, const nlohmann::ordered_json& expected, const std::string& path) {
    // Traces stack up as the function recurses, so a failure deep in the tree prints the path of
    // each enclosing node, such as ".d[3]".
    SCOPED_TRACE(path);
    switch (expected.type()) {
    case nlohmann::json::value_t::null: EXPECT_EQ(node.Kind(), DataKind::Null); break;
    case nlohmann::json::value_t::boolean:
        // ASSERT leaves only this call of the function: a node of the wrong kind is not read with
        // the wrong accessor, while the caller goes on with the next sibling.
        ASSERT_EQ(node.Kind(), DataKind::Bool);
        EXPECT_EQ(node.AsBool(), expected.get<bool>());
        break;
    // nlohmann's parser gives this type to integers written with a minus sign and number_unsigned
    // to the rest, so the two cases together exercise both integer accessors.
    case nlohmann::json::value_t::number_integer:
        ASSERT_EQ(node.Kind(), DataKind::Integer);
        // ToInt64 yields an optional, and an empty one compares unequal to a value, so an integer
        // reported as out of range fails here too.
        EXPECT_EQ(node.ToInt64(), expected.get<std::int64_t>());
        break;
    case nlohmann::json::value_t::number_unsigned:
        ASSERT_EQ(node.Kind(), DataKind::Integer);
        EXPECT_EQ(node.ToUInt64(), expected.get<std::uint64_t>());
        break;
    case nlohmann::json::value_t::number_float:
        ASSERT_EQ(node.Kind(), DataKind::Float);
        EXPECT_EQ(node.ToDouble(), expected.get<double>());
        break;
    case nlohmann::json::value_t::string:
        ASSERT_EQ(node.Kind(), DataKind::String);
        EXPECT_EQ(node.AsString(), expected.get<std::string>());
        break;
    case nlohmann::json::value_t::array: {
        ASSERT_EQ(node.Kind(), DataKind::Array);
        // Equal sizes must be established first, because the loop indexes the expected array by
        // the position of the parsed child.
        ASSERT_EQ(node.Size(), expected.size());
        std::size_t i = 0;
        for (DataNode child : node.Children()) {
            ExpectSameTree(child, expected[i], path + "[" + std::to_string(i) + "]");
            ++i;
        }
        break;
    }
    case nlohmann::json::value_t::object: {
        ASSERT_EQ(node.Kind(), DataKind::Object);
        ASSERT_EQ(node.Size(), expected.size());
        // An ordered_json keeps members in text order, so the two sequences can be walked side by
        // side. The plain json type sorts its keys and would pair the wrong members. The size
        // check above keeps this iterator from running past the end.
        auto member = expected.items().begin();
        for (DataNode child : node.Children()) {
            EXPECT_EQ(child.Key(), member.key());
            ExpectSameTree(child, member.value(), path + "." + member.key());
            ++member;
        }
        break;
    }
    default: ADD_FAILURE() << "unexpected oracle type";
    }
}

TEST(JsonReaderTest, DocumentsMatchAnIndependentParser) {
    // Floats between strings and keys, escapes in both, empty containers, nesting and top-level scalars.
    const char* const texts[] = {
        R"({"a": 1.5, "b\"c": "x\ny", "d": [2.25e3, "z", -0.0, {"e\u00e9": 1E-2}], "f": {}, "g": [], "h": "\u0000"})",
        R"([[1, 2.5, [3.75, "\ud83d\ude00", -4.125e-1], {"k": "v", "n": null, "t": true, "f": false}], 0.5])",
        R"({"big": 18446744073709551615, "min": -9223372036854775808, "tail": 1.25, "last": "end"})",
        // The last string sits in an early element; integers whose bits start like a float's tag, around floats.
        R"([["first", {"k": "last"}], [1, [2]], [], {"": [3]}])",
        R"([7205759403792793600, 1.5, 7205759403792793600, 7205759403792793600, -2.5e1, 7205759403792793700])",
        R"("just a string")",
        "-12.5e+2",
        "42",
        " \n[ ]\t",
    };
    // In the fifth sample 7205759403792793700 is 7205759403792793600 + 100, so both its highest
    // and its lowest byte are 0x64.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const engine::DataDocument document = engine::ParseJson(text);
        ExpectSameTree(document.Root(), nlohmann::ordered_json::parse(text), "");
    }
}

TEST(JsonReaderTest, FloatsKeepTheirLiteralText) {
    const engine::DataDocument document =
        engine::ParseJson(R"({"s": "\"q\"", "a": 1e39, "l": [2.50, "mid", -0.0, 1E+2], "k\\": 0.1, "z": 7})");
    const DataNode root = document.Root();
    // 1e39 is above the largest float (about 3.4e38) but well within double, so it parses, and its
    // text is kept for whoever reads the field.
    EXPECT_EQ(root.Find("a").NumberLiteral(), "1e39");
    EXPECT_EQ(root.Find("a").Describe(), "1e39");
    const DataNode list = root.Find("l");
    // Formatting the double again would give 2.5, so only the kept source text can satisfy this
    // check. The same holds for the capital E and plus sign of 1E+2 below.
    EXPECT_EQ(list.At(0).NumberLiteral(), "2.50");
    EXPECT_EQ(list.At(1).AsString(), "mid");
    EXPECT_EQ(list.At(2).NumberLiteral(), "-0.0");
    EXPECT_EQ(list.At(3).NumberLiteral(), "1E+2");
    EXPECT_EQ(root.Find("k\\").NumberLiteral(), "0.1");
    // Keys and strings after the literals still read back whole.
    EXPECT_EQ(root.Find("s").AsString(), "\"q\"");
    EXPECT_EQ(root.Find("z").ToInt64(), 7);

    // 0x6400000000000000: an integer whose stored bits begin with the byte that marks a float.
    const engine::DataDocument lookalikes =
        engine::ParseJson("[7205759403792793600, 7205759403792793600, 1.50, 7205759403792793600, 2e0]");
    // Elements 0, 1 and 3 share the same bits, so reaching elements 2 and 4 means stepping over
    // integers that look like floats without losing count.
    EXPECT_EQ(lookalikes.Root().At(1).Kind(), DataKind::Integer);
    EXPECT_EQ(lookalikes.Root().At(2).NumberLiteral(), "1.50");
    EXPECT_EQ(lookalikes.Root().At(4).NumberLiteral(), "2e0");
}

TEST(JsonReaderTest, AFloatFieldReadsTheFloatNearestToTheText) {
    // Just above the midpoint between the floats 1 and 1 + 2^-23: the nearest float is 1 + 2^-23, but the
    // nearest double is the midpoint itself, which rounds to even (1) when narrowed.
    const engine::DataDocument document = engine::ParseJson("[1.00000005960464477539062500001]");
    // In the hex literal the last digit stands for 2 * 16^-6 = 2^-23, so the expected value is
    // exactly the float after 1.
    EXPECT_EQ(document.Root().At(0).ToFloat(), 0x1.000002p0f);
}

TEST(JsonReaderTest, NestingIsCappedAtTheReadersDepth) {
    // For two levels the lambda gives "[[]]": balanced and valid, so depth is the only reason to
    // refuse it.
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_NO_THROW(engine::ParseJson(nested(engine::kMaxJsonDepth)));
    // One level over (1025) pins the exact boundary, and the larger counts check that the same
    // error comes back far beyond it.
    for (std::size_t levels : {engine::kMaxJsonDepth + 1, engine::kMaxJsonDepth + 100, std::size_t{100000}}) {
        SCOPED_TRACE(levels);
        try {
            engine::ParseJson(nested(levels));
            ADD_FAILURE() << "accepted";
        } catch (const engine::SerialError& error) {
            // The limit is spelled out in the expected text, so a change of kMaxJsonDepth has to
            // be made here as well.
            EXPECT_STREQ(error.what(), "malformed JSON: nested deeper than 1024 levels");
        }
    }
}

TEST(JsonReaderTest, ADocumentIsReusedAndLeftEmptyByBadText) {
    engine::DataDocument document;
    // The first document is larger than the second and has other keys, so anything left over from
    // it would show in the size or in Find("first").
    engine::ParseJson(R"({"first": [1, 2, 3], "name": "long enough to need the heap"})", document);
    engine::ParseJson(R"({"second": 2.5})", document);
    EXPECT_EQ(document.Root().Size(), 1u);
    EXPECT_EQ(document.Root().Find("second").NumberLiteral(), "2.5");
    EXPECT_FALSE(document.Root().Find("first"));

    // Among these, "{} {}" holds two values, 1e400 exceeds the double range (about 1.8e308), \xC3
    // opens a two-byte UTF-8 sequence that never continues, and 01 has a leading zero.
    const char* const bad[] = {"", "{", "[1,]", R"({"a" 1})", "{} {}", "[1e400]", "\"\xC3\"", "[01]", "nul"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(engine::ParseJson(text, document), engine::SerialError);
        // A failed parse must leave no root at all, neither the previous document nor the part
        // read before the error.
        EXPECT_FALSE(document.Root());
    }
}

} // namespace
