#include "engine/serial/record_json.h"

#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/reflect/record_codec.h"
#include "engine/serial/json_reader.h"
#include "engine/serial/json_writer.h"

#include <unordered_map>

namespace engine {

std::string WriteRecordJson(const TypeInfo& type, const void* record, WriteContext& ctx, int indent) {
    if (record == nullptr) throw ArgumentNullError("record");
    // Room for about as much as this thread's last text of the type: a save grows once, not by doublings.
    thread_local std::unordered_map<const TypeInfo*, std::size_t> lastSizes;
    std::size_t& lastSize = lastSizes[&type];
    std::string text;
    text.reserve(lastSize + lastSize / 8);
    JsonWriter writer(text, indent);
    WriteRecord(type, record, writer, ctx);
    lastSize = text.size();
    return text;
}

std::string WriteRecordJson(const TypeInfo& type, const void* record, const WriteOptions& options) {
    WriteContext ctx(detail::RegistryOf(options.registry));
    return WriteRecordJson(type, record, ctx, options.indent);
}

namespace {

// One document per thread keeps its capacity from load to load; a read started from inside another (an after-load
// hook that loads a record) gets a document of its own.
struct ThreadDocument {
    DataDocument document;
    bool inUse = false;
};

} // namespace

void ReadRecordJsonOverlay(const TypeInfo& type, void* record, std::string_view json, ReadContext& ctx) {
    if (record == nullptr) throw ArgumentNullError("record");
    thread_local ThreadDocument shared;
    if (shared.inUse) {
        const DataDocument document = ParseJson(json);
        OverlayRecord(type, record, document.Root(), ctx);
        return;
    }
    shared.inUse = true;
    struct Release {
        ThreadDocument* held;
        ~Release() { held->inUse = false; }
    } release{&shared};
    ParseJson(json, shared.document);
    OverlayRecord(type, record, shared.document.Root(), ctx);
}

void ReadRecordJsonOverlay(const TypeInfo& type, void* record, std::string_view json, const ReadOptions& options) {
    ReadContext ctx(detail::RegistryOf(options.registry), options.maxDepth);
    ReadRecordJsonOverlay(type, record, json, ctx);
}

void WriteRecordFile(const std::filesystem::path& path, const TypeInfo& type, const void* record,
                     const WriteOptions& options) {
    // The text is complete before the file is touched: a record that cannot be written leaves the old file.
    const std::string text = WriteRecordJson(type, record, options);
    WriteWholeFileAtomic(path, text);
}

RecordFileStatus ReadRecordFileOverlay(const std::filesystem::path& path, const TypeInfo& type, void* record,
                                       const ReadOptions& options) {
    if (record == nullptr) throw ArgumentNullError("record");
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text.has_value()) return RecordFileStatus::Missing;
    if (text->empty()) return RecordFileStatus::Empty;
    ReadRecordJsonOverlay(type, record, *text, options);
    return RecordFileStatus::Loaded;
}

} // namespace engine
