#include "engine/base/culture.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace engine {

namespace {

constexpr const char* kNbsp = "\xC2\xA0";           // U+00A0
constexpr const char* kNarrowNbsp = "\xE2\x80\xAF"; // U+202F
constexpr const char* kEuro = "\xE2\x82\xAC";

DateTimeFormatInfo EnglishDates() {
    DateTimeFormatInfo d;
    d.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    d.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    d.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    d.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return d;
}

DateTimeFormatInfo GermanDates() {
    DateTimeFormatInfo d;
    d.monthNames = {"Januar", "Februar", "M\xC3\xA4rz", "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September",   "Oktober", "November", "Dezember"};
    d.abbreviatedMonthNames = {"Jan", "Feb", "M\xC3\xA4r", "Apr", "Mai", "Jun",
                               "Jul", "Aug", "Sep",        "Okt", "Nov", "Dez"};
    d.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    d.abbreviatedDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    d.amDesignator = "";
    d.pmDesignator = "";
    return d;
}

struct DatePatterns {
    const char* dateSeparator;
    const char* shortDate;
    const char* longDate;
    const char* shortTime;
    const char* longTime;
};

DateTimeFormatInfo WithPatterns(DateTimeFormatInfo d, const DatePatterns& p) {
    d.dateSeparator = std::string(p.dateSeparator);
    d.shortDatePattern = std::string(p.shortDate);
    d.longDatePattern = std::string(p.longDate);
    d.shortTimePattern = std::string(p.shortTime);
    d.longTimePattern = std::string(p.longTime);
    return d;
}

// Decimal comma cultures share everything but the group separator, percent and currency layout.
// Strings arrive by value and are moved in: assigning a const char* trips a false -Wrestrict in GCC 12.
NumberFormatInfo CommaDecimal(std::string group, int percentPattern, std::string currency, int currencyPositive,
                              int currencyNegative) {
    NumberFormatInfo n;
    n.decimalSeparator = std::string(",");
    n.groupSeparator = std::move(group);
    n.percentPositivePattern = percentPattern;
    n.percentNegativePattern = percentPattern;
    n.currencySymbol = std::move(currency);
    n.currencyPositivePattern = currencyPositive;
    n.currencyNegativePattern = currencyNegative;
    return n;
}

NumberFormatInfo PointDecimal(int percentPattern, std::string currency, int currencyPositive, int currencyNegative) {
    NumberFormatInfo n;
    n.percentPositivePattern = percentPattern;
    n.percentNegativePattern = percentPattern;
    n.currencySymbol = std::move(currency);
    n.currencyPositivePattern = currencyPositive;
    n.currencyNegativePattern = currencyNegative;
    return n;
}

std::deque<Culture> BuildTable() {
    std::deque<Culture> t;
    NumberFormatInfo invariantNumber;
    invariantNumber.percentPositivePattern = 0; // "n %"
    invariantNumber.percentNegativePattern = 0; // "-n %"
    t.emplace_back("", invariantNumber, EnglishDates());

    t.emplace_back("en-US", PointDecimal(1, "$", 0, 1),
                   WithPatterns(EnglishDates(), {"/", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm tt", "h:mm:ss tt"}));
    t.emplace_back("en-GB", PointDecimal(1, "\xC2\xA3", 0, 1),
                   WithPatterns(EnglishDates(), {"/", "dd/MM/yyyy", "dd MMMM yyyy", "HH:mm", "HH:mm:ss"}));
    t.emplace_back("de-DE", CommaDecimal(".", 0, kEuro, 3, 8),
                   WithPatterns(GermanDates(), {".", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm", "HH:mm:ss"}));
    t.emplace_back("fr-FR", CommaDecimal(kNarrowNbsp, 0, kEuro, 3, 8),
                   WithPatterns(EnglishDates(), {"/", "dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm", "HH:mm:ss"}));
    t.emplace_back("es-ES", CommaDecimal(".", 0, kEuro, 3, 8),
                   WithPatterns(EnglishDates(), {"/", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "H:mm", "H:mm:ss"}));
    t.emplace_back("it-IT", CommaDecimal(".", 1, kEuro, 3, 8),
                   WithPatterns(EnglishDates(), {"/", "dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm", "HH:mm:ss"}));
    t.emplace_back(
        "pt-BR", CommaDecimal(".", 1, "R$", 2, 9),
        WithPatterns(EnglishDates(), {"/", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "HH:mm", "HH:mm:ss"}));
    t.emplace_back("ru-RU", CommaDecimal(kNbsp, 0, "\xE2\x82\xBD", 3, 8),
                   WithPatterns(EnglishDates(), {".", "dd.MM.yyyy", "d MMMM yyyy '\xD0\xB3.'", "H:mm", "H:mm:ss"}));
    {
        NumberFormatInfo n = PointDecimal(1, "\xEF\xBF\xA5", 0, 1); // U+FFE5 fullwidth yen
        n.currencyDecimalDigits = 0;
        DateTimeFormatInfo d = WithPatterns(
            EnglishDates(), {"/", "yyyy/MM/dd", "yyyy'\xE5\xB9\xB4'M'\xE6\x9C\x88'd'\xE6\x97\xA5'", "H:mm", "H:mm:ss"});
        d.amDesignator = "\xE5\x8D\x88\xE5\x89\x8D"; // 午前
        d.pmDesignator = "\xE5\x8D\x88\xE5\xBE\x8C"; // 午後
        t.emplace_back("ja-JP", n, d);
    }
    {
        NumberFormatInfo n = CommaDecimal(".", 2, "\xE2\x82\xBA", 0, 1); // "%n", "-%n"; lira sign
        DateTimeFormatInfo d =
            WithPatterns(EnglishDates(), {".", "d.MM.yyyy", "d MMMM yyyy dddd", "HH:mm", "HH:mm:ss"});
        d.amDesignator = "\xC3\x96\xC3\x96"; // ÖÖ
        d.pmDesignator = "\xC3\x96S";        // ÖS
        t.emplace_back("tr-TR", n, d);
    }
    return t;
}

// Built once, never modified: references into it stay valid for the whole run.
const std::deque<Culture>& Table() {
    static const std::deque<Culture> table = BuildTable();
    return table;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive, '_' and '-' alike.
bool SameCultureName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '_' ? '-' : AsciiLower(a[i]);
        char y = b[i] == '_' ? '-' : AsciiLower(b[i]);
        if (x != y)
            return false;
    }
    return true;
}

const Culture* Find(std::string_view name) {
    for (const Culture& c : Table())
        if (SameCultureName(c.Name(), name))
            return &c;
    return nullptr;
}

const Culture& FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return Culture::FromLocaleName(value);
    }
    return Culture::Invariant();
}

std::atomic<const Culture*> gOverride{nullptr};
std::mutex gInstalledMutex;
std::deque<Culture> gInstalled; // copies given to SetCurrentForTesting; never shrinks

} // namespace

Culture::Culture(std::string name, NumberFormatInfo number, DateTimeFormatInfo dateTime)
    : _name(std::move(name)), _number(std::move(number)), _dateTime(std::move(dateTime)) {}

const Culture& Culture::Invariant() {
    return Table().front();
}

const Culture& Culture::Current() {
    if (const Culture* c = gOverride.load(std::memory_order_acquire))
        return *c;
    static const Culture& fromEnvironment = FromEnvironment();
    return fromEnvironment;
}

const Culture& Culture::Get(std::string_view name) {
    const Culture* c = Find(name);
    return c != nullptr ? *c : Invariant();
}

const Culture& Culture::FromLocaleName(std::string_view localeName) {
    std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return Invariant();
    if (const Culture* c = Find(name))
        return *c;
    // A bare language ("de") takes the first built-in culture of that language.
    if (name.find_first_of("_-") == std::string_view::npos) {
        for (const Culture& c : Table()) {
            std::string_view builtIn = c.Name();
            if (builtIn.size() > name.size() && builtIn[name.size()] == '-' &&
                SameCultureName(builtIn.substr(0, name.size()), name))
                return c;
        }
    }
    return Invariant();
}

void Culture::SetCurrentForTesting(const Culture& culture) {
    for (const Culture& c : Table()) {
        if (&c == &culture) {
            gOverride.store(&c, std::memory_order_release);
            return;
        }
    }
    std::lock_guard lock(gInstalledMutex);
    const Culture& copy = gInstalled.emplace_back(culture);
    gOverride.store(&copy, std::memory_order_release);
}

void Culture::ResetCurrent() {
    gOverride.store(nullptr, std::memory_order_release);
}

} // namespace engine
