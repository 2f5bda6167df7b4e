#pragma once
// NumericFilterBase: compares a double with its stored operands, exactly (IEEE 754, no tolerance). The
// range is used as stored (a reversed range matches nothing); a NaN on either side matches only
// NotEqual; an operator outside the enumeration (hand-edited scene data) matches nothing.

#include "engine/reflect/fwd.h"
#include "toolkit/binding/number_operator.h"
#include "toolkit/binding/value_filter_base.h"

namespace Kestrov::Utilities {

class NumericFilterBase : public ValueFilterBase<double> {
public:
    NumericFilterBase() = default;
    // The editor's settings, for filters built in code.
    explicit NumericFilterBase(NumberOperator op, double operand = 0, double min = 0, double max = 0) noexcept
        : numberOperator(op), value(operand), valueMin(min), valueMax(max) {}

    static void Reflect(engine::TypeBuilder<NumericFilterBase>& type);

    bool IsMatch(const double& v) const override;

private:
    NumberOperator numberOperator = NumberOperator::Equal;
    double value = 0;
    double valueMin = 0;
    double valueMax = 0;
};

} // namespace Kestrov::Utilities
