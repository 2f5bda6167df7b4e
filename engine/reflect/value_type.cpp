/*
 * Supplies what a codec inherits when it overrides nothing: no range, element, record, enum or
 * boxed form. The queries answer false or null, while the operations that depend on them report an
 * error.
 */
#include "engine/reflect/value_type.h"

#include "engine/base/error.h"
#include "engine/base/value.h"
#include "engine/reflect/serial_context.h"

namespace engine {

ValueType::~ValueType() = default;

bool ValueType::SupportsRange() const noexcept {
    return false;
}

void ValueType::CheckRange(const DataNode&, const Range&, ReadContext& ctx) const {
    ctx.Fail("a Range applies only to numbers");
}

const ValueType* ValueType::ElementType() const noexcept {
    return nullptr;
}

const TypeInfo* ValueType::RecordType() const {
    return nullptr;
}

const EnumInfo* ValueType::EnumType() const {
    return nullptr;
}

bool ValueType::CanBox() const noexcept {
    return false;
}

// Throws to match CanBox returning false, so a codec that gains a boxed form overrides both
// together.
Value ValueType::ToValue(const void*) const {
    throw NotSupportedError("This field type has no boxed form.");
}

void ValueType::FromValue(const Value&, void*) const {
    throw NotSupportedError("This field type has no boxed form.");
}

} // namespace engine
