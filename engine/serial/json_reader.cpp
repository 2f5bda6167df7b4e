#include "engine/serial/json_reader.h"

#include "engine/reflect/serial_context.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace {

// The DOM parser picks the best kernel for this CPU at run time; the on-demand parser would run the one the
// code was compiled for (the generic one for baseline x86-64), several times slower.
struct Reader {
    simdjson::dom::parser parser;
};

Reader& ThreadReader() {
    thread_local Reader reader;
    return reader;
}

// simdjson's own limit sits above ours, so ours always speaks first.
constexpr std::size_t kParserDepth = kMaxJsonDepth + 16;

[[noreturn]] void Malformed(std::string_view why) {
    throw SerialError("malformed JSON: " + std::string(why));
}

[[noreturn]] void TooDeep() {
    Malformed("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

[[noreturn]] void TooLarge() {
    Malformed("document too large");
}

void Check(simdjson::error_code error) {
    if (error == simdjson::DEPTH_ERROR) TooDeep();
    if (error != simdjson::SUCCESS) Malformed(simdjson::error_message(error));
}

bool IsNumberChar(char c) noexcept {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

std::uint32_t LengthAt(const std::uint8_t* strings, std::uint64_t offset) noexcept {
    std::uint32_t length = 0;
    std::memcpy(&length, strings + offset, sizeof(length));
    return length;
}

// Walks simdjson's tape (one 64-bit word per value, type in the top byte; see simdjson's tape.md) into the
// document. Strings on the tape sit one after another in the parser's string buffer (a 32-bit length, the bytes,
// a NUL), so the document takes that buffer in blocks and its keys and strings refer into it; a float's literal,
// which the tape does not keep, is copied from the text between two blocks. Its place in the text comes from
// simdjson's structural index, which lists every token in text order: the tape holds the same tokens, less the
// commas and colons, which this walk counts itself.
class TapeWalk {
public:
    TapeWalk(const simdjson::dom::parser& parser, std::string_view text, DataDocument& into)
        : _tape(parser.doc.tape.get()), _strings(parser.doc.string_buf.get()),
          _structurals(parser.implementation->structural_indexes.get()), _text(text),
          _out(into, static_cast<std::size_t>(_tape[0] & kPayload)) {}

    void Run() {
        const std::uint64_t* tape = _tape;
        const std::uint64_t end = (tape[0] & kPayload) - 1; // the closing root word
        std::size_t token = 0; // index of the current token in the structural index
        std::size_t depth = 0;
        bool first = true;     // no member yet in the innermost open container (or at the top)
        bool inObject = false; // the innermost open container is an object
        // Whether each open container is an object, for when it closes.
        bool objects[kMaxJsonDepth + 1];
        objects[0] = false;
        for (std::uint64_t i = 1; i < end; ++i) {
            std::uint64_t word = tape[i];
            char type = static_cast<char>(word >> 56);
            if (type == '}' || type == ']') {
                _out.End();
                inObject = objects[--depth];
                ++token;
                first = false;
                continue;
            }
            if (!first) ++token; // the comma before this member
            first = false;
            if (inObject) {
                const std::uint64_t offset = word & kPayload;
                const std::uint32_t length = LengthAt(_strings, offset);
                _out.Key(Place(offset + sizeof(length), length), length);
                token += 2; // the key and its colon
                word = tape[++i];
                type = static_cast<char>(word >> 56);
            }
            switch (type) {
            case '{':
            case '[':
                if (depth >= kMaxJsonDepth) TooDeep();
                inObject = type == '{';
                objects[++depth] = inObject;
                if (inObject) {
                    _out.BeginObject();
                } else {
                    _out.BeginArray();
                }
                first = true;
                break;
            case '"': {
                const std::uint64_t offset = word & kPayload;
                const std::uint32_t length = LengthAt(_strings, offset);
                _out.String(Place(offset + sizeof(length), length), length);
                break;
            }
            case 'l': _out.Int(static_cast<std::int64_t>(tape[++i])); break;
            case 'u': _out.UInt(tape[++i]); break;
            case 'd': {
                double value = 0.0;
                std::memcpy(&value, &tape[++i], sizeof(value));
                Literal(value, token);
                break;
            }
            case 't': _out.Bool(true); break;
            case 'f': _out.Bool(false); break;
            case 'n': _out.Null(); break;
            default: Malformed("unexpected value");
            }
            ++token;
        }
        Flush();
        _out.Finish();
    }

private:
    static constexpr std::uint64_t kPayload = (std::uint64_t{1} << 56) - 1;

    // The document offset of string-buffer bytes at `offset`; `_shift` counts the literal bytes placed in between.
    std::uint32_t Place(std::uint64_t offset, std::uint32_t length) {
        const std::uint64_t place = offset + _shift;
        if (place + length >= std::numeric_limits<std::uint32_t>::max()) TooLarge();
        _stringsEnd = offset + length + 1;
        return static_cast<std::uint32_t>(place);
    }

    void Flush() {
        if (_stringsEnd > _copied) {
            _out.AppendText(std::string_view(reinterpret_cast<const char*>(_strings) + _copied,
                                             static_cast<std::size_t>(_stringsEnd - _copied)));
            _copied = _stringsEnd;
        }
    }

    void Literal(double value, std::size_t token) {
        std::string_view literal;
        const std::size_t start = _structurals[token];
        if (start < _text.size() && (_text[start] == '-' || (_text[start] >= '0' && _text[start] <= '9'))) {
            std::size_t stop = start + 1;
            while (stop < _text.size() && IsNumberChar(_text[stop])) ++stop;
            literal = _text.substr(start, stop - start);
            double check = 0.0;
            const auto parsed = std::from_chars(literal.data(), literal.data() + literal.size(), check);
            if (parsed.ec != std::errc() || check != value || std::signbit(check) != std::signbit(value)) {
                literal = {};
            }
        }
        char shortest[32];
        if (literal.empty()) {
            // Only if simdjson's token order ever changed (the literal found is not this number's): the shortest
            // text that reads back to the value.
            const auto result = std::to_chars(shortest, shortest + sizeof(shortest), value);
            literal = std::string_view(shortest, static_cast<std::size_t>(result.ptr - shortest));
        }
        Flush();
        const std::uint32_t offset = _out.AppendText(literal);
        _shift += literal.size();
        _out.NumberLiteral(value, offset, static_cast<std::uint32_t>(literal.size()));
    }

    const std::uint64_t* _tape;
    const std::uint8_t* _strings;
    const std::uint32_t* _structurals;
    std::string_view _text;
    DataDocument::Filler _out;
    std::uint64_t _copied = 0;    // string-buffer bytes appended to the document so far
    std::uint64_t _stringsEnd = 0; // end of the last string seen
    std::uint64_t _shift = 0;
};

} // namespace

void ParseJson(std::string_view text, DataDocument& into) {
    into.Clear();
    Reader& reader = ThreadReader();
    if (reader.parser.max_depth() != kParserDepth) {
        Check(reader.parser.allocate(std::max(text.size(), reader.parser.capacity()), kParserDepth));
    }
    // Copied into the parser's own padded buffer, which it keeps from parse to parse.
    simdjson::dom::element root;
    Check(reader.parser.parse(text.data(), text.size(), true).get(root));
    try {
        TapeWalk(reader.parser, text, into).Run();
    } catch (...) {
        into.Clear();
        throw;
    }
    if (!into.IsComplete()) Malformed("incomplete document");
}

DataDocument ParseJson(std::string_view text) {
    DataDocument document;
    ParseJson(text, document);
    return document;
}

} // namespace engine
