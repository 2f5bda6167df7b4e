/*
 * Reads a configuration asset's JSON file, lays it over a record and writes the record back with
 * the file's asset references restored. Read keeps both the raw bytes and the parsed document.
 * Overlay hands the record reader a copy of that document in which references are null. Write
 * walks the record's new JSON beside the kept document and puts a reference back wherever the
 * record wrote null in its place, and Save compares the outcome with the kept bytes before it
 * touches the disk.
 */
#include "game/core/csv_import/config_asset_file.h"

#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/reflect/record_codec.h"
#include "engine/reflect/serial_context.h"
#include "engine/serial/json_reader.h"
#include "engine/serial/json_writer.h"
#include "engine/serial/record_json.h"

#include <optional>
#include <utility>

namespace Velmont {

namespace {

constexpr int kIndent = 2;

// An object counts as a reference by having an "$asset" key, whatever its value. Validity is
// tested first because Emit passes an invalid node where the file has no counterpart.
bool IsReference(engine::DataNode node) noexcept {
    return node.IsValid() && node.Kind() == engine::DataKind::Object && node.Find("$asset").IsValid();
}

// The signed form is tried first, so negative numbers keep their sign; a value above the signed
// 64-bit range, such as 9223372036854775808, goes out as unsigned.
void WriteInteger(engine::DataNode node, engine::DataWriter& out) {
    if (const std::optional<std::int64_t> value = node.ToInt64()) {
        out.Int(*value);
    } else {
        out.UInt(node.ToUInt64().value_or(0));
    }
}

// The file's document with every reference turned into null, for the record reader.
void CopyWithoutReferences(engine::DataNode node, engine::DataDocument& out) {
    // Must come before the switch: a reference is itself an object and would otherwise be copied
    // member by member.
    if (IsReference(node)) {
        out.Null();
        return;
    }
    switch (node.Kind()) {
    case engine::DataKind::Null:
        out.Null();
        break;
    case engine::DataKind::Bool:
        out.Bool(node.AsBool());
        break;
    case engine::DataKind::Integer:
        WriteInteger(node, out);
        break;
    case engine::DataKind::Float:
        // The literal goes along, so a float field reads the float nearest to the file's text.
        out.NumberLiteral(node.ToDouble(), node.NumberLiteral());
        break;
    case engine::DataKind::String:
        out.String(node.AsString());
        break;
    case engine::DataKind::Array:
        out.BeginArray();
        for (engine::DataNode child : node.Children())
            CopyWithoutReferences(child, out);
        out.EndArray();
        break;
    case engine::DataKind::Object:
        out.BeginObject();
        for (engine::DataNode child : node.Children()) {
            // The key is written even when its value is a reference, so the record reader sees an
            // explicit null there.
            out.Key(child.Key());
            CopyWithoutReferences(child, out);
        }
        out.EndObject();
        break;
    }
}

// `written` (the record's JSON) as text, with `original` (the same place in the file, when it
// exists) put back where the file holds a reference and the record writes null.
void Emit(engine::DataNode written, engine::DataNode original, engine::JsonWriter& out) {
    // The reference is written whole from the file, with any further keys it has. The inner call
    // gets no original, so it copies the node plainly and does not come back to this branch.
    if (written.IsNull() && IsReference(original)) {
        Emit(original, engine::DataNode(), out);
        return;
    }
    switch (written.Kind()) {
    case engine::DataKind::Null:
        out.Null();
        break;
    case engine::DataKind::Bool:
        out.Bool(written.AsBool());
        break;
    case engine::DataKind::Integer:
        WriteInteger(written, out);
        break;
    case engine::DataKind::Float:
        // The shortest text of this double is the text it was read from: float texts have at most
        // nine digits and double texts were already the shortest.
        out.Double(written.ToDouble());
        break;
    case engine::DataKind::String:
        out.String(written.AsString());
        break;
    case engine::DataKind::Array: {
        out.BeginArray();
        // When the file has something other than a list here, the elements are written without
        // counterparts.
        engine::DataNode at = original.IsValid() && original.Kind() == engine::DataKind::Array ? original.FirstChild()
                                                                                               : engine::DataNode();
        // Both lists advance together, matched by index. If the record has 3 elements and the file
        // 2, the third gets an invalid node and is written just as the record gives it.
        for (engine::DataNode child : written.Children()) {
            Emit(child, at, out);
            if (at.IsValid())
                at = at.NextSibling();
        }
        out.EndArray();
        break;
    }
    case engine::DataKind::Object: {
        out.BeginObject();
        const bool object = original.IsValid() && original.Kind() == engine::DataKind::Object;
        for (engine::DataNode child : written.Children()) {
            out.Key(child.Key());
            // Members are matched by key, not position, so the file may hold its keys in another
            // order than the record writes them.
            Emit(child, object ? original.Find(child.Key()) : engine::DataNode(), out);
        }
        out.EndObject();
        break;
    }
    }
}

} // namespace

ConfigAssetFile::ConfigAssetFile(std::filesystem::path path, std::string bytes, engine::DataDocument document)
    : _path(std::move(path)), _bytes(std::move(bytes)), _document(std::move(document)) {}

ConfigAssetFile ConfigAssetFile::Read(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = engine::ReadWholeFile(path);
    if (!bytes.has_value())
        throw engine::IoError("Cannot read '" + path.string() + "'.");
    engine::DataDocument document = engine::ParseJson(*bytes);
    // Only an object has keys to match against a record's fields, so other roots are refused
    // before a ConfigAssetFile exists.
    if (document.Root().Kind() != engine::DataKind::Object)
        throw engine::SerialError("a configuration asset file holds one JSON object, got " +
                                  std::string(engine::DataKindName(document.Root().Kind())));
    return ConfigAssetFile(path, *bytes, std::move(document));
}

// Looks at the top level only; unknown keys inside nested rows are not reported.
std::vector<std::string> ConfigAssetFile::UnknownKeys(const engine::TypeInfo& type) const {
    std::vector<std::string> unknown;
    for (engine::DataNode child : _document.Root().Children()) {
        if (type.FindStoredKey(child.Key()) == nullptr)
            unknown.emplace_back(child.Key());
    }
    return unknown;
}

// A key that is present with a null value gives DataKind::Null, which differs from the empty
// result for an absent key.
std::optional<engine::DataKind> ConfigAssetFile::KindOf(std::string_view key) const {
    const engine::DataNode node = _document.Root().Find(key);
    if (!node.IsValid())
        return std::nullopt;
    return node.Kind();
}

// The record arrives untyped, so `type` must be the type it really has; the template overload
// ensures this by looking the type up from T.
void ConfigAssetFile::Overlay(const engine::TypeInfo& type, void* record, const engine::TypeRegistry& registry) const {
    if (record == nullptr)
        throw engine::ArgumentNullError("record");
    engine::DataDocument plain;
    CopyWithoutReferences(_document.Root(), plain);
    engine::ReadContext ctx(registry);
    engine::OverlayRecord(type, record, plain.Root(), ctx);
}

std::string ConfigAssetFile::Write(const engine::TypeInfo& type, const void* record,
                                   const engine::TypeRegistry& registry) const {
    if (record == nullptr)
        throw engine::ArgumentNullError("record");
    engine::WriteContext ctx(registry);
    // The record's JSON is parsed again so that Emit can walk it as a tree, node by node, next to
    // the file's document.
    const engine::DataDocument written = engine::ParseJson(engine::WriteRecordJson(type, record, ctx));
    std::string text;
    engine::JsonWriter out(text, kIndent);
    Emit(written.Root(), _document.Root(), out);
    // The line end belongs to the text that Save compares, so a file without one counts as
    // changed.
    text.push_back('\n');
    return text;
}

bool ConfigAssetFile::Save(const engine::TypeInfo& type, const void* record,
                           const engine::TypeRegistry& registry) const {
    const std::string text = Write(type, record, registry);
    // The comparison is by bytes, against what Read loaded. A file with the same values but, say,
    // an indent of 4 is therefore rewritten.
    if (text == _bytes)
        return false;
    engine::WriteWholeFileAtomic(_path, text);
    return true;
}

} // namespace Velmont
