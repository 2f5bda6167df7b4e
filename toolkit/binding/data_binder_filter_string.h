#pragma once
// DataBinderFilterString: tests the texts set on its binder under chosen keys against regular
// expressions. Only the first entry with the key reacts; its first matching pattern raises its event
// with the text. A pattern that is not a valid expression fails the set that reaches it.

#include "engine/reflect/fwd.h"
#include "foundation/events/typed_events.h"
#include "toolkit/binding/data_binder_filter_base.h"
#include "toolkit/binding/string_filter_base.h"

#include <vector>

namespace Kestrov::Utilities {

class DataBinderFilterString : public DataBinderFilterBase {
public:
    class EventStringFilter : public StringFilterBase {
    public:
        using StringFilterBase::StringFilterBase;
        static void Reflect(engine::TypeBuilder<EventStringFilter>& type);
        StringEvent onMatch;
    };

    class StringFilter : public DataFilterBase {
    public:
        using DataFilterBase::DataFilterBase;
        StringFilter(const StringFilter&) = default;
        StringFilter(StringFilter&&) noexcept = default;
        StringFilter& operator=(const StringFilter&) = default;
        StringFilter& operator=(StringFilter&&) noexcept = default;
        static void Reflect(engine::TypeBuilder<StringFilter>& type);
        std::vector<EventStringFilter> listFilter;
    };

    static void Reflect(engine::TypeBuilder<DataBinderFilterString>& type);

    std::vector<StringFilter>& ListData() noexcept { return listData; }

    using DataBinderFilterBase::SetData;
    void SetData(std::int32_t key, const engine::Value& value) override;

protected:
    void OnValidateEvent() override;

private:
    std::vector<StringFilter> listData;
};

} // namespace Kestrov::Utilities
