/*
 * Says which number kinds widen to which, and reads boxed integers as 64-bit values. UnboxInteger
 * in the header asks KindWidens first, then the two readers, and checks the target's range itself.
 * Each integer kind and Char is answered by exactly one reader, the other returning nothing.
 */
#include "engine/reflect/box_traits.h"

namespace engine::detail {

bool KindWidens(ValueKind from, ValueKind to) noexcept {
    // None never widens, not even to itself; the traits handle null before they ask.
    if (from == to) return from != ValueKind::None;
    switch (from) {
    case ValueKind::Byte:
        return to == ValueKind::Int16 || to == ValueKind::Int32 || to == ValueKind::UInt32 ||
               to == ValueKind::Int64 || to == ValueKind::UInt64 || to == ValueKind::Float || to == ValueKind::Double;
    case ValueKind::Int16:
        // Signed kinds have no unsigned targets, since a negative number would not survive.
        return to == ValueKind::Int32 || to == ValueKind::Int64 || to == ValueKind::Float || to == ValueKind::Double;
    case ValueKind::Int32:
        return to == ValueKind::Int64 || to == ValueKind::Float || to == ValueKind::Double;
    case ValueKind::UInt32:
        return to == ValueKind::Int64 || to == ValueKind::UInt64 || to == ValueKind::Float || to == ValueKind::Double;
    case ValueKind::Int64:
    // Allowed although large values round: 2^53 + 1 becomes 2^53 as a double.
    case ValueKind::UInt64: return to == ValueKind::Float || to == ValueKind::Double;
    case ValueKind::Char:
        return to == ValueKind::Int32 || to == ValueKind::UInt32 || to == ValueKind::Int64 ||
               to == ValueKind::UInt64 || to == ValueKind::Float || to == ValueKind::Double;
    case ValueKind::Float: return to == ValueKind::Double;
    default: return false;
    }
}

std::optional<std::int64_t> BoxedSigned(const Value& value) noexcept {
    switch (value.Kind()) {
    // The kind fixes the stored type, so TryGet finds it and can be dereferenced.
    case ValueKind::Int16: return *value.TryGet<std::int16_t>();
    case ValueKind::Int32: return *value.TryGet<std::int32_t>();
    case ValueKind::Int64: return *value.TryGet<std::int64_t>();
    default: return std::nullopt;
    }
}

std::optional<std::uint64_t> BoxedUnsigned(const Value& value) noexcept {
    switch (value.Kind()) {
    case ValueKind::Byte: return *value.TryGet<std::uint8_t>();
    case ValueKind::Char: return static_cast<std::uint64_t>(*value.TryGet<char32_t>());
    case ValueKind::UInt32: return *value.TryGet<std::uint32_t>();
    case ValueKind::UInt64: return *value.TryGet<std::uint64_t>();
    default: return std::nullopt;
    }
}

} // namespace engine::detail
