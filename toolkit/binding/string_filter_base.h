#pragma once
// StringFilterBase: searches its regular expression in a text (engine::Regex, the platform's default
// options). An empty pattern never matches. The pattern is parsed at each test, so an invalid one fails
// every test with the regular-expression service's ArgumentError; a missing text with a non-empty
// pattern is an ArgumentNullError("input").

#include "engine/reflect/fwd.h"
#include "toolkit/binding/value_filter_base.h"

#include <string>

namespace Kestrov::Utilities {

class StringFilterBase : public ValueFilterBase<std::string> {
public:
    StringFilterBase() = default;
    // The editor's setting, for filters built in code.
    explicit StringFilterBase(std::string pattern) : regExPattern(std::move(pattern)) {}

    static void Reflect(engine::TypeBuilder<StringFilterBase>& type);

    bool IsMatch(const std::string& text) const override;
    // The missing-text form (null when there is no text).
    bool IsMatch(const std::string* text) const;

private:
    std::string regExPattern;
};

} // namespace Kestrov::Utilities
