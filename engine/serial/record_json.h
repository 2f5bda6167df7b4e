#pragma once
// Record JSON: registered records written as JSON objects and read back by overlay, and whole files of them.
//
// Choices:
// - Writing: keys in declaration order (base fields first), every stored field, compact unless an indent is given;
//   number forms as JsonWriter describes. NotStored fields never appear.
// - Reading is an overlay (record_codec.h): present keys replace fields, absent keys leave them, unknown keys are
//   ignored, lists are rebuilt from element defaults, nested records are overlaid in place, former names are read
//   (the current name wins). The document is read in one pass into a fresh record that replaces the live one only
//   when every field was valid, so bad data leaves the record exactly as it was (record_codec.h).
// - The text is parsed into a per-thread document that keeps its capacity from load to load; JSON nested deeper
//   than kMaxJsonDepth is malformed (json_reader.h).
// - Failures are thrown as SerialError (engine/reflect/serial_context.h) with the field path, e.g.
//   "_goods[3]._level: expected integer, got string" or "malformed JSON: parse error at line 1, column 8: ...";
//   callers log the message. File errors are IoError from engine/base/file_io.h.
// - Dictionaries are not stored (as the original serialiser): there is no codec for map types, so a map cannot be
//   declared as a field; keep such data in a list of key-value records.
// - The templated forms use the record's registered type in options.registry (the global registry by default);
//   KeyNotFoundError when T is not registered.
// - Files are written with WriteWholeFileAtomic (a temporary file renamed over the old one), so a failed or
//   interrupted write keeps the previous file.

#include "engine/reflect/serial_context.h"
#include "engine/reflect/type_registry.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct WriteOptions {
    // Spaces per level for pretty text; negative for compact text on one line.
    int indent = -1;
    // Null for TypeRegistry::Global().
    TypeRegistry* registry = nullptr;
};

struct ReadOptions {
    TypeRegistry* registry = nullptr;
    std::size_t maxDepth = SerialContext::kDefaultMaxDepth;
};

enum class RecordFileStatus {
    Missing, // no such file: nothing read
    Empty,   // the file has no bytes: nothing read
    Loaded,  // the file's JSON was laid over the record
};

std::string WriteRecordJson(const TypeInfo& type, const void* record, const WriteOptions& options = {});
// With a caller's context (scene data passes its own for object references).
std::string WriteRecordJson(const TypeInfo& type, const void* record, WriteContext& ctx, int indent = -1);

void ReadRecordJsonOverlay(const TypeInfo& type, void* record, std::string_view json, const ReadOptions& options = {});
void ReadRecordJsonOverlay(const TypeInfo& type, void* record, std::string_view json, ReadContext& ctx);

void WriteRecordFile(const std::filesystem::path& path, const TypeInfo& type, const void* record,
                     const WriteOptions& options = {});
RecordFileStatus ReadRecordFileOverlay(const std::filesystem::path& path, const TypeInfo& type, void* record,
                                       const ReadOptions& options = {});

namespace detail {
inline TypeRegistry& RegistryOf(TypeRegistry* registry) {
    return registry != nullptr ? *registry : TypeRegistry::Global();
}
} // namespace detail

template <class T>
std::string WriteRecordJson(const T& record, const WriteOptions& options = {}) {
    return WriteRecordJson(detail::RegistryOf(options.registry).Get<T>(), &record, options);
}

template <class T>
void ReadRecordJsonOverlay(T& record, std::string_view json, const ReadOptions& options = {}) {
    ReadRecordJsonOverlay(detail::RegistryOf(options.registry).Get<T>(), &record, json, options);
}

// A default-constructed record with the JSON laid over it.
template <class T>
T ReadRecordJson(std::string_view json, const ReadOptions& options = {}) {
    T record{};
    ReadRecordJsonOverlay(record, json, options);
    return record;
}

template <class T>
void WriteRecordFile(const std::filesystem::path& path, const T& record, const WriteOptions& options = {}) {
    WriteRecordFile(path, detail::RegistryOf(options.registry).Get<T>(), &record, options);
}

template <class T>
RecordFileStatus ReadRecordFileOverlay(const std::filesystem::path& path, T& record, const ReadOptions& options = {}) {
    return ReadRecordFileOverlay(path, detail::RegistryOf(options.registry).Get<T>(), &record, options);
}

} // namespace engine
