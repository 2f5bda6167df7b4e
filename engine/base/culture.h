#pragma once
// Cultures for formatting and parsing, in the managed runtime's sense: the invariant culture and a
// device culture. The device culture is taken once from the environment (LC_ALL, LC_NUMERIC, LANG)
// and may be replaced by tests.
//
// - The invariant culture ("") is fixed in code. Every other culture comes from the Unicode CLDR data of
//   ICU, read once per culture and kept for the run: number symbols, group sizes, the percent, currency and
//   negative layouts, the currency symbol and its digits, month and day names (stand-alone forms; the format
//   forms as genitive month names), AM/PM and the short and long date and time patterns, Gregorian always.
//   The formatter's own rounding and pattern rules apply to that data. Digits are always ASCII; percent and
//   currency layouts put a plain space where CLDR has a no-break one, as the runtime's layouts do.
// - Names: "de-DE", "de_DE", "DE-de", "sr-Latn-RS"; a bare language ("de") takes its likely region ("de-DE").
//   A name ICU has no data for (an unknown language, or a region the language is not recorded for, such as
//   "en-ZZ") gives the invariant culture and one warning per name.
// - Current(), Get() and FromLocaleName() are safe to call from any thread and hand out references that stay
//   valid for the whole run; SetCurrentForTesting keeps a copy of a culture made elsewhere alive until the
//   process ends.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NumberFormatInfo {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::vector<int> groupSizes = {3};
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    // Patterns as the managed runtime numbers them (percent: 0 "n %", 1 "n%"; negative percent: 0 "-n %", 1 "-n%").
    int percentPositivePattern = 1;
    int percentNegativePattern = 1;
    std::string currencySymbol = "\xC2\xA4"; // ¤
    int currencyPositivePattern = 0;
    int currencyNegativePattern = 0;
    // Default digits after the point for "N", "P" and "C" without a precision.
    int numberDecimalDigits = 2;
    int percentDecimalDigits = 2;
    int currencyDecimalDigits = 2;
    // "N" of a negative number: 0 "(n)", 1 "-n", 2 "- n", 3 "n-", 4 "n -".
    int numberNegativePattern = 1;
    std::string perMilleSymbol = "\xE2\x80\xB0"; // U+2030
};

struct DateTimeFormatInfo {
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> abbreviatedMonthNames;
    // The forms a month takes next to a day number ("d MMMM"), where the language inflects it (Polish
    // "stycznia" against "styczeń"); empty entries fall back to the names above.
    std::array<std::string, 12> monthGenitiveNames;
    std::array<std::string, 12> abbreviatedMonthGenitiveNames;
    std::array<std::string, 7> dayNames; // Sunday first
    std::array<std::string, 7> abbreviatedDayNames;
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
};

class Culture {
public:
    Culture(std::string name, NumberFormatInfo number, DateTimeFormatInfo dateTime);

    const std::string& Name() const noexcept { return _name; }
    const NumberFormatInfo& Number() const noexcept { return _number; }
    const DateTimeFormatInfo& DateTime() const noexcept { return _dateTime; }

    static const Culture& Invariant();
    // The device's culture: from the environment on first use, or what SetCurrentForTesting installed.
    static const Culture& Current();
    // Cultures by name ("en-US", "da-DK", "hi-IN", ...); "" and unknown names give the invariant culture.
    static const Culture& Get(std::string_view name);
    // Maps a POSIX locale name ("da_DK.UTF-8", "fr_FR@euro", "de") to its culture; "C", "POSIX", empty and
    // unknown names give the invariant culture. Current() applies it to LC_ALL, LC_NUMERIC, then LANG.
    static const Culture& FromLocaleName(std::string_view localeName);
    // The culture's simple upper-case mapping of one code point (Unicode's, with 'i' to U+0130 in Turkish
    // and Azeri); a code point without one maps to itself.
    char32_t ToUpper(char32_t c) const;
    // Replaces the device culture until ResetCurrent(); tests fix the culture this way.
    static void SetCurrentForTesting(const Culture& culture);
    static void ResetCurrent();

private:
    std::string _name;
    NumberFormatInfo _number;
    DateTimeFormatInfo _dateTime;
};

} // namespace engine
