#pragma once
// DataBinderFilterNumeric: tests the numbers set on its binder under chosen keys. Only the first entry
// with the key reacts; each of its conditions raises its typed match event (with the number in its
// own kind) when it matches, then its boolean group with the outcome. Only 32-bit and 64-bit signed
// integers, floats and doubles are tested.

#include "engine/reflect/fwd.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/events/typed_events.h"
#include "toolkit/binding/data_binder_filter_base.h"
#include "toolkit/binding/numeric_filter_base.h"

#include <vector>

namespace Kestrov::Utilities {

class DataBinderFilterNumeric : public DataBinderFilterBase {
public:
    class EventCollection {
    public:
        static void Reflect(engine::TypeBuilder<EventCollection>& type);
        IntEvent onMatchInt;
        LongEvent onMatchLong;
        FloatEvent onMatchingFloat;
        DoubleEvent onMatchingDouble;
    };

    class EventNumericFilter : public NumericFilterBase {
    public:
        using NumericFilterBase::NumericFilterBase;
        static void Reflect(engine::TypeBuilder<EventNumericFilter>& type);

        BoolEventsGroup& OnMatched() noexcept { return onMatched; }
        IntEvent& onMatchInt() noexcept { return eventCollection.onMatchInt; }
        LongEvent& onMatchLong() noexcept { return eventCollection.onMatchLong; }
        FloatEvent& onMatchingFloat() noexcept { return eventCollection.onMatchingFloat; }
        DoubleEvent& onMatchingDouble() noexcept { return eventCollection.onMatchingDouble; }

    private:
        BoolEventsGroup onMatched;
        EventCollection eventCollection;
    };

    class NumericFilter : public DataFilterBase {
    public:
        using DataFilterBase::DataFilterBase;
        NumericFilter(const NumericFilter&) = default;
        NumericFilter(NumericFilter&&) noexcept = default;
        NumericFilter& operator=(const NumericFilter&) = default;
        NumericFilter& operator=(NumericFilter&&) noexcept = default;
        static void Reflect(engine::TypeBuilder<NumericFilter>& type);
        std::vector<EventNumericFilter> filters;
    };

    static void Reflect(engine::TypeBuilder<DataBinderFilterNumeric>& type);

    // The entries as the editor lists them.
    std::vector<NumericFilter>& ListData() noexcept { return listData; }

    using DataBinderFilterBase::SetData;
    void SetData(std::int32_t key, const engine::Value& value) override;

protected:
    void OnValidateEvent() override;

private:
    std::vector<NumericFilter> listData;
};

} // namespace Kestrov::Utilities
