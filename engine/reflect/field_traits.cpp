/*
 * Implements the codecs for bool, integers, enumerations, floating point and strings, plus the
 * shared part of the record codec. Callers get them from the Make functions as ValueType pointers;
 * a codec then works on untyped field memory, so the type it was made for must match the field.
 * Check, Read and CheckRange of a number go through one parse function, which keeps their errors
 * alike, and failures are raised through the context so that they carry the field's path. Boxing
 * has no context and throws ArgumentError instead. Record codecs hold no field logic: they look up
 * their TypeInfo once and hand over to the record functions.
 */
#include "engine/reflect/field_traits.h"

#include "engine/base/value.h"
#include "engine/reflect/type_info.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cxxabi.h>
#include <limits>

namespace engine::detail {

namespace {

// Powers of two are exact as doubles, while the largest 64-bit integers are not. The tests below
// therefore compare with >= against the first value past the end, before any cast back to an
// integer.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

std::string FormatDouble(double value) {
    // to_chars without a precision gives the shortest text that reads back as the same double, at
    // most 24 characters, so the buffer is large enough. The text is not terminated, hence the end
    // pointer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string RangeText(const Range& range) {
    return "[" + FormatDouble(range.min) + ", " + FormatDouble(range.max) + "]";
}

[[noreturn]] void FailOutsideRange(const DataNode& in, const Range& range, ReadContext& ctx) {
    ctx.Fail(in.Describe() + " is outside the range " + RangeText(range));
}

// Exact comparisons of an integer with a double bound (no rounding of the integer through double).
bool SignedBelow(std::int64_t value, double bound) {
    // A NaN bound limits nothing. No int64 lies below a bound under -2^63, and casting such a
    // bound would be undefined.
    if (std::isnan(bound) || bound < -kTwo63) return false;
    if (bound >= kTwo63) return true;
    // For an integer, being below the bound is the same as being below its ceiling. With a bound
    // of 2.5 the ceiling is 3, so 2 is below and 3 is not.
    const double ceiling = std::ceil(bound);
    if (ceiling >= kTwo63) return true;
    return value < static_cast<std::int64_t>(ceiling);
}

bool SignedAbove(std::int64_t value, double bound) {
    if (std::isnan(bound) || bound >= kTwo63) return false;
    if (bound < -kTwo63) return true;
    // The mirror case uses the floor: with a bound of 2.5 it is 2, so 3 is above and 2 is not. The
    // returns before it keep the cast within int64, infinities included.
    return value > static_cast<std::int64_t>(std::floor(bound));
}

bool UnsignedBelow(std::uint64_t value, double bound) {
    // Nothing unsigned lies below zero, and the early return also keeps negative bounds away from
    // the cast.
    if (std::isnan(bound) || bound <= 0.0) return false;
    if (bound >= kTwo64) return true;
    const double ceiling = std::ceil(bound);
    if (ceiling >= kTwo64) return true;
    return value < static_cast<std::uint64_t>(ceiling);
}

bool UnsignedAbove(std::uint64_t value, double bound) {
    if (std::isnan(bound) || bound >= kTwo64) return false;
    // Even 0 is above a negative bound. Without this line the cast of a negative floor would be
    // undefined.
    if (bound < 0.0) return true;
    return value > static_cast<std::uint64_t>(std::floor(bound));
}

std::string Expected(std::string_view what, const DataNode& in) {
    return "expected " + std::string(what) + ", got " + std::string(DataKindName(in.Kind()));
}

std::string ReadableTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // When demangling fails there is no buffer to free, and the raw type name still identifies the
    // type in the message.
    if (demangled == nullptr) return type.name();
    std::string name(demangled);
    // __cxa_demangle allocates its result with malloc, so it has to go back through free once the
    // text is copied.
    std::free(demangled);
    return name;
}

class BoolCodec final : public ValueType {
public:
    BoolCodec() : ValueType(FieldKind::Bool, typeid(bool)) { SetPlainRead(PlainRead::Bool); }

    void Write(const void* value, DataWriter& out, WriteContext&) const override {
        out.Bool(*static_cast<const bool*>(value));
    }
    void Check(const DataNode& in, ReadContext& ctx) const override {
        if (in.Kind() != DataKind::Bool) ctx.Fail(Expected("boolean", in));
    }
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override {
        Check(in, ctx);
        *static_cast<bool*>(value) = in.AsBool();
    }
    void Clone(const void* from, void* to, CloneContext&) const override {
        *static_cast<bool*>(to) = *static_cast<const bool*>(from);
    }
    bool CanBox() const noexcept override { return true; }
    Value ToValue(const void* value) const override { return Value(*static_cast<const bool*>(value)); }
    void FromValue(const Value& boxed, void* value) const override {
        if (!BoxTraits<bool>::Accepts(boxed)) throw ArgumentError("value of the wrong kind for this field", "value");
        *static_cast<bool*>(value) = BoxTraits<bool>::Unbox(boxed);
    }
};

// One class serves all integer widths: size and sign are run-time values, and each access picks
// the matching C++ type from them. Values travel as 64-bit integers in between, and the limits are
// applied while parsing.
class IntegerCodec : public ValueType {
public:
    IntegerCodec(FieldKind kind, std::type_index type, unsigned bytes, bool isSigned)
        : ValueType(kind, type), _bytes(bytes), _signed(isSigned) {
        const unsigned bits = bytes * 8;
        _name = (isSigned ? "int" : "uint") + std::to_string(bits);
        if (isSigned) {
            // 64 bits are handled apart because shifting by the full width, or into the sign bit
            // and then negating, does not give a usable limit. For 8 bits the shift is by 7: -128
            // here and 127 for the maximum.
            _min = bits == 64 ? std::numeric_limits<std::int64_t>::min() : -(std::int64_t{1} << (bits - 1));
            _max = bits == 64 ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                              : (std::uint64_t{1} << (bits - 1)) - 1;
        } else {
            _min = 0;
            _max = bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
        }
        // EnumCodec runs this constructor too, so an enumeration with a signed 4- or 8-byte
        // underlying type gets the same mark.
        if (isSigned && bytes == 4) SetPlainRead(PlainRead::Int32);
        if (isSigned && bytes == 8) SetPlainRead(PlainRead::Int64);
    }

    void Write(const void* value, DataWriter& out, WriteContext&) const override {
        if (_signed) {
            out.Int(LoadSigned(value));
        } else {
            out.UInt(LoadUnsigned(value));
        }
    }
    void Check(const DataNode& in, ReadContext& ctx) const override {
        if (_signed) {
            (void)ParseSigned(in, ctx);
        } else {
            (void)ParseUnsigned(in, ctx);
        }
    }
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override {
        if (_signed) {
            // Parsing comes before the store, so a value that fails leaves the field as it was.
            StoreSigned(value, ParseSigned(in, ctx));
        } else {
            StoreUnsigned(value, ParseUnsigned(in, ctx));
        }
    }
    // Copying the bytes is enough for any width and sign, and for enumerations as well.
    void Clone(const void* from, void* to, CloneContext&) const override { std::memcpy(to, from, _bytes); }

    // EnumCodec passes FieldKind::Enum, so enumerations report no support for ranges.
    bool SupportsRange() const noexcept override { return Kind() == FieldKind::Integer; }
    // Parses the node again, so data of the wrong type fails here with the same message as in
    // Check. Both ends are inclusive: with a range of 0 to 10, 10 passes and 11 fails.
    void CheckRange(const DataNode& in, const Range& range, ReadContext& ctx) const override {
        if (_signed) {
            const std::int64_t v = ParseSigned(in, ctx);
            if (SignedBelow(v, range.min) || SignedAbove(v, range.max)) FailOutsideRange(in, range, ctx);
        } else {
            const std::uint64_t v = ParseUnsigned(in, ctx);
            if (UnsignedBelow(v, range.min) || UnsignedAbove(v, range.max)) FailOutsideRange(in, range, ctx);
        }
    }

    bool CanBox() const noexcept override { return true; }
    Value ToValue(const void* value) const override {
        // The box gets the field's exact width and sign. An enumeration is boxed as its underlying
        // integer, since only the size is looked at.
        switch (_bytes) {
        case 1:
            return _signed ? Value(*static_cast<const std::int8_t*>(value))
                           : Value(*static_cast<const std::uint8_t*>(value));
        case 2:
            return _signed ? Value(*static_cast<const std::int16_t*>(value))
                           : Value(*static_cast<const std::uint16_t*>(value));
        case 4:
            return _signed ? Value(*static_cast<const std::int32_t*>(value))
                           : Value(*static_cast<const std::uint32_t*>(value));
        default:
            return _signed ? Value(*static_cast<const std::int64_t*>(value))
                           : Value(*static_cast<const std::uint64_t*>(value));
        }
    }
    void FromValue(const Value& boxed, void* value) const override {
        switch (_bytes) {
        case 1: _signed ? Unbox<std::int8_t>(boxed, value) : Unbox<std::uint8_t>(boxed, value); break;
        case 2: _signed ? Unbox<std::int16_t>(boxed, value) : Unbox<std::uint16_t>(boxed, value); break;
        case 4: _signed ? Unbox<std::int32_t>(boxed, value) : Unbox<std::uint32_t>(boxed, value); break;
        default: _signed ? Unbox<std::int64_t>(boxed, value) : Unbox<std::uint64_t>(boxed, value); break;
        }
    }

private:
    template <class I>
    static void Unbox(const Value& boxed, void* value) {
        // The box is tested before the assignment, so a refused value leaves the field untouched.
        if (!BoxTraits<I>::Accepts(boxed)) throw ArgumentError("value of the wrong kind for this field", "value");
        *static_cast<I*>(value) = BoxTraits<I>::Unbox(boxed);
    }

    void RequireInteger(const DataNode& in, ReadContext& ctx) const {
        const DataKind kind = in.Kind();
        // Two different messages: data that is no number is reported by its kind, while a number
        // with a fraction is reported by its description.
        if (kind != DataKind::Integer && kind != DataKind::Float) ctx.Fail(Expected("integer", in));
        if (!in.IsIntegral()) ctx.Fail("expected integer, got " + in.Describe());
    }
    std::int64_t ParseSigned(const DataNode& in, ReadContext& ctx) const {
        std::int64_t v = 0;
        // Data that converts directly skips the kind tests. The rest is sorted out here: wrong
        // kinds and fractions fail in RequireInteger, 2.0 becomes 2, and a whole number too large
        // for int64 is out of range.
        if (!in.TryGetInt64(v)) {
            RequireInteger(in, ctx);
            const std::optional<std::int64_t> whole = in.ToInt64();
            if (!whole) FailOutOfRange(in, ctx);
            v = *whole;
        }
        // _max is unsigned, so a negative v must not be compared with it: cast, -5 would be a huge
        // number. For int8, -5 passes both tests and 200 fails against 127.
        if (v < _min || (v > 0 && static_cast<std::uint64_t>(v) > _max)) FailOutOfRange(in, ctx);
        return v;
    }
    [[noreturn]] void FailOutOfRange(const DataNode& in, ReadContext& ctx) const {
        ctx.Fail(in.Describe() + " is out of range for " + _name);
    }
    std::uint64_t ParseUnsigned(const DataNode& in, ReadContext& ctx) const {
        RequireInteger(in, ctx);
        const std::optional<std::uint64_t> v = in.ToUInt64();
        // An empty result means the number does not fit uint64; the second test narrows to the
        // field's width, so 300 fails for uint8 with its maximum of 255.
        if (!v || *v > _max) FailOutOfRange(in, ctx);
        return *v;
    }

    std::int64_t LoadSigned(const void* value) const {
        // Reads through a pointer of the field's own width, then widens with the sign kept: an
        // int8 of -1 arrives as -1. Reading eight bytes straight away would run past a smaller
        // field.
        switch (_bytes) {
        case 1: return *static_cast<const std::int8_t*>(value);
        case 2: return *static_cast<const std::int16_t*>(value);
        case 4: return *static_cast<const std::int32_t*>(value);
        default: return *static_cast<const std::int64_t*>(value);
        }
    }
    std::uint64_t LoadUnsigned(const void* value) const {
        switch (_bytes) {
        case 1: return *static_cast<const std::uint8_t*>(value);
        case 2: return *static_cast<const std::uint16_t*>(value);
        case 4: return *static_cast<const std::uint32_t*>(value);
        default: return *static_cast<const std::uint64_t*>(value);
        }
    }
    // The value was checked against the type's range.
    void StoreSigned(void* value, std::int64_t v) const {
        switch (_bytes) {
        case 1: *static_cast<std::int8_t*>(value) = static_cast<std::int8_t>(v); break;
        case 2: *static_cast<std::int16_t*>(value) = static_cast<std::int16_t>(v); break;
        case 4: *static_cast<std::int32_t*>(value) = static_cast<std::int32_t>(v); break;
        default: *static_cast<std::int64_t*>(value) = v; break;
        }
    }
    void StoreUnsigned(void* value, std::uint64_t v) const {
        switch (_bytes) {
        case 1: *static_cast<std::uint8_t*>(value) = static_cast<std::uint8_t>(v); break;
        case 2: *static_cast<std::uint16_t*>(value) = static_cast<std::uint16_t>(v); break;
        case 4: *static_cast<std::uint32_t*>(value) = static_cast<std::uint32_t>(v); break;
        default: *static_cast<std::uint64_t*>(value) = v; break;
        }
    }

    unsigned _bytes;
    bool _signed;
    std::int64_t _min = 0;
    // Unsigned so that it can also hold the largest uint64; for signed types it stays within
    // int64.
    std::uint64_t _max = 0;
    std::string _name;
};

class EnumCodec final : public IntegerCodec {
public:
    EnumCodec(TypeRegistry& registry, std::type_index type, unsigned bytes, bool isSigned)
        : IntegerCodec(FieldKind::Enum, type, bytes, isSigned), _registry(&registry) {}

    // Looks the description up on each call and keeps nothing, so an enumeration may be registered
    // after its codec was made. The registry has to outlive the codec.
    const EnumInfo* EnumType() const override { return FindEnum(*_registry, CppType()); }

private:
    TypeRegistry* _registry;
};

template <class F>
class FloatCodec final : public ValueType {
public:
    FloatCodec() : ValueType(FieldKind::Float, typeid(F)) {}

    void Write(const void* value, DataWriter& out, WriteContext&) const override {
        const F v = *static_cast<const F*>(value);
        // Non-finite values leave as the three strings that Parse accepts, so they survive a write
        // and a read.
        if (std::isnan(v)) {
            out.String("NaN");
        } else if (std::isinf(v)) {
            out.String(v > 0 ? "Infinity" : "-Infinity");
        } else if constexpr (std::is_same_v<F, float>) {
            // A float is not widened first: as a double, 0.1f is 0.10000000149011612.
            out.Float(v);
        } else {
            out.Double(v);
        }
    }
    void Check(const DataNode& in, ReadContext& ctx) const override { (void)Parse(in, ctx); }
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override {
        *static_cast<F*>(value) = Parse(in, ctx);
    }
    void Clone(const void* from, void* to, CloneContext&) const override {
        *static_cast<F*>(to) = *static_cast<const F*>(from);
    }
    bool SupportsRange() const noexcept override { return true; }
    void CheckRange(const DataNode& in, const Range& range, ReadContext& ctx) const override {
        const double v = static_cast<double>(Parse(in, ctx));
        // NaN needs its own test because both comparisons are false for it. An infinity is caught
        // by the comparisons unless the bound on its side is infinite too.
        if (std::isnan(v) || v < range.min || v > range.max) FailOutsideRange(in, range, ctx);
    }
    bool CanBox() const noexcept override { return true; }
    Value ToValue(const void* value) const override { return Value(*static_cast<const F*>(value)); }
    void FromValue(const Value& boxed, void* value) const override {
        if (!BoxTraits<F>::Accepts(boxed)) throw ArgumentError("value of the wrong kind for this field", "value");
        *static_cast<F*>(value) = BoxTraits<F>::Unbox(boxed);
    }

private:
    static F Parse(const DataNode& in, ReadContext& ctx) {
        switch (in.Kind()) {
        case DataKind::Integer:
        case DataKind::Float:
            if constexpr (std::is_same_v<F, float>) {
                const std::optional<float> v = in.ToFloat();
                // A number can be valid as a double and still too large for a float: 1e39 is
                // beyond the float maximum of about 3.4e38.
                if (!v) ctx.Fail(in.Describe() + " is out of range for float");
                return *v;
            } else {
                return in.ToDouble();
            }
        case DataKind::String: {
            const std::string_view text = in.AsString();
            // The match is exact, including case, so "nan" or "1.5" as text ends in the error
            // below.
            if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
            if (text == "Infinity") return std::numeric_limits<F>::infinity();
            if (text == "-Infinity") return -std::numeric_limits<F>::infinity();
            ctx.Fail("expected number, got string");
        }
        default: ctx.Fail(Expected("number", in));
        }
    }
};

class StringCodec final : public ValueType {
public:
    StringCodec() : ValueType(FieldKind::String, typeid(std::string)) { SetPlainRead(PlainRead::String); }

    void Write(const void* value, DataWriter& out, WriteContext& ctx) const override {
        // Writers check the text as UTF-8 as they copy it; the path is added here.
        try {
            out.String(*static_cast<const std::string*>(value));
        } catch (const SerialError& error) {
            // Raises the same message again through the context, which knows which field is being
            // written.
            ctx.Fail(error.what());
        }
    }
    void Check(const DataNode& in, ReadContext& ctx) const override {
        if (in.Kind() != DataKind::String) ctx.Fail(Expected("string", in));
    }
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override {
        Check(in, ctx);
        // assign copies the characters, so the field does not depend on the data tree afterwards.
        static_cast<std::string*>(value)->assign(in.AsString());
    }
    void Clone(const void* from, void* to, CloneContext&) const override {
        *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
    }
    bool CanBox() const noexcept override { return true; }
    Value ToValue(const void* value) const override { return Value(*static_cast<const std::string*>(value)); }
    void FromValue(const Value& boxed, void* value) const override {
        if (!BoxTraits<std::string>::Accepts(boxed)) {
            throw ArgumentError("value of the wrong kind for this field", "value");
        }
        *static_cast<std::string*>(value) = BoxTraits<std::string>::Unbox(boxed);
    }
};

} // namespace

std::unique_ptr<ValueType> MakeBoolCodec() {
    return std::make_unique<BoolCodec>();
}

// bytes must be 1, 2, 4 or 8. The width switches treat any other number as 8 and would touch
// memory beyond a smaller field.
std::unique_ptr<ValueType> MakeIntegerCodec(std::type_index type, unsigned bytes, bool isSigned) {
    return std::make_unique<IntegerCodec>(FieldKind::Integer, type, bytes, isSigned);
}

std::unique_ptr<ValueType> MakeEnumCodec(TypeRegistry& registry, std::type_index type, unsigned bytes,
                                         bool isSigned) {
    return std::make_unique<EnumCodec>(registry, type, bytes, isSigned);
}

// The two instantiations exist only in this source file, so the header picks one with a flag.
std::unique_ptr<ValueType> MakeFloatCodec(bool isDouble) {
    if (isDouble) return std::make_unique<FloatCodec<double>>();
    return std::make_unique<FloatCodec<float>>();
}

std::unique_ptr<ValueType> MakeStringCodec() {
    return std::make_unique<StringCodec>();
}

// ---------------------------------------------------------------------------------------------------------------
// RecordCodecBase

const TypeInfo& RecordCodecBase::Resolve(const SerialContext& ctx) const {
    // Acquire pairs with the release store below: a thread that sees the pointer also sees what
    // was written to the record before it was published. Threads that find null at the same time
    // may each do the lookup, with no lock needed.
    const TypeInfo* info = _resolved.load(std::memory_order_acquire);
    if (info == nullptr) {
        info = FindRecord(*_registry, CppType());
        // A failed lookup is not remembered, so the same codec works once the record has been
        // registered.
        if (info == nullptr) ctx.Fail("the record type " + ReadableTypeName(CppType()) + " is not registered");
        _resolved.store(info, std::memory_order_release);
    }
    return *info;
}

// Shares the cache with Resolve but has no context to fail through, so an unregistered record
// gives null and callers have to test for it.
const TypeInfo* RecordCodecBase::RecordType() const {
    const TypeInfo* info = _resolved.load(std::memory_order_acquire);
    if (info == nullptr) {
        info = FindRecord(*_registry, CppType());
        if (info != nullptr) _resolved.store(info, std::memory_order_release);
    }
    return info;
}

void RecordCodecBase::Write(const void* value, DataWriter& out, WriteContext& ctx) const {
    // Resolving comes first in all four operations, so an unregistered record fails before output
    // is written or the target is changed.
    WriteRecord(Resolve(ctx), value, out, ctx);
}

void RecordCodecBase::Check(const DataNode& in, ReadContext& ctx) const {
    CheckRecord(Resolve(ctx), in, ctx);
}

void RecordCodecBase::Read(void* value, const DataNode& in, ReadContext& ctx) const {
    ReadRecord(Resolve(ctx), value, in, ctx);
}

void RecordCodecBase::Clone(const void* from, void* to, CloneContext& ctx) const {
    CloneRecord(Resolve(ctx), from, to, ctx);
}

} // namespace engine::detail
