/*
 * Decides whether a pushed number meets a filter's condition and raises events from the result.
 * SetValue walks one list in order; InvokeOutput asks IsMatch, which rounds a copy and compares it
 * in double, and on a match emits a value made from the original input. Rounding for the
 * comparison therefore does not carry over into the output.
 */
#include "toolkit/scene/values/value_number_filters.h"

#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"

#include <cmath>

namespace Kestrov::Utilities {

using Filters = ValueNumberFilters;

template <class T>
T Filters::Process(NumberProcessor processor, T value) {
    switch (processor) {
    case NumberProcessor::Round:
        // By default nearbyint rounds halves to even, so 2.5 gives 2 and 3.5 gives 4; the mode set
        // in the floating-point environment governs it.
        return std::nearbyint(value);
    case NumberProcessor::Ceil:
        return std::ceil(value);
    case NumberProcessor::Floor:
        return std::floor(value);
    default:
        return value;
    }
}

// The template body lives in this source file, so other files can link only against these two
// instantiations; a new value type needs a line here.
template float Filters::Process<float>(NumberProcessor, float);
template double Filters::Process<double>(NumberProcessor, double);

void Filters::NumericFilter::Reflect(engine::TypeBuilder<NumericFilter>& type) {
    type.Field("_numberInProcessor", &NumericFilter::_numberInProcessor)
        .Attr(engine::Tooltip{"Preprocess value before comparision"})
        .Field("_operator", &NumericFilter::_operator)
        .Field("value", &NumericFilter::value)
        .Field("valueMin", &NumericFilter::valueMin)
        .Field("valueMax", &NumericFilter::valueMax)
        .Field("_numberOutProcessor", &NumericFilter::_numberOutProcessor)
        .Attr(engine::Tooltip{"Preprocess value before output"})
        .Field("_onMatched", &NumericFilter::_onMatched);
}

bool Filters::NumericFilter::IsMatch(double input) const {
    const double v = Process(_numberInProcessor, input);
    switch (_operator) {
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
    // Both bounds count as inside; if valueMin exceeds valueMax, nothing matches.
    case NumberOperator::RangeInclusiveMinInclusiveMax:
        return valueMin <= v && v <= valueMax;
    }
    // An operator number outside the enum matches nothing.
    return false;
}

void Filters::IntFilter::Reflect(engine::TypeBuilder<IntFilter>& type) {
    type.Base<NumericFilter>().Field("_outputValue", &IntFilter::_outputValue);
}

// Every int32 fits a double exactly, so the comparison loses nothing. On a match the value goes
// out before _onMatched is raised.
void Filters::IntFilter::InvokeOutput(std::int32_t input) {
    const bool matched = IsMatch(static_cast<double>(input));
    if (matched)
        _outputValue.Invoke(input);
    _onMatched.Invoke(matched);
}

void Filters::FloatFilter::Reflect(engine::TypeBuilder<FloatFilter>& type) {
    type.Base<NumericFilter>().Field("_outputValue", &FloatFilter::_outputValue);
}

// With Floor going in and Ceil going out, 2.3 is compared as 2 and sent on as 3.
void Filters::FloatFilter::InvokeOutput(float input) {
    const bool matched = IsMatch(static_cast<double>(input));
    if (matched)
        _outputValue.Invoke(Process(_numberOutProcessor, input));
    _onMatched.Invoke(matched);
}

void Filters::DoubleFilter::Reflect(engine::TypeBuilder<DoubleFilter>& type) {
    type.Base<NumericFilter>().Field("_outputValue", &DoubleFilter::_outputValue);
}

void Filters::DoubleFilter::InvokeOutput(double input) {
    const bool matched = IsMatch(input);
    if (matched)
        _outputValue.Invoke(Process(_numberOutProcessor, input));
    _onMatched.Invoke(matched);
}

// The casts pick one overload each, since &Filters::SetValue alone is ambiguous.
void Filters::Reflect(engine::TypeBuilder<Filters>& type) {
    type.Base<engine::Behaviour>()
        .Field("_integerFilters", &Filters::_integerFilters)
        .Field("_singleFilters", &Filters::_singleFilters)
        .Field("_doubleFilters", &Filters::_doubleFilters)
        .Method("SetValue", static_cast<void (Filters::*)(std::int32_t)>(&Filters::SetValue))
        .Method("SetValue", static_cast<void (Filters::*)(float)>(&Filters::SetValue))
        .Method("SetValue", static_cast<void (Filters::*)(double)>(&Filters::SetValue));
}

void Filters::SetValue(std::int32_t value) {
    for (std::size_t i = 0; i < _integerFilters.size(); ++i)
        _integerFilters[i].InvokeOutput(value);
}

void Filters::SetValue(float value) {
    for (std::size_t i = 0; i < _singleFilters.size(); ++i)
        _singleFilters[i].InvokeOutput(value);
}

void Filters::SetValue(double value) {
    for (std::size_t i = 0; i < _doubleFilters.size(); ++i)
        _doubleFilters[i].InvokeOutput(value);
}

} // namespace Kestrov::Utilities
