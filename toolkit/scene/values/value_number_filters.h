/*
 * Holds three independent lists of filters, and the static type of the argument to SetValue picks
 * the list: 5 reaches the integer filters, 5.0f the float ones and 5.0 the double ones. The kinds
 * share their condition through NumericFilter and differ in the event that carries the value. A
 * filter keeps settings but no past values, so pushing the same number twice raises its events
 * twice.
 */
#pragma once
// Lists of integer, float and double filters: a value pushed in is tested by every filter of its kind;
// each filter reports whether it matched and, on a match, passes the value on (optionally rounded).
//
// Rounding: Round is half to even, Ceil up, Floor down, None leaves the value.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/events/typed_events.h"

#include <cstdint>
#include <vector>

namespace Kestrov::Utilities {

class ValueNumberFilters : public engine::Behaviour {
public:
    // The numbers are explicit, so names can be reordered without changing their values. A new
    // operator also needs a case in IsMatch, or it matches nothing; a new processor without a case
    // in Process leaves the value alone.
    ENGINE_NESTED_ENUM(NumberProcessor, None = 0, Round = 1, Ceil = 2, Floor = 3)
    ENGINE_NESTED_ENUM(NumberOperator, Equal = 0, NotEqual = 1, Greater = 2, GreaterOrEqual = 3, Less = 4,
                       LessOrEqual = 5, RangeInclusiveMinInclusiveMax = 6)

    // In the value's own precision (float or double).
    template <class T>
    static T Process(NumberProcessor processor, T value);

    // Each kind derived from this declares its own InvokeOutput with its own argument type and
    // calls IsMatch from here.
    class NumericFilter {
    public:
        static void Reflect(engine::TypeBuilder<NumericFilter>& type);
        bool IsMatch(double value) const;
        NumberOperator Operator() const noexcept { return _operator; }
        void SetOperator(NumberOperator op) noexcept { _operator = op; }
        BoolEventsGroup& OnMatched() noexcept { return _onMatched; }

        NumberProcessor _numberInProcessor = NumberProcessor::None;
        NumberOperator _operator = NumberOperator::Equal;
        // Operand of the six single-value operators; the range operator ignores it.
        double value = 0.0;
        // Read by the range operator alone, together with valueMax.
        double valueMin = 0.0;
        double valueMax = 0.0;
        // Applied by the float and double filters to the outgoing value; integers are sent as they
        // are.
        NumberProcessor _numberOutProcessor = NumberProcessor::None;
        // Raised for every tested value, with false as well as true.
        BoolEventsGroup _onMatched;

    protected:
        NumberProcessor NumberInProcessor() const noexcept { return _numberInProcessor; }
        void SetNumberInProcessor(NumberProcessor processor) noexcept { _numberInProcessor = processor; }
        NumberProcessor NumberOutProcessor() const noexcept { return _numberOutProcessor; }
        void SetNumberOutProcessor(NumberProcessor processor) noexcept { _numberOutProcessor = processor; }
    };

    class IntFilter : public NumericFilter {
    public:
        static void Reflect(engine::TypeBuilder<IntFilter>& type);
        void InvokeOutput(std::int32_t input);
        IntEvent& OutputValue() noexcept { return _outputValue; }
        IntEvent _outputValue;
    };

    class FloatFilter : public NumericFilter {
    public:
        static void Reflect(engine::TypeBuilder<FloatFilter>& type);
        void InvokeOutput(float input);
        FloatEvent& OutputValue() noexcept { return _outputValue; }
        FloatEvent _outputValue;
    };

    class DoubleFilter : public NumericFilter {
    public:
        static void Reflect(engine::TypeBuilder<DoubleFilter>& type);
        void InvokeOutput(double input);
        DoubleEvent& OutputValue() noexcept { return _outputValue; }
        DoubleEvent _outputValue;
    };

    static void Reflect(engine::TypeBuilder<ValueNumberFilters>& type);

    void SetValue(std::int32_t value);
    void SetValue(float value);
    void SetValue(double value);

    // Returns the live list, so callers can add or edit filters in place.
    std::vector<IntFilter>& ListIntFilterEvent() noexcept { return _integerFilters; }
    std::vector<FloatFilter>& ListFloatFilterEvent() noexcept { return _singleFilters; }
    std::vector<DoubleFilter>& ListDoubleFilterEvent() noexcept { return _doubleFilters; }

private:
    std::vector<IntFilter> _integerFilters;
    std::vector<FloatFilter> _singleFilters;
    std::vector<DoubleFilter> _doubleFilters;
};

} // namespace Kestrov::Utilities
