/*
 * Expands composite format strings, in which items like "{0,-8:X}" are replaced by arguments and
 * doubled braces stand for single ones. AppendFormat alternates between copying literal text and
 * parsing one item, then lets the argument's Value write itself to the output with the item's
 * format and the culture. Padding is applied afterwards to what was just appended. Malformed items
 * and indexes without an argument throw FormatError.
 */
#include "engine/base/format.h"

#include "engine/base/error.h"

namespace engine {

namespace {

constexpr int kLimit = 1000000; // index and width stay below this, as in the runtime

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void Malformed() {
    throw FormatError();
}

// Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx, so "é" (C3 A9) counts as
// 1.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Needs at least one digit and leaves `pos` on the first character after the number. Checking the
// limit after each digit keeps the value below ten million, so int cannot overflow; "1000000" is
// refused at its seventh digit.
int ReadNumber(std::string_view format, std::size_t& pos) {
    if (pos >= format.size() || !IsDigit(format[pos]))
        Malformed();
    int value = 0;
    do {
        value = value * 10 + (format[pos++] - '0');
        if (value >= kLimit)
            Malformed();
    } while (pos < format.size() && IsDigit(format[pos]));
    return value;
}

void SkipSpaces(std::string_view format, std::size_t& pos) {
    while (pos < format.size() && format[pos] == ' ')
        ++pos;
}

} // namespace

// Appends as it parses, so text written before an error stays in `out` when this throws.
void AppendFormat(std::string& out, const Culture& culture, std::string_view format, std::span<const Value> args) {
    const std::size_t size = format.size();
    std::size_t pos = 0;
    for (;;) {
        while (pos < size) {
            std::size_t brace = format.find_first_of("{}", pos);
            if (brace == std::string_view::npos) {
                out.append(format.substr(pos));
                pos = size;
                break;
            }
            out.append(format.substr(pos, brace - pos));
            pos = brace;
            // "{{" and "}}" each yield one brace and advance by two. A single "}" is an error
            // here, while a single "{" leaves the loop to be parsed as an item.
            bool doubled = pos + 1 < size && format[pos + 1] == format[pos];
            if (format[pos] == '}' && !doubled)
                Malformed();
            if (!doubled)
                break; // an item starts
            out += format[pos];
            pos += 2;
        }
        if (pos >= size)
            return;

        ++pos; // past '{'
        int index = ReadNumber(format, pos);
        SkipSpaces(format, pos);
        bool leftAlign = false;
        int width = 0;
        // In "{0,-5}" the minus means left alignment and the width is 5; without it the text is
        // aligned right.
        if (pos < size && format[pos] == ',') {
            ++pos;
            SkipSpaces(format, pos);
            if (pos < size && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            width = ReadNumber(format, pos);
            SkipSpaces(format, pos);
        }
        std::string_view itemFormat;
        if (pos < size && format[pos] == ':') {
            // The item's format runs to the first "}", so it can contain no brace of either kind.
            // "{0:}" gives an empty format, just like "{0}".
            std::size_t start = ++pos;
            while (pos < size && format[pos] != '}') {
                if (format[pos] == '{')
                    Malformed();
                ++pos;
            }
            itemFormat = format.substr(start, pos - start);
        }
        if (pos >= size || format[pos] != '}')
            Malformed();
        ++pos;
        // Checked after the item has been parsed to its end, so a malformed item is reported as
        // such even when its index is also too large.
        if (static_cast<std::size_t>(index) >= args.size())
            throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the "
                              "argument list.");

        // Remembers where this item's text begins, so that the padding measures and shifts that
        // text alone.
        std::size_t start = out.size();
        args[static_cast<std::size_t>(index)].AppendTo(out, itemFormat, culture);
        if (width > 0) {
            // The width is a minimum and longer text is not cut. With "{0,5}" and "é" the length
            // is 1 although it takes two bytes, so four spaces go in front.
            std::size_t length = CodePoints(std::string_view(out).substr(start));
            if (length < static_cast<std::size_t>(width)) {
                std::size_t padding = static_cast<std::size_t>(width) - length;
                if (leftAlign)
                    out.append(padding, ' ');
                else
                    out.insert(start, padding, ' ');
            }
        }
    }
}

std::string Format(const Culture& culture, std::string_view format, std::span<const Value> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    AppendFormat(out, culture, format, args);
    return out;
}

} // namespace engine
