/*
 * Builds the error messages of a serialization pass from the stack of keys and indexes entered so
 * far. Fail renders that stack through Path and throws, so it must be called before the entries of
 * the failing value are popped.
 */
#include "engine/reflect/serial_context.h"

#include <charconv>

namespace engine {

SerialContext::SerialContext(const TypeRegistry& registry, std::size_t maxDepth)
    : _registry(&registry), _maxDepth(maxDepth) {}

SerialContext::~SerialContext() = default;

void SerialContext::FailTooDeep() const {
    Fail("data nested too deeply (a cycle of shared records?)");
}

std::string SerialContext::Path() const {
    std::string path;
    for (const Entry& entry : _path) {
        if (entry.isIndex) {
            // A 64-bit index has at most 20 digits, so 24 bytes suffice and the result needs no
            // error check. to_chars writes no terminating zero, hence the append up to result.ptr.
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
