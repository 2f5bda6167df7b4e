/*
 * Builds the number and date formatting data of a culture from ICU and hands out references to
 * shared culture objects. A requested name is normalised and checked against ICU's locales, then
 * ICU's patterns are rewritten as numbered layouts and custom date formats, and the result is
 * cached under a mutex. Empty and unknown names give the invariant culture, which is built from
 * fixed tables. The current culture is the test override if one is set, otherwise the one chosen
 * from environment variables on first use.
 */
#include "engine/base/culture.h"

#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/utf8.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unicode/uchar.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <unordered_map>

namespace engine {

namespace {

// ---- the invariant culture: fixed here, never from ICU data ---------------------------------------------------

DateTimeFormatInfo InvariantDates() {
    // DatesOf also starts from this value, so whatever it does not fill in stays invariant. Day
    // names begin with Sunday at index 0.
    DateTimeFormatInfo d;
    d.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    d.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    d.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    d.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return d;
}

const Culture& InvariantCulture() {
    // There must be just one such object: Lookup and SetCurrentForTesting recognise the invariant
    // culture by its address.
    static const Culture invariant = [] {
        NumberFormatInfo number;
        number.percentPositivePattern = 0; // "n %"
        number.percentNegativePattern = 0; // "-n %"
        return Culture("", number, InvariantDates());
    }();
    return invariant;
}

// ---- ICU access -----------------------------------------------------------------------------------------------

constexpr int kBufferSize = 256;

std::string ToUtf8(const UChar* text, int32_t length) {
    std::string out;
    if (length <= 0)
        return out;
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = 0;
    // The first call only measures. With no buffer it reports an overflow error, so the status is
    // reset before the second call; ICU functions do nothing when handed a failed status.
    u_strToUTF8(nullptr, 0, &needed, text, length, &status);
    out.resize(static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    // The buffer has no room for a terminator, which ICU reports as a warning, not a failure. A
    // real failure yields an empty string.
    u_strToUTF8(out.data(), needed, nullptr, text, length, &status);
    if (U_FAILURE(status))
        out.clear();
    return out;
}

// Appends the code point at `i` (a surrogate pair counts as one) and returns the units it took.
std::size_t AppendCodePoint(std::string& out, std::u16string_view text, std::size_t i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
        return 2;
    }
    // A surrogate without its partner also ends up here and counts as one unit, so callers always
    // advance.
    AppendUtf8(out, unit);
    return 1;
}

// These deleters let the ICU handles close on each return path; unique_ptr does not call them for
// a null handle.
struct CloseNumberFormat {
    void operator()(UNumberFormat* format) const noexcept { unum_close(format); }
};
struct CloseDateFormat {
    void operator()(UDateFormat* format) const noexcept { udat_close(format); }
};
using NumberFormatPtr = std::unique_ptr<UNumberFormat, CloseNumberFormat>;
using DateFormatPtr = std::unique_ptr<UDateFormat, CloseDateFormat>;

NumberFormatPtr OpenNumberFormat(UNumberFormatStyle style, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    NumberFormatPtr format(unum_open(style, nullptr, 0, locale.c_str(), nullptr, &status));
    // Callers must test for null. ICU's warnings, such as falling back to a parent locale's data,
    // count as success.
    return U_SUCCESS(status) ? std::move(format) : nullptr;
}

// The text an ICU getter writes into a caller's buffer: read(buffer, capacity, status) gives its length. Empty
// when ICU fails.
template <class Read>
std::u16string ReadIcuText(Read read) {
    UChar buffer[kBufferSize];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = read(buffer, kBufferSize, &status);
    // Text longer than the buffer is an ICU failure and so comes back empty, not cut short. Text
    // of exactly 256 units only lacks its terminator, which is why the string is built from the
    // length.
    if (U_FAILURE(status) || length <= 0)
        return {};
    return std::u16string(buffer, buffer + std::min(length, kBufferSize));
}

std::string ToUtf8(const std::u16string& text) {
    return ToUtf8(text.data(), static_cast<int32_t>(text.size()));
}

std::string Symbol(const UNumberFormat* format, UNumberFormatSymbol symbol) {
    return ToUtf8(ReadIcuText([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
        return unum_getSymbol(format, symbol, buffer, capacity, status);
    }));
}

std::u16string NumberPattern(const UNumberFormat* format) {
    return ReadIcuText([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
        // Passing false asks for the unlocalised pattern, whose '#', '0', ',' and '.' are the
        // characters LayoutOf looks for.
        return unum_toPattern(format, false, buffer, capacity, status);
    });
}

// ---- number patterns to the runtime's numbered layouts ----------------------------------------------------------

bool IsSpace(char16_t c) {
    // Locale patterns often use no-break, narrow no-break or thin spaces; treating them all alike
    // lets one layout string match them.
    return c == u' ' || c == 0x00A0 || c == 0x202F || c == 0x2009;
}

bool IsBidiMark(char16_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

// One side of a pattern ("#,##0.00 ¤", "-¤#,##0.00") reduced to its layout ("n $", "-$n"): the number becomes
// 'n', the currency sign '$', spaces one ' '; quoted text and direction marks drop out.
std::string LayoutOf(std::u16string_view side) {
    std::string layout;
    bool number = false;
    bool quoted = false;
    for (std::size_t i = 0; i < side.size(); ++i) {
        const char16_t c = side[i];
        if (c == u'\'') {
            // A doubled apostrophe flips the flag twice and so leaves the state as it was.
            quoted = !quoted;
            continue;
        }
        if (quoted || IsBidiMark(c))
            continue;
        // The digits, grouping and decimal marks of "#,##0.00" collapse into a single 'n'. Digits
        // 1 to 9 can occur in patterns that round, and '@' in those with significant digits.
        if (c == u'#' || c == u'0' || c == u',' || c == u'.' || c == u'@' || (c >= u'1' && c <= u'9')) {
            if (!number)
                layout += 'n';
            number = true;
        } else if (c == 0x00A4) {
            // A run of currency signs, ICU's way to ask for longer currency forms, still counts as
            // one '$'.
            if (layout.empty() || layout.back() != '$')
                layout += '$';
        } else if (c == u'%' || c == u'-' || c == u'(' || c == u')') {
            layout += static_cast<char>(c);
        } else if (IsSpace(c)) {
            // Leading spaces are not written and runs become one; the loop below removes a
            // trailing one, which can remain when a direction mark or quoted text ended the side.
            if (!layout.empty() && layout.back() != ' ')
                layout += ' ';
        }
    }
    while (!layout.empty() && layout.back() == ' ')
        layout.pop_back();
    return layout;
}

struct Layouts {
    std::string positive;
    std::string negative;
};

// A pattern without a negative side writes the minus sign before the positive layout, as ICU does.
Layouts LayoutsOf(const std::u16string& pattern) {
    // "#,##0.00 ¤" gives "n $" and "-n $"; "¤#,##0.00;(¤#,##0.00)" gives "$n" and "($n)". A
    // semicolon inside quotes is literal text and does not split the pattern.
    bool quoted = false;
    std::size_t split = std::u16string::npos;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'\'')
            quoted = !quoted;
        else if (pattern[i] == u';' && !quoted) {
            split = i;
            break;
        }
    }
    const std::u16string_view whole(pattern);
    Layouts layouts;
    // Without a split the position is npos, and substr then takes the whole pattern.
    layouts.positive = LayoutOf(whole.substr(0, split));
    layouts.negative = split == std::u16string::npos ? "-" + layouts.positive : LayoutOf(whole.substr(split + 1));
    return layouts;
}

int LayoutIndex(NumberLayout kind, const std::string& layout, int fallback) {
    // A negative index means the layout is not among the numbered ones; the caller's fallback then
    // stands in, so an unusual ICU pattern never stores an invalid index.
    const int index = FindNumberLayout(kind, layout);
    return index >= 0 ? index : fallback;
}

NumberFormatInfo NumbersOf(const std::string& locale) {
    // If the decimal format cannot be opened, the defaults are returned untouched. Percent and
    // currency are opened separately below, and a failure there leaves just their own fields at
    // the defaults.
    NumberFormatInfo n;
    NumberFormatPtr decimal = OpenNumberFormat(UNUM_DECIMAL, locale);
    if (decimal == nullptr)
        return n;
    n.decimalSeparator = Symbol(decimal.get(), UNUM_DECIMAL_SEPARATOR_SYMBOL);
    n.groupSeparator = Symbol(decimal.get(), UNUM_GROUPING_SEPARATOR_SYMBOL);
    n.negativeSign = Symbol(decimal.get(), UNUM_MINUS_SIGN_SYMBOL);
    n.positiveSign = Symbol(decimal.get(), UNUM_PLUS_SIGN_SYMBOL);
    n.percentSymbol = Symbol(decimal.get(), UNUM_PERCENT_SYMBOL);
    n.perMilleSymbol = Symbol(decimal.get(), UNUM_PERMILL_SYMBOL);
    n.nanSymbol = Symbol(decimal.get(), UNUM_NAN_SYMBOL);
    n.positiveInfinitySymbol = Symbol(decimal.get(), UNUM_INFINITY_SYMBOL);
    // ICU has a single infinity symbol, so the negative one is put together here and must come
    // after both of its parts are read.
    n.negativeInfinitySymbol = n.negativeSign + n.positiveInfinitySymbol;

    const int32_t primary = unum_getAttribute(decimal.get(), UNUM_GROUPING_SIZE);
    const int32_t secondary = unum_getAttribute(decimal.get(), UNUM_SECONDARY_GROUPING_SIZE);
    // A grouping of 3 alone gives {3}, as in 1,234,567; Hindi's 3 then 2 gives {3, 2}, as in
    // 12,34,567. A secondary size that is unset or equal to the primary adds nothing, and {0}
    // records that digits are not grouped.
    if (unum_getAttribute(decimal.get(), UNUM_GROUPING_USED) == 0 || primary <= 0)
        n.groupSizes = {0};
    else if (secondary > 0 && secondary != primary)
        n.groupSizes = {primary, secondary};
    else
        n.groupSizes = {primary};
    n.numberNegativePattern =
        LayoutIndex(NumberLayout::NumberNegative, LayoutsOf(NumberPattern(decimal.get())).negative, 1);

    if (NumberFormatPtr percent = OpenNumberFormat(UNUM_PERCENT, locale)) {
        const Layouts layouts = LayoutsOf(NumberPattern(percent.get()));
        n.percentPositivePattern = LayoutIndex(NumberLayout::PercentPositive, layouts.positive, 0);
        n.percentNegativePattern = LayoutIndex(NumberLayout::PercentNegative, layouts.negative, 0);
    }
    if (NumberFormatPtr currency = OpenNumberFormat(UNUM_CURRENCY, locale)) {
        const Layouts layouts = LayoutsOf(NumberPattern(currency.get()));
        n.currencyPositivePattern = LayoutIndex(NumberLayout::CurrencyPositive, layouts.positive, 0);
        n.currencyNegativePattern = LayoutIndex(NumberLayout::CurrencyNegative, layouts.negative, 1);
        n.currencySymbol = Symbol(currency.get(), UNUM_CURRENCY_SYMBOL);
        // The digit count follows the locale's currency: 2 for the euro, 0 for the yen.
        n.currencyDecimalDigits = unum_getAttribute(currency.get(), UNUM_MAX_FRACTION_DIGITS);
    }
    return n;
}

// ---- date names and patterns ----------------------------------------------------------------------------------

DateFormatPtr OpenDateFormat(UDateFormatStyle time, UDateFormatStyle date, const std::string& locale) {
    // Only patterns and names are read from these formats, so the zone has no effect on the
    // result; naming one keeps the process's own time zone out of it. The 3 passed below is this
    // string's length.
    static const UChar kUtc[] = u"UTC";
    // Our dates are Gregorian whatever the locale's own calendar.
    const std::string gregorian = locale + "@calendar=gregorian";
    UErrorCode status = U_ZERO_ERROR;
    DateFormatPtr format(udat_open(time, date, gregorian.c_str(), kUtc, 3, nullptr, 0, &status));
    return U_SUCCESS(status) ? std::move(format) : nullptr;
}

std::u16string DatePattern(const UDateFormat* format) {
    return ReadIcuText([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
        // Passing false keeps ICU's standard pattern letters, which RuntimePattern and
        // SeparatorAfter depend on.
        return udat_toPattern(format, false, buffer, capacity, status);
    });
}

std::string DateSymbol(const UDateFormat* format, UDateFormatSymbolType type, int32_t index) {
    return ToUtf8(ReadIcuText([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
        return udat_getSymbols(format, type, index, buffer, capacity, status);
    }));
}

template <std::size_t N>
void FillSymbols(std::array<std::string, N>& names, const UDateFormat* format, UDateFormatSymbolType type,
                 int32_t first) {
    // `first` is ICU's index of the first name, which lands in names[0]: 0 for months, 1 for
    // weekdays.
    for (std::size_t i = 0; i < N; ++i)
        names[i] = DateSymbol(format, type, first + static_cast<int32_t>(i));
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// An ICU date or time pattern in the runtime's custom date format: "EEEE, d. MMMM y" -> "dddd, d. MMMM yyyy",
// "h:mm a" -> "h:mm tt". Time zones drop out; in time patterns a narrow no-break space becomes a space, as the
// runtime has them. A two-digit year stays two digits only when `fullYear` is false.
std::string RuntimePattern(std::u16string_view icu, bool time, bool fullYear) {
    std::string out;
    // The loop has no increment of its own, so each branch must move i forward.
    for (std::size_t i = 0; i < icu.size();) {
        const char16_t c = icu[i];
        if (c == u'\'') {
            // Outside quotes, a doubled apostrophe is one literal apostrophe, written in the
            // output as an escape.
            if (i + 1 < icu.size() && icu[i + 1] == u'\'') {
                out += "\\'";
                i += 2;
                continue;
            }
            std::string literal;
            ++i;
            // Copies quoted text up to the closing apostrophe, turning doubled ones inside into
            // escapes: 'de' stays 'de'. If the closing one is absent, the literal runs to the end
            // of the pattern and is still closed in the output.
            while (i < icu.size()) {
                if (icu[i] == u'\'') {
                    if (i + 1 < icu.size() && icu[i + 1] == u'\'') {
                        literal += "\\'";
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                i += AppendCodePoint(literal, icu, i);
            }
            out += '\'' + literal + '\'';
            continue;
        }
        if (IsAsciiLetter(c)) {
            // A run of one letter is a single field, and its length selects the form: "MMMM" is
            // one field of four.
            std::size_t count = 1;
            while (i + count < icu.size() && icu[i + count] == c)
                ++count;
            i += count;
            const auto repeat = [&out](char letter, std::size_t times) { out.append(times, letter); };
            switch (c) {
            case u'y':
            case u'Y':
            case u'u':
                // "dd.MM.yy" becomes "dd.MM.yyyy" when fullYear is set and keeps "yy" otherwise. A
                // single 'y' is ICU's full year, so it always becomes "yyyy".
                out += (count == 2 && !fullYear) ? "yy" : "yyyy";
                break;
            case u'M':
            case u'L':
                // Five letters are ICU's narrow month; the cap turns them into the full name.
                repeat('M', std::min<std::size_t>(count, 4));
                break;
            case u'd':
                repeat('d', std::min<std::size_t>(count, 2));
                break;
            case u'E':
                out += count >= 4 ? "dddd" : "ddd";
                break;
            case u'c':
            case u'e':
                // One or two of these letters mean a numeric weekday, for which nothing is
                // written.
                if (count >= 3)
                    out += count >= 4 ? "dddd" : "ddd";
                break;
            case u'a':
            case u'b':
            case u'B':
                out += "tt";
                break;
            case u'h':
            // ICU's 'K' counts hours 0 to 11 and 'k' 1 to 24; they are folded into the 12-hour 'h'
            // and the 24-hour 'H'.
            case u'K':
                repeat('h', std::min<std::size_t>(count, 2));
                break;
            case u'H':
            case u'k':
                repeat('H', std::min<std::size_t>(count, 2));
                break;
            case u'm':
            case u's':
                repeat(static_cast<char>(c), std::min<std::size_t>(count, 2));
                break;
            case u'S':
                // Seven digits reach down to 100 ns, the length of a tick.
                repeat('f', std::min<std::size_t>(count, 7));
                break;
            case u'G':
                out += 'g';
                break;
            default: // time zones and fields the runtime has no letter for
                // The spaces before a dropped field go with it: "HH:mm:ss zzzz" becomes
                // "HH:mm:ss".
                while (!out.empty() && out.back() == ' ')
                    out.pop_back();
                break;
            }
            continue;
        }
        // These characters have a meaning of their own in a custom format, so a backslash keeps
        // them literal.
        if (c == u'\\' || c == u'"' || c == u'%') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (time && c == 0x202F) {
            out += ' ';
            ++i;
        } else {
            // Other text is copied as UTF-8 without quotes: "y年M月d日" becomes "yyyy年M月d日".
            i += AppendCodePoint(out, icu, i);
        }
    }
    // A field dropped at the start leaves the space that followed it, so both ends are trimmed:
    // "zzzz h:mm" becomes "h:mm".
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    return out;
}

// The literal text after the first field of one of `fields` ("dd.MM.y" -> ".", "HH:mm" -> ":").
std::string SeparatorAfter(std::u16string_view icu, std::u16string_view fields, const std::string& fallback) {
    std::size_t i = icu.find_first_of(fields);
    if (i == std::u16string_view::npos)
        return fallback;
    const char16_t field = icu[i];
    // Skips the whole run of the field's letter, so "dd.MM.y" continues at the first '.'.
    while (i < icu.size() && icu[i] == field)
        ++i;
    std::string separator;
    // Collects text up to the next letter: "d. M. y" gives ". " with its space. Apostrophes are
    // skipped but letters inside quotes still end the search, so "d 'de' MMMM" gives " ". A field
    // at the end of the pattern gives the fallback.
    while (i < icu.size() && !IsAsciiLetter(icu[i])) {
        if (icu[i] == u'\'' || IsBidiMark(icu[i]))
            ++i;
        else
            i += AppendCodePoint(separator, icu, i);
    }
    return separator.empty() ? fallback : separator;
}

DateTimeFormatInfo DatesOf(const std::string& locale) {
    DateTimeFormatInfo d = InvariantDates();
    DateFormatPtr shortDate = OpenDateFormat(UDAT_NONE, UDAT_SHORT, locale);
    DateFormatPtr fullDate = OpenDateFormat(UDAT_NONE, UDAT_FULL, locale);
    DateFormatPtr shortTime = OpenDateFormat(UDAT_SHORT, UDAT_NONE, locale);
    DateFormatPtr mediumTime = OpenDateFormat(UDAT_MEDIUM, UDAT_NONE, locale);
    // All four formats must open before any field is replaced; otherwise the invariant data is
    // returned whole, never mixed with a locale's names.
    if (!shortDate || !fullDate || !shortTime || !mediumTime)
        return d;
    // The runtime's names are the stand-alone forms; the format forms are its genitive month names.
    FillSymbols(d.monthNames, shortDate.get(), UDAT_STANDALONE_MONTHS, 0);
    FillSymbols(d.abbreviatedMonthNames, shortDate.get(), UDAT_STANDALONE_SHORT_MONTHS, 0);
    FillSymbols(d.monthGenitiveNames, shortDate.get(), UDAT_MONTHS, 0);
    FillSymbols(d.abbreviatedMonthGenitiveNames, shortDate.get(), UDAT_SHORT_MONTHS, 0);
    FillSymbols(d.dayNames, shortDate.get(), UDAT_STANDALONE_WEEKDAYS, 1); // ICU counts Sunday as 1
    FillSymbols(d.abbreviatedDayNames, shortDate.get(), UDAT_STANDALONE_SHORT_WEEKDAYS, 1);
    d.amDesignator = DateSymbol(shortDate.get(), UDAT_AM_PMS, 0);
    d.pmDesignator = DateSymbol(shortDate.get(), UDAT_AM_PMS, 1);

    const std::u16string shortDateIcu = DatePattern(shortDate.get());
    const std::u16string shortTimeIcu = DatePattern(shortTime.get());
    // The first of these letters in the pattern decides, whatever the order of the fields:
    // "y-MM-dd" gives "-" from the year.
    d.dateSeparator = SeparatorAfter(shortDateIcu, u"dMLy", d.dateSeparator);
    d.timeSeparator = SeparatorAfter(shortTimeIcu, u"hHkK", d.timeSeparator);
    // Only the short date forces a four-digit year; the long date keeps two digits if ICU's
    // pattern has them.
    d.shortDatePattern = RuntimePattern(shortDateIcu, false, true);
    d.longDatePattern = RuntimePattern(DatePattern(fullDate.get()), false, false);
    d.shortTimePattern = RuntimePattern(shortTimeIcu, true, false);
    d.longTimePattern = RuntimePattern(DatePattern(mediumTime.get()), true, false);
    return d;
}

// ---- locale names ---------------------------------------------------------------------------------------------

char AsciiLower(char c) {
    // Locale ids are plain ASCII, and these helpers, unlike the C library's, do not depend on the
    // process's locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The locales ICU has data for, by ICU id ("da_DK", "sr_Cyrl_RS").
const std::set<std::string>& AvailableLocales() {
    // Built on first use and then kept, so later lookups do not walk ICU's list again.
    static const std::set<std::string> available = [] {
        std::set<std::string> ids;
        const int32_t count = uloc_countAvailable();
        for (int32_t i = 0; i < count; ++i)
            ids.emplace(uloc_getAvailable(i));
        return ids;
    }();
    return available;
}

// Maximizing fills in the likely script and region, "de" becoming "de_Latn_DE"; minimizing removes
// what is implied. Failure gives an empty string.
std::string Likely(const std::string& id, bool maximize) {
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = maximize ? uloc_addLikelySubtags(id.c_str(), buffer, ULOC_FULLNAME_CAPACITY, &status)
                                    : uloc_minimizeSubtags(id.c_str(), buffer, ULOC_FULLNAME_CAPACITY, &status);
    if (U_FAILURE(status) || length <= 0 || length >= ULOC_FULLNAME_CAPACITY)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

// "de_Latn_DE" gives "DE"; an id without a region gives an empty string, as does a failure.
std::string RegionOf(const std::string& id) {
    char buffer[ULOC_COUNTRY_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getCountry(id.c_str(), buffer, ULOC_COUNTRY_CAPACITY, &status);
    if (U_FAILURE(status) || length <= 0 || length >= ULOC_COUNTRY_CAPACITY)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

struct Resolved {
    std::string icuId; // "de_DE"
    std::string name;  // "de-DE"
};

// A culture name ("de-DE", "DE_de", "sr-Latn-RS") or a bare language ("de", given its likely region) that ICU
// has data for; nothing for any other name.
std::optional<Resolved> Resolve(std::string_view requested) {
    std::vector<std::string> parts;
    std::string part;
    // Both separators are accepted, so "DE_de" splits into "DE" and "de". An empty piece, as in
    // "de--DE", is kept and makes the checks below reject the name.
    for (char c : requested) {
        if (c == '-' || c == '_') {
            parts.push_back(std::move(part));
            // A moved-from string has an unspecified value, so it is cleared before the next piece
            // is gathered.
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(std::move(part));
    // Language, then an optional script, an optional region and nothing else.
    if (parts.size() > 3 || parts[0].size() < 2 || parts[0].size() > 3 ||
        !std::all_of(parts[0].begin(), parts[0].end(), IsAsciiAlpha))
        return std::nullopt;
    std::transform(parts[0].begin(), parts[0].end(), parts[0].begin(), AsciiLower);
    std::string script;
    std::string region;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string& p = parts[i];
        const bool alpha = std::all_of(p.begin(), p.end(), IsAsciiAlpha);
        // A script has four letters and may only follow the language directly; it is written as
        // "Latn" whatever the case it came in.
        if (p.size() == 4 && alpha && i == 1) {
            std::transform(p.begin(), p.end(), p.begin(), AsciiLower);
            p[0] = AsciiUpper(p[0]);
            script = p;
        } else if (region.empty() &&
                   ((p.size() == 2 && alpha) || (p.size() == 3 && std::all_of(p.begin(), p.end(), IsAsciiDigit)))) {
            std::transform(p.begin(), p.end(), p.begin(), AsciiUpper);
            // A region is two letters, or three digits as in "es-419". A second region or a script
            // after the region falls through to the rejection.
            region = p;
        } else {
            return std::nullopt;
        }
    }
    const std::string& language = parts[0];
    std::string base = language + (script.empty() ? "" : "_" + script);
    const std::set<std::string>& available = AvailableLocales();
    if (region.empty()) {
        // Without a region, the language, with its script if given, must itself be in ICU's list.
        // Its likely region is then added: "de" becomes "de_DE", and "sr_Latn" becomes
        // "sr_Latn_RS".
        if (available.count(base) == 0)
            return std::nullopt;
        region = RegionOf(Likely(base, true));
        // When ICU knows no likely region, the culture is kept under the language alone.
        if (region.empty())
            return Resolved{base, language + (script.empty() ? "" : "-" + script)};
    }
    const std::string id = base + "_" + region;
    const std::string maximized = Likely(id, true);
    // ICU may list a locale only with its script: "zh_TW" is accepted through "zh_Hant_TW". The
    // shorter id and name are the ones returned.
    if (available.count(id) == 0 && available.count(maximized) == 0)
        return std::nullopt;
    return Resolved{id, language + (script.empty() ? "" : "-" + script) + "-" + region};
}

// ---- the cultures made so far ---------------------------------------------------------------------------------

struct CultureCache {
    // Guards all the containers below.
    std::mutex mutex;
    std::deque<Culture> cultures; // never shrinks: references stay valid for the whole run
    // Keyed by the name exactly as requested. Unknown names are stored too, pointing to the
    // invariant culture.
    std::unordered_map<std::string, const Culture*> byRequest;
    std::deque<Culture> installed; // copies given to SetCurrentForTesting
};

CultureCache& Cache() {
    static CultureCache cache;
    return cache;
}

// Each requested name is resolved once; ICU is asked once per culture.
const Culture& Lookup(std::string_view requested) {
    if (requested.empty())
        return InvariantCulture();
    CultureCache& cache = Cache();
    const std::string key(requested);
    const Culture* culture = &InvariantCulture();
    {
        // The lock is held while ICU is asked, so two threads requesting the same new name cannot
        // build it twice; others wait meanwhile.
        const std::lock_guard lock(cache.mutex);
        if (const auto found = cache.byRequest.find(key); found != cache.byRequest.end())
            return *found->second;
        if (const std::optional<Resolved> resolved = Resolve(requested)) {
            // Different spellings resolve to one name, so "de_DE" and "de-DE" share a single
            // Culture object.
            const auto same = std::find_if(cache.cultures.begin(), cache.cultures.end(),
                                           [&resolved](const Culture& c) { return c.Name() == resolved->name; });
            culture = same != cache.cultures.end()
                          ? &*same
                          : &cache.cultures.emplace_back(resolved->name, NumbersOf(resolved->icuId),
                                                         DatesOf(resolved->icuId));
        }
        // Failures are cached as well, so a repeated unknown name returns above and the warning
        // below appears once per name.
        cache.byRequest.emplace(key, culture);
    }
    // Logged after the lock is released: the mutex is not recursive, so logging that looked up a
    // culture would deadlock inside it. A resolved name is never empty, so this address can only
    // mean that nothing was found.
    if (culture == &InvariantCulture())
        Log::Warning("[Culture] The locale '" + key + "' is unknown; the invariant culture is used.");
    return *culture;
}

const Culture& FromEnvironment() {
    // The first variable that is set and not empty decides, even if its locale turns out to be
    // unknown; the later ones are then not tried.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return Culture::FromLocaleName(value);
    }
    return Culture::Invariant();
}

// Null means no override. Otherwise it points to the invariant culture or to one held in the
// cache, never to a caller's object.
std::atomic<const Culture*> gOverride{nullptr};

bool IsTurkic(const Culture& culture) {
    const std::string& name = culture.Name();
    // For a name without '-', find gives npos and the whole name is the language.
    const std::string_view language = std::string_view(name).substr(0, name.find('-'));
    return language == "tr" || language == "az";
}

} // namespace

Culture::Culture(std::string name, NumberFormatInfo number, DateTimeFormatInfo dateTime)
    : _name(std::move(name)), _number(std::move(number)), _dateTime(std::move(dateTime)) {}

const Culture& Culture::Invariant() {
    return InvariantCulture();
}

const Culture& Culture::Current() {
    // Checked on every call, ahead of the environment's culture, so setting or resetting the
    // override takes effect at once. The acquire pairs with the release in SetCurrentForTesting,
    // which makes a newly copied culture fully visible to the reading thread.
    if (const Culture* c = gOverride.load(std::memory_order_acquire))
        return *c;
    // The environment is read once, on the first call without an override; later changes to the
    // variables have no effect.
    static const Culture& fromEnvironment = FromEnvironment();
    return fromEnvironment;
}

const Culture& Culture::Get(std::string_view name) {
    return Lookup(name);
}

const Culture& Culture::FromLocaleName(std::string_view localeName) {
    // Cuts the encoding and modifier: "de_DE.UTF-8@euro" becomes "de_DE", and "C.UTF-8" becomes
    // "C", which selects the invariant culture without a warning.
    const std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return Invariant();
    return Lookup(name);
}

char32_t Culture::ToUpper(char32_t c) const {
    // Turkish and Azerbaijani pair 'i' with the dotted capital. Everything else uses ICU's
    // one-to-one mapping, so a letter whose capital form is several characters, such as 'ß', stays
    // as it is.
    if (c == U'i' && IsTurkic(*this))
        return U'\u0130';
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

void Culture::SetCurrentForTesting(const Culture& culture) {
    if (&culture == &InvariantCulture()) {
        gOverride.store(&culture, std::memory_order_release);
        return;
    }
    CultureCache& cache = Cache();
    // Held for the walk because Lookup may be adding a culture on another thread.
    const std::lock_guard lock(cache.mutex);
    for (const Culture& c : cache.cultures) {
        // Compared by address, not by name: a culture the test built itself may share a name with
        // a cached one yet hold different data.
        if (&c == &culture) {
            gOverride.store(&c, std::memory_order_release);
            return;
        }
    }
    // The caller's culture may be destroyed while still installed, so a copy is used. Copies are
    // kept after a reset too, since references from Current may still be in use.
    const Culture& copy = cache.installed.emplace_back(culture);
    gOverride.store(&copy, std::memory_order_release);
}

void Culture::ResetCurrent() {
    gOverride.store(nullptr, std::memory_order_release);
}

} // namespace engine
