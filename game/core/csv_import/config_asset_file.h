#pragma once
// ConfigAssetFile: a configuration asset's JSON file of the content, read into its record and written
// back by a tool (the goods catalogue import), without loading the assets it refers to.
//
// Choices:
// - The file is read by the record JSON overlay, as the asset store reads it, except that each asset
//   reference ({"$asset": key, ...}) reads as unset: a tool that changes numbers and texts must not
//   need the pictures, and a plain record cannot hold references.
// - Writing gives the record's JSON (keys in declaration order, every stored field, indented by 2
//   like the rest of the content, with a final line end) and puts each reference of the file back
//   where it was, as the file had it. A reference is matched by its place (keys and list indices), so
//   a change between reading and writing must not reorder or shorten the lists that hold
//   references; a place that the record now writes as something other than null keeps the record's
//   value. Keys the record does not know are dropped, as any record write drops them.
// - Save writes atomically (engine/base/file_io.h): a failure keeps the old file. A text equal to
//   the file's is not written at all, so an unchanged file keeps its time stamp and its bytes.

#include "engine/reflect/data_tree.h"
#include "engine/reflect/type_registry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmont {

class ConfigAssetFile {
public:
    // IoError when the file cannot be read; engine::SerialError when it is no JSON object.
    static ConfigAssetFile Read(const std::filesystem::path& path);

    const std::filesystem::path& Path() const noexcept { return _path; }
    // The file's keys that `type` (with its bases) stores no field under, in file order.
    std::vector<std::string> UnknownKeys(const engine::TypeInfo& type) const;
    // The kind of the value under `key` of the file's object; none when the key is absent.
    std::optional<engine::DataKind> KindOf(std::string_view key) const;

    // Lays the file over `record` (of `type`). engine::SerialError for bad data, with the record left
    // as it was.
    void Overlay(const engine::TypeInfo& type, void* record, const engine::TypeRegistry& registry) const;
    template <class T>
    void Overlay(T& record, const engine::TypeRegistry& registry = engine::TypeRegistry::Global()) const {
        Overlay(registry.Get<T>(), &record, registry);
    }

    // The record as the file's new text.
    std::string Write(const engine::TypeInfo& type, const void* record, const engine::TypeRegistry& registry) const;
    // Write, then the text atomically over the file unless it is the file's text already; true when
    // the file was written.
    bool Save(const engine::TypeInfo& type, const void* record, const engine::TypeRegistry& registry) const;
    template <class T>
    bool Save(const T& record, const engine::TypeRegistry& registry = engine::TypeRegistry::Global()) const {
        return Save(registry.Get<T>(), &record, registry);
    }

private:
    ConfigAssetFile(std::filesystem::path path, std::string bytes, engine::DataDocument document);

    std::filesystem::path _path;
    std::string _bytes;
    engine::DataDocument _document;
};

} // namespace Velmont
