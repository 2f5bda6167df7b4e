#pragma once
// Forward declarations of engine/serial: JSON text for the reflected records (record_json.h), the JSON writer and
// reader over the data tree of engine/reflect (json_writer.h, json_reader.h).

namespace engine {

class JsonWriter;
struct WriteOptions;
struct ReadOptions;
enum class RecordFileStatus;

} // namespace engine
