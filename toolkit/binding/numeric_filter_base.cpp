/*
 * Registers the filter's stored operands for reflection and decides whether a double passes the
 * chosen comparison. The range operator reads valueMin and valueMax; every other operator reads
 * value.
 */
#include "toolkit/binding/numeric_filter_base.h"

#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities {

void NumericFilterBase::Reflect(engine::TypeBuilder<NumericFilterBase>& type) {
    type.Field("numberOperator", &NumericFilterBase::numberOperator)
        .Field("value", &NumericFilterBase::value)
        .Field("valueMin", &NumericFilterBase::valueMin)
        .Field("valueMax", &NumericFilterBase::valueMax);
}

bool NumericFilterBase::IsMatch(const double& v) const {
    switch (numberOperator) {
    case NumberOperator::Equal:
        return v == value;
    case NumberOperator::NotEqual:
        return !(v == value);
    case NumberOperator::Greater:
        return v > value;
    case NumberOperator::GreaterOrEqual:
        return v >= value;
    case NumberOperator::Less:
        return v < value;
    case NumberOperator::LessOrEqual:
        return v <= value;
    case NumberOperator::RangeInclusiveMinInclusiveMax:
        // Both ends count: with valueMin 1 and valueMax 5, 1 and 5 match but 5.1 does not.
        return valueMin <= v && v <= valueMax;
    }
    return false;
}

} // namespace Kestrov::Utilities
