/*
 * Turns a Value into text and compares two Values, in both cases by switching on the kind. The
 * kind is the index of the active variant alternative, so the std::get in a case matches what is
 * stored. Chars go to AppendUtf8, numbers to AppendNumber, and boxed values to the virtual Format
 * and Equals of their box.
 */
#include "engine/base/value.h"

#include "engine/base/number_format.h"
#include "engine/base/utf8.h"

#include <cmath>

namespace engine {

namespace detail {

BoxedBase::~BoxedBase() = default;

} // namespace detail

namespace {

template <class T>
bool SameFloating(T a, T b) {
    // With == alone, a Value holding NaN would differ from its own copy.
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

std::string Value::ToString(std::string_view format, const Culture& culture) const {
    std::string out;
    AppendTo(out, format, culture);
    return out;
}

void Value::AppendTo(std::string& out, std::string_view format, const Culture& culture) const {
    switch (Kind()) {
    case ValueKind::None:
        return;
    case ValueKind::Bool:
        out += std::get<bool>(_storage) ? "True" : "False";
        return;
    case ValueKind::Char:
        AppendUtf8(out, std::get<char32_t>(_storage));
        return;
    case ValueKind::Byte:
        // The value is widened to 64 bits, so its real width goes along: an Int16 of -1 under "X"
        // gives FFFF.
        AppendNumber(out, std::int64_t{std::get<std::uint8_t>(_storage)}, format, culture, 8);
        return;
    case ValueKind::Int16:
        AppendNumber(out, std::int64_t{std::get<std::int16_t>(_storage)}, format, culture, 16);
        return;
    case ValueKind::Int32:
        AppendNumber(out, std::int64_t{std::get<std::int32_t>(_storage)}, format, culture, 32);
        return;
    case ValueKind::Int64:
        AppendNumber(out, std::get<std::int64_t>(_storage), format, culture);
        return;
    case ValueKind::UInt32:
        AppendNumber(out, std::uint64_t{std::get<std::uint32_t>(_storage)}, format, culture);
        return;
    case ValueKind::UInt64:
        AppendNumber(out, std::get<std::uint64_t>(_storage), format, culture);
        return;
    case ValueKind::Float:
        AppendNumber(out, std::get<float>(_storage), format, culture);
        return;
    case ValueKind::Double:
        AppendNumber(out, std::get<double>(_storage), format, culture);
        return;
    case ValueKind::String:
        out += std::get<std::string>(_storage);
        return;
    case ValueKind::Boxed:
        out += std::get<BoxPtr>(_storage)->Format(format, culture);
        return;
    }
}

bool Value::operator==(const Value& other) const {
    const Value& a = *this;
    const Value& b = other;
    // Past this check both sides hold the same alternative, so a's kind is enough to read b.
    if (a._storage.index() != b._storage.index())
        return false;
    switch (a.Kind()) {
    case ValueKind::Float:
        return SameFloating(std::get<float>(a._storage), std::get<float>(b._storage));
    case ValueKind::Double:
        return SameFloating(std::get<double>(a._storage), std::get<double>(b._storage));
    case ValueKind::Boxed: {
        const auto& x = std::get<BoxPtr>(a._storage);
        const auto& y = std::get<BoxPtr>(b._storage);
        // Copies share one box and are equal without asking the type's own ==.
        if (x == y)
            return true;
        // The tags are compared first because Equals casts the other box to its own type
        // unchecked.
        return x->Tag() == y->Tag() && x->Equals(*y);
    }
    default:
        return a._storage == b._storage;
    }
}

} // namespace engine
