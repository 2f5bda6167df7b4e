#pragma once
// Text to numbers in a culture, as the managed runtime's Parse and TryParse with their default styles.
//
// Integers: optional leading and trailing white space (tab, line feed, vertical tab, form feed, carriage
//   return, space), an optional culture sign, then ASCII digits only.
// Floating point: the same, plus the culture's decimal separator, the culture's group separators anywhere in
//   the integer part after its first digit ("1.234,5" in de-DE; "1,,2" is 12, as the runtime allows), and an
//   exponent "e"/"E" with an optional sign and at least one digit. ".5" and "5." are accepted. The culture's
//   NaN and infinity symbols match without regard to ASCII case, with or without a sign. Where the group
//   separator is a no-break space (U+00A0 or U+202F), a plain space and either no-break space group too.
// Values are exact: the text is rewritten to plain ASCII and read by std::from_chars, never through the C
// locale; a float is read directly as a float (one rounding). A magnitude beyond the type is an overflow; one
// too small to represent reads as zero.
// Try* return false on any failure and set `out` to 0; Parse* throw FormatError for bad text and OverflowError
// for a value out of range.

#include "engine/base/culture.h"

#include <cstdint>
#include <string_view>

namespace engine {

bool TryParseDouble(std::string_view text, const Culture& culture, double& out);
bool TryParseFloat(std::string_view text, const Culture& culture, float& out);
bool TryParseInt32(std::string_view text, const Culture& culture, std::int32_t& out);
bool TryParseInt64(std::string_view text, const Culture& culture, std::int64_t& out);

double ParseDouble(std::string_view text, const Culture& culture = Culture::Current());
float ParseFloat(std::string_view text, const Culture& culture = Culture::Current());
std::int32_t ParseInt32(std::string_view text, const Culture& culture = Culture::Current());
std::int64_t ParseInt64(std::string_view text, const Culture& culture = Culture::Current());

} // namespace engine
