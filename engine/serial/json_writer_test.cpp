/*
 * Checks JsonWriter's text against nlohmann's own formatting and against a round trip through
 * ParseJson, then checks its errors. WriteSample drives the writer through the DataWriter
 * interface and supplies the document for the first two tests. The last test makes structural
 * mistakes on purpose and expects an exception from each.
 */
#include "engine/serial/json_writer.h"

#include "engine/base/error.h"
#include "engine/reflect/serial_context.h"
#include "engine/serial/json_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using engine::JsonWriter;

// A document with every structural case: nesting, empty containers, scalars of each kind.
void WriteSample(engine::DataWriter& out) {
    out.BeginObject();
    out.Key("name");
    // Mixes characters that must be escaped (quote, backslash, newline, tab, \x01) with two- and
    // three-byte UTF-8 sequences that must pass through unchanged.
    out.String("Stock \"A\"\\B\n\t\x01 caf\xC3\xA9 \xE2\x82\xAC");
    out.Key("empty object");
    out.BeginObject();
    out.EndObject();
    out.Key("empty array");
    out.BeginArray();
    out.EndArray();
    out.Key("list");
    out.BeginArray();
    out.Int(-7);
    // The largest unsigned 64-bit value does not fit a signed integer, so it has to go through
    // UInt.
    out.UInt(18446744073709551615ull);
    out.Bool(false);
    out.Null();
    out.BeginObject();
    out.Key("deep");
    out.BeginArray();
    out.Int(1);
    out.EndArray();
    out.EndObject();
    out.EndArray();
    out.EndObject();
}

TEST(JsonWriterTest, TextMatchesTheJsonLibrarysOwnOutput) {
    // nlohmann's dump is an independent oracle for escapes and layout (floats aside, whose forms differ).
    for (int indent : {-1, 0, 2, 4}) {
        SCOPED_TRACE(indent);
        std::string text;
        JsonWriter writer(text, indent);
        WriteSample(writer);
        EXPECT_TRUE(writer.IsComplete());
        // The text is parsed and dumped again at the same indent, so equality proves layout and
        // escapes. Lost content would not show, since the expectation comes from the same text.
        // For nlohmann too, -1 means compact and 0 means line breaks without spaces.
        EXPECT_EQ(text, nlohmann::ordered_json::parse(text).dump(indent));
    }
}

TEST(JsonWriterTest, ParsedTextGivesBackTheSameDocument) {
    std::string text;
    JsonWriter writer(text);
    WriteSample(writer);
    const engine::DataDocument document = engine::ParseJson(text);
    std::string again;
    JsonWriter rewriter(again);
    // Copy the parsed tree back out through the writer interface.
    struct Copier {
        static void Copy(const engine::DataNode& node, engine::DataWriter& out) {
            switch (node.Kind()) {
            case engine::DataKind::Null: out.Null(); break;
            case engine::DataKind::Bool: out.Bool(node.AsBool()); break;
            case engine::DataKind::Integer:
                // Signed is tried first. Only a value above the int64 range, such as
                // 18446744073709551615, comes back empty and takes the unsigned path.
                if (auto s = node.ToInt64()) {
                    out.Int(*s);
                } else {
                    out.UInt(*node.ToUInt64());
                }
                break;
            case engine::DataKind::Float: out.Double(node.ToDouble()); break;
            case engine::DataKind::String: out.String(node.AsString()); break;
            case engine::DataKind::Array:
                out.BeginArray();
                for (engine::DataNode child : node.Children()) Copy(child, out);
                out.EndArray();
                break;
            case engine::DataKind::Object:
                out.BeginObject();
                for (engine::DataNode child : node.Children()) {
                    out.Key(child.Key());
                    Copy(child, out);
                }
                out.EndObject();
                break;
            }
        }
    };
    Copier::Copy(document.Root(), rewriter);
    // Text equal to the first pass shows that the parse kept the order of keys, the empty
    // containers and the exact integers.
    EXPECT_EQ(again, text);
}

TEST(JsonWriterTest, RejectsInvalidTextAndBrokenStructure) {
    std::string text;
    JsonWriter writer(text);
    writer.BeginArray();
    // \xC3 promises a second byte that never comes, so this is not valid UTF-8.
    EXPECT_THROW(writer.String("\xC3"), engine::SerialError);
    EXPECT_THROW(writer.Key("k"), engine::InvalidOperationError);
    EXPECT_THROW(writer.EndObject(), engine::InvalidOperationError);
    // The refused key and the wrong end left the array open, so it can still be closed.
    writer.EndArray();
    // The closed array was the whole document, and a second top-level value is refused.
    EXPECT_THROW(writer.Int(1), engine::InvalidOperationError);

    std::string other;
    JsonWriter objectWriter(other);
    objectWriter.BeginObject();
    EXPECT_THROW(objectWriter.Bool(true), engine::InvalidOperationError);
}

} // namespace
