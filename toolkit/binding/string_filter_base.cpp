/*
 * Searches a text for the reflected pattern; the pointer overload settles the null case, then
 * hands over to the reference overload.
 */
#include "toolkit/binding/string_filter_base.h"

#include "engine/base/error.h"
#include "engine/base/regex.h"
#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities {

void StringFilterBase::Reflect(engine::TypeBuilder<StringFilterBase>& type) {
    type.Field("regExPattern", &StringFilterBase::regExPattern);
}

bool StringFilterBase::IsMatch(const std::string& text) const {
    if (regExPattern.empty())
        return false;
    return engine::Regex::IsMatch(text, regExPattern);
}

bool StringFilterBase::IsMatch(const std::string* text) const {
    // Checked before the null test, so a null text with no pattern gives false instead of
    // throwing.
    if (regExPattern.empty())
        return false;
    if (text == nullptr)
        throw engine::ArgumentNullError("input");
    return IsMatch(*text);
}

} // namespace Kestrov::Utilities
