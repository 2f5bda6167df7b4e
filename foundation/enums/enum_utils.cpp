/*
 * Copies the values of a registered enumeration into 64-bit integers and sorts them, for
 * GetValues<T>() to cast back to T.
 */
#include "foundation/enums/enum_utils.h"

#include "engine/base/error.h"
#include "engine/reflect/enum_info.h"

#include <algorithm>

namespace Kestrov::CoreExtension::EnumUtils::detail {

std::vector<std::int64_t> SortedValues(const TypeDescriptor& type) {
    // GetValues<T>() gets here before its own enum test, so GetValues<int>() throws instead of
    // returning an empty list.
    if (!type.IsEnum())
        throw engine::ArgumentError("Type provided must be an Enum.", "enumType");
    const engine::EnumInfo* info = type.Enum();
    if (info == nullptr)
        throw engine::ArgumentError("The enumeration '" + type.CppName() + "' is not registered.", "enumType");
    std::vector<std::int64_t> values;
    values.reserve(info->Entries().size());
    for (const engine::EnumInfo::Entry& entry : info->Entries())
        values.push_back(entry.value);
    // Compared unsigned, -1 is the largest value, so 3, -1, 0 becomes 0, 3, -1.
    std::stable_sort(values.begin(), values.end(), [](std::int64_t a, std::int64_t b) {
        return static_cast<std::uint64_t>(a) < static_cast<std::uint64_t>(b);
    });
    return values;
}

} // namespace Kestrov::CoreExtension::EnumUtils::detail
