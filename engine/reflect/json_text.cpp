/*
 * Turns text into a quoted JSON string in one pass. Eight bytes at a time are skipped while none
 * needs attention; otherwise one byte is examined and the word test is tried again. Unescaped
 * bytes are copied as runs, flushed before each escape and at the end.
 */
#include "engine/reflect/json_text.h"

#include "engine/base/utf8.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// A zero byte borrows and sets its high bit: 0x00 - 0x01 gives 0xFF. The borrow can also flag a
// 0x01 byte above it, so only zero versus nonzero is meaningful.
constexpr std::uint64_t HasZeroByte(std::uint64_t v) {
    return (v - kOnes) & ~v & kHighs;
}

// Some byte of the eight is a control character, '"', '\' or not ASCII.
constexpr bool NeedsCare(std::uint64_t w) {
    return ((w - kOnes * 0x20) | w | HasZeroByte(w ^ (kOnes * '"')) | HasZeroByte(w ^ (kOnes * '\\'))) & kHighs;
}

} // namespace

bool AppendJsonString(std::string& out, std::string_view text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    bool checked = false; // the rest of the text was found to be valid UTF-8
    out.reserve(out.size() + size + 2);
    out.push_back('"');
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < size) {
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            if (!NeedsCare(word)) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x80) {
            if (!checked) {
                // Everything before i is ASCII, so the check starts on a character boundary, and
                // one success covers all later bytes.
                if (!IsValidUtf8(text.substr(i))) return false;
                checked = true;
            }
            ++i;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        // For a"b this appends a, then moves runStart to 2, past the quote.
        out.append(data + runStart, i - runStart);
        runStart = ++i;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
            break;
        }
    }
    out.append(data + runStart, size - runStart);
    out.push_back('"');
    return true;
}

std::string QuotedJsonText(std::string_view text) {
    std::string quoted;
    // Empty text still yields two quotes, so an empty result can only mean failure.
    if (!AppendJsonString(quoted, text)) quoted.clear();
    return quoted;
}

} // namespace engine
