#pragma once
// Numbers to text with the managed runtime's format strings and a culture. FormatNumber stands in for the
// runtime's number.ToString(format, provider); there are no separate ToString helpers.
//
// Standard formats are a letter with up to two digits of precision; anything else is a custom format.
//   C[n] currency, D[n] (integers), E[n] (default 6, exponent "E+ddd"), F[n], N[n] and P[n] (default: the
//   culture's decimal digits, 2), G[n], R, X[n]/x[n] (integers; negative values in two's complement of the
//   type's width). An unknown letter, or D/X for a float, throws FormatError.
// Digits: a double is first reduced to 15 significant digits (a float to 7), correctly rounded from its binary
//   value with exact ties away from zero, and that digit string is then rounded half away from zero to the
//   format's precision (so 1.005 -> 1.00500000000000 -> "F2" gives "1.01"). G with a precision above 15 (E above
//   14) takes 17 digits instead; for floats above 7 (E above 6) 9 digits.
// G: the shortest of fixed and scientific with the precision's significant digits, trailing zeros trimmed;
//   scientific when the decimal exponent is >= the precision or < -4 (1e15 -> "1E+15", 1e-5 -> "1E-05"), with
//   "E+dd" at least two exponent digits. Integers without a precision print all their digits.
// R: the shortest digits that read back to the same double (or float), laid out as G with precision 15 (7).
// Custom: 0 # . , % U+2030 E0 E+0 E-0 e0 '..' ".." \c and up to three ';' sections (positive; negative;
//   zero). An empty second section means the first, with a minus sign. A value that rounds to zero in its
//   section is written with the zero section when there is one, else the first.
// Zero is never signed: -0.0, and any negative value that rounds to zero in the chosen format, prints
//   without a minus sign ("0", "0.00"), as the older runtime does.
// NaN and the infinities print the culture's symbols whatever the format.
// R of an integer is D.
// Short and signed char promote to int and unsigned short to unsigned int, except that "X" of an int16_t
// stays 16 bits wide.

#include "engine/base/culture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

std::string FormatNumber(double value, std::string_view format = {}, const Culture& culture = Culture::Current());
std::string FormatNumber(float value, std::string_view format = {}, const Culture& culture = Culture::Current());
std::string FormatNumber(std::int32_t value, std::string_view format = {}, const Culture& culture = Culture::Current());
std::string FormatNumber(std::int64_t value, std::string_view format = {}, const Culture& culture = Culture::Current());
std::string FormatNumber(std::uint32_t value, std::string_view format = {},
                         const Culture& culture = Culture::Current());
std::string FormatNumber(std::uint64_t value, std::string_view format = {},
                         const Culture& culture = Culture::Current());
std::string FormatNumber(std::int16_t value, std::string_view format = {}, const Culture& culture = Culture::Current());

// Append forms, for the composite formatter and other callers that build a text piece by piece. Narrower
// integers pass as int64_t with `bits` (8, 16 or 32): the width "X" uses for a negative value.
void AppendNumber(std::string& out, double value, std::string_view format, const Culture& culture);
void AppendNumber(std::string& out, float value, std::string_view format, const Culture& culture);
void AppendNumber(std::string& out, std::int64_t value, std::string_view format, const Culture& culture, int bits = 64);
void AppendNumber(std::string& out, std::uint64_t value, std::string_view format, const Culture& culture);

// The numbered layouts of "P", "C" and "N" that NumberFormatInfo's pattern fields index: 'n' the number,
// '$' the currency symbol, '%' the percent symbol, '-' the negative sign ("n %", "-$n", "(n)", ...).
enum class NumberLayout { PercentPositive, PercentNegative, CurrencyPositive, CurrencyNegative, NumberNegative };
// The index of `layout` among the layouts of that kind, or -1.
int FindNumberLayout(NumberLayout kind, std::string_view layout) noexcept;

} // namespace engine
