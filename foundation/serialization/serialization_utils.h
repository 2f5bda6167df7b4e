#pragma once
// Objects to bytes and back, in a closed, typed format over registered records: the caller names the
// record type T at compile time, so bytes can never make an object of a type they name themselves.
//
// Layout (integers little-endian):
//   4 bytes  "KSR1"
//   u32      length of the record's registered name, then the name (UTF-8)
//   u32      length of the record JSON, then the JSON (UTF-8, as WriteRecordJson writes it)
// and nothing after. Reading checks the layout, then that the name is T's registered name, then lays the
// JSON over a default-constructed T (record JSON overlay). Malformed bytes, a name of another type and
// bad JSON are engine::SerialError with a clear message; a T that is not registered is KeyNotFoundError.
// A missing graph or buffer (null pointer) is ArgumentNullError "graph" or "buffer". T must be
// default-constructible; a null registry means TypeRegistry::Global().

#include "engine/base/error.h"
#include "engine/reflect/type_registry.h"
#include "engine/serial/record_json.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrov::EngineExtension::SerializationUtils {

namespace detail {
std::vector<std::uint8_t> Frame(std::string_view typeName, std::string_view json);
// The JSON inside the frame, once the frame checks out and carries `typeName`.
std::string_view Unframe(std::span<const std::uint8_t> buffer, std::string_view typeName);
} // namespace detail

template <class T>
std::vector<std::uint8_t> ObjectToByteArray(const T* graph, engine::TypeRegistry* registry = nullptr) {
    if (graph == nullptr)
        throw engine::ArgumentNullError("graph");
    engine::TypeRegistry& types = engine::detail::RegistryOf(registry);
    const engine::TypeInfo& type = types.Get<T>();
    engine::WriteOptions options;
    options.registry = &types;
    return detail::Frame(type.Name(), engine::WriteRecordJson(type, graph, options));
}

template <class T>
std::vector<std::uint8_t> ObjectToByteArray(const T& graph, engine::TypeRegistry* registry = nullptr) {
    return ObjectToByteArray(std::addressof(graph), registry);
}

template <class T>
T ByteArrayToObject(std::span<const std::uint8_t> buffer, engine::TypeRegistry* registry = nullptr) {
    engine::TypeRegistry& types = engine::detail::RegistryOf(registry);
    const engine::TypeInfo& type = types.Get<T>();
    const std::string_view json = detail::Unframe(buffer, type.Name());
    engine::ReadOptions options;
    options.registry = &types;
    T graph{};
    engine::ReadRecordJsonOverlay(type, &graph, json, options);
    return graph;
}

template <class T>
T ByteArrayToObject(const std::vector<std::uint8_t>* buffer, engine::TypeRegistry* registry = nullptr) {
    if (buffer == nullptr)
        throw engine::ArgumentNullError("buffer");
    return ByteArrayToObject<T>(std::span<const std::uint8_t>(*buffer), registry);
}

} // namespace Kestrov::EngineExtension::SerializationUtils
