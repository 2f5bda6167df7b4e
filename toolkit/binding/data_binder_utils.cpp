/*
 * Forwards data operations to the DataBinder that DataBinder::GetDataBinder returns for a target
 * object, looking it up on each call and keeping no state.
 */
#include "toolkit/binding/data_binder_utils.h"

namespace Kestrov::Utilities {

engine::Ref<DataBinder> DataBinderUtils::GetDataBinderFrom(const engine::Ref<engine::Object>& target) {
    return DataBinder::GetDataBinder(target);
}

void DataBinderUtils::SetBinderData(const engine::Ref<engine::Object>& target, std::int32_t key,
                                    const engine::Value& value, bool tryInterpret) {
    // The Ref is declared in the condition, so the liveness test and the call use one lookup
    // result.
    if (const engine::Ref<DataBinder> binder = GetDataBinderFrom(target); binder.IsAlive()) {
        binder->SetData(key, value, tryInterpret);
    }
}

void DataBinderUtils::SetAllBinderDataFrom(const engine::Ref<engine::Object>& target, const engine::TypeInfo& type) {
    if (const engine::Ref<DataBinder> binder = GetDataBinderFrom(target); binder.IsAlive()) {
        binder->SetAllDataFrom(type);
    }
}

} // namespace Kestrov::Utilities
