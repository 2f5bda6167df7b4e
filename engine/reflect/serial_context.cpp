#include "engine/reflect/serial_context.h"

#include <charconv>

namespace engine {

SerialContext::SerialContext(const TypeRegistry& registry, std::size_t maxDepth)
    : _registry(&registry), _maxDepth(maxDepth) {}

SerialContext::~SerialContext() = default;

void SerialContext::PushKey(std::string_view key) {
    if (_path.size() >= _maxDepth) Fail("data nested too deeply (a cycle of shared records?)");
    _path.push_back(Entry{key, 0, false});
}

void SerialContext::PushIndex(std::size_t index) {
    if (_path.size() >= _maxDepth) Fail("data nested too deeply (a cycle of shared records?)");
    _path.push_back(Entry{{}, index, true});
}

std::string SerialContext::Path() const {
    std::string path;
    for (const Entry& entry : _path) {
        if (entry.isIndex) {
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof(buffer), entry.index);
            path += '[';
            path.append(buffer, result.ptr);
            path += ']';
        } else {
            if (!path.empty()) path += '.';
            path.append(entry.key);
        }
    }
    return path;
}

void SerialContext::Fail(std::string_view message) const {
    std::string path = Path();
    if (path.empty()) throw SerialError(std::string(message));
    path += ": ";
    path.append(message);
    throw SerialError(std::move(path));
}

} // namespace engine
