#pragma once
// Cultures for formatting and parsing, in the managed runtime's sense: the invariant culture and a
// device culture. The device culture is taken once from the environment (LC_ALL, LC_NUMERIC, LANG)
// and may be replaced by tests; the set of known cultures is small and built in, since the formatter
// must give the same text on every machine regardless of installed C locales.
//
// Built-in: invariant (""), en-US, en-GB, de-DE, fr-FR, es-ES, it-IT, pt-BR, ru-RU, ja-JP, tr-TR. Number data
// follow the current runtime's CLDR-based tables (fr-FR groups with U+202F, ru-RU with U+00A0), except that
// every culture uses "NaN", "Infinity" and "-Infinity" and the percent patterns put a plain space. Month and
// day names exist for the invariant culture, English and German; the other cultures reuse the English names
// (their date patterns are their own). Current() is safe to call from any thread; SetCurrentForTesting keeps
// a copy of a culture that is not built in, alive until the process ends, so earlier references stay valid.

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
    // Built-in cultures by name ("en-US", "de-DE", "fr-FR", ...); unknown names give the invariant culture.
    static const Culture& Get(std::string_view name);
    // Maps a POSIX locale name ("de_DE.UTF-8", "fr_FR@euro", "de") to a built-in culture; "C", "POSIX", empty
    // and unknown names give the invariant culture. Current() applies it to LC_ALL, LC_NUMERIC, then LANG.
    static const Culture& FromLocaleName(std::string_view localeName);
    // Replaces the device culture until ResetCurrent(); tests fix the culture this way.
    static void SetCurrentForTesting(const Culture& culture);
    static void ResetCurrent();

private:
    std::string _name;
    NumberFormatInfo _number;
    DateTimeFormatInfo _dateTime;
};

} // namespace engine
