/*
 * Keeps the names and values of an enumeration in the order they were added and searches them
 * linearly in both directions. DescribeEnum works separately: it splits the text of an enumerator
 * list into names and returns them with the values it was given, matched by position.
 */
#include "engine/reflect/enum_info.h"

namespace engine {

EnumInfo::EnumInfo(std::string name, std::type_index cppType) : _name(std::move(name)), _cppType(cppType) {}

std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view name) const noexcept {
    for (const Entry& entry : _entries) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// When several names share a value, the first one added wins. The pointer leads into the stored
// entry, so don't hold it across AddValue.
const std::string* EnumInfo::NameOf(std::int64_t value) const noexcept {
    for (const Entry& entry : _entries) {
        if (entry.value == value) return &entry.name;
    }
    return nullptr;
}

// Names must be unique, but values may repeat. Both checks come before the append, so a throw
// leaves the entries unchanged.
void EnumInfo::AddValue(std::string_view name, std::int64_t value) {
    if (name.empty()) throw ArgumentError("An enumeration value needs a name.", "name");
    if (ValueOf(name).has_value()) {
        throw InvalidOperationError("Enumeration '" + _name + "' already has a value named '" + std::string(name) +
                                    "'.");
    }
    _entries.push_back(Entry{std::string(name), value});
}

namespace detail {

namespace {
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}
} // namespace

// Only commas outside brackets separate items: "A = F(1, 2), B" gives A and B, as the inner comma
// is at depth 1.
EnumDescription DescribeEnum(std::string_view enumerators, std::initializer_list<std::int64_t> values) {
    EnumDescription description;
    int depth = 0;
    std::size_t start = 0;
    const auto addName = [&](std::string_view item) {
        const std::size_t equals = item.find('=');
        const std::string_view name = Trim(equals == std::string_view::npos ? item : item.substr(0, equals));
        if (!name.empty()) description.names.emplace_back(name);
    };
    for (std::size_t i = 0; i < enumerators.size(); ++i) {
        const char c = enumerators[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == ',' && depth == 0) {
            addName(enumerators.substr(start, i - start));
            start = i + 1;
        }
    }
    // No comma ends the last item, so it is added here; after a trailing comma it is blank and
    // addName skips it.
    addName(enumerators.substr(start));
    description.values.assign(values.begin(), values.end());
    // Unequal counts would pair names with the wrong values.
    if (description.names.size() != description.values.size()) {
        throw InvalidOperationError("Enumerator list '" + std::string(enumerators) + "' could not be read.");
    }
    return description;
}

} // namespace detail

} // namespace engine
