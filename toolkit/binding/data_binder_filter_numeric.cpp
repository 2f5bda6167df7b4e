/*
 * Widens an incoming number to double, runs it through the conditions of the first entry whose
 * hash equals the key, and raises events with the outcome. Testing in one type lets a single
 * comparison serve four kinds, and the saved kind then picks the event and the cast back. Entries
 * are matched by stored hash, which validation recomputes from the key.
 */
#include "toolkit/binding/data_binder_filter_numeric.h"

#include "engine/base/numeric.h"
#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities {

void DataBinderFilterNumeric::EventCollection::Reflect(engine::TypeBuilder<EventCollection>& type) {
    type.Field("onMatchInt", &EventCollection::onMatchInt)
        .Field("onMatchLong", &EventCollection::onMatchLong)
        .Field("onMatchingFloat", &EventCollection::onMatchingFloat)
        .Field("onMatchingDouble", &EventCollection::onMatchingDouble);
}

void DataBinderFilterNumeric::EventNumericFilter::Reflect(engine::TypeBuilder<EventNumericFilter>& type) {
    type.Base<NumericFilterBase>()
        .Field("onMatched", &EventNumericFilter::onMatched)
        .Field("eventCollection", &EventNumericFilter::eventCollection);
}

void DataBinderFilterNumeric::NumericFilter::Reflect(engine::TypeBuilder<NumericFilter>& type) {
    type.Base<DataFilterBase>().Field("filters", &NumericFilter::filters);
}

void DataBinderFilterNumeric::Reflect(engine::TypeBuilder<DataBinderFilterNumeric>& type) {
    type.Base<DataBinderFilterBase>().Field("listData", &DataBinderFilterNumeric::listData);
}

void DataBinderFilterNumeric::SetData(std::int32_t key, const engine::Value& value) {
    const engine::ValueKind kind = value.Kind();
    double d = 0;
    switch (kind) {
    case engine::ValueKind::Int32:
        d = value.Get<std::int32_t>();
        break;
    case engine::ValueKind::Int64:
        // Above 2 to the power 53 not every integer fits a double: 9007199254740993 becomes
        // 9007199254740992, and both the test and the event see the rounded number.
        d = static_cast<double>(value.Get<std::int64_t>());
        break;
    case engine::ValueKind::Float:
        d = value.Get<float>();
        break;
    case engine::ValueKind::Double:
        d = value.Get<double>();
        break;
    // Other kinds leave before any event, even the outcome group.
    default:
        return;
    }
    for (NumericFilter& entry : listData) {
        if (!entry.IsMatchBindingHash(key))
            continue;
        for (EventNumericFilter& condition : entry.filters) {
            const bool matched = condition.IsMatch(d);
            if (matched) {
                switch (kind) {
                case engine::ValueKind::Int32:
                    condition.onMatchInt().Invoke(static_cast<std::int32_t>(d));
                    break;
                case engine::ValueKind::Int64:
                    // The largest int64 rounds up to 2 to the power 63, one past the range, where
                    // a plain cast would be undefined; saturating gives 9223372036854775807 back.
                    condition.onMatchLong().Invoke(engine::SaturatingCast<std::int64_t>(d));
                    break;
                case engine::ValueKind::Float:
                    condition.onMatchingFloat().Invoke(static_cast<float>(d));
                    break;
                // Only Double gets here: the other three have cases, and the first switch turned
                // away the rest.
                default:
                    condition.onMatchingDouble().Invoke(d);
                    break;
                }
            }
            // Raised for a failed condition too, with false.
            condition.OnMatched().Invoke(matched);
        }
        return;
    }
}

void DataBinderFilterNumeric::OnValidateEvent() {
    for (NumericFilter& entry : listData)
        entry.bindingName.GenerateHash();
}

} // namespace Kestrov::Utilities
