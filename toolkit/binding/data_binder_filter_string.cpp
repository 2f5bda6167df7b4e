/*
 * Turns one set into at most one pattern event: SetData finds an entry by key hash, then tries its
 * patterns in list order. OnValidateEvent remakes the hashes that this lookup compares, and the
 * Reflect functions register the lists and events as named fields.
 */
#include "toolkit/binding/data_binder_filter_string.h"

#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities {

void DataBinderFilterString::EventStringFilter::Reflect(engine::TypeBuilder<EventStringFilter>& type) {
    type.Base<StringFilterBase>().Field("onMatch", &EventStringFilter::onMatch);
}

void DataBinderFilterString::StringFilter::Reflect(engine::TypeBuilder<StringFilter>& type) {
    type.Base<DataFilterBase>().Field("listFilter", &StringFilter::listFilter);
}

void DataBinderFilterString::Reflect(engine::TypeBuilder<DataBinderFilterString>& type) {
    type.Base<DataBinderFilterBase>().Field("listData", &DataBinderFilterString::listData);
}

void DataBinderFilterString::SetData(std::int32_t key, const engine::Value& value) {
    const std::string* text = value.TryGet<std::string>();
    if (text == nullptr)
        return;
    for (StringFilter& entry : listData) {
        if (!entry.IsMatchBindingHash(key))
            continue;
        for (EventStringFilter& pattern : entry.listFilter) {
            if (pattern.IsMatch(*text)) {
                pattern.onMatch.Invoke(*text);
                return;
            }
        }
        // Ends the search even when no pattern matched, so a later entry with the same key is
        // never tried.
        return;
    }
}

void DataBinderFilterString::OnValidateEvent() {
    for (StringFilter& entry : listData)
        entry.bindingName.GenerateHash();
}

} // namespace Kestrov::Utilities
