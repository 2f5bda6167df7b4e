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
#include <vector>

namespace engine {

namespace {

// A float found on the tape: its word and its place among the numbers, in text order.
struct FloatAt {
    std::size_t word;
    std::size_t number;
};

// The DOM parser picks the best kernel for this CPU at run time; the on-demand parser would run the one the
// code was compiled for (the generic one for baseline x86-64), several times slower.
struct Reader {
    simdjson::dom::parser parser;
    std::vector<FloatAt> floats;
};

Reader& ThreadReader() {
    thread_local Reader reader;
    return reader;
}

[[noreturn]] void Malformed(std::string_view why) {
    throw SerialError("malformed JSON: " + std::string(why));
}

[[noreturn]] void TooDeep() {
    Malformed("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

void Check(simdjson::error_code error) {
    if (error == simdjson::DEPTH_ERROR) TooDeep();
    if (error != simdjson::SUCCESS) Malformed(simdjson::error_message(error));
}

bool IsNumberChar(char c) noexcept {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool StartsNumber(char c) noexcept {
    return c == '-' || (c >= '0' && c <= '9');
}

// Takes simdjson's tape and string buffer into the document (the document's tape has the same layout, see
// data_tree.h) and gives each float its literal, which the tape does not keep. A float's place in the text comes
// from simdjson's structural index, which lists every token in text order: the n-th number on the tape is the n-th
// token that starts like a number.
class TapeCopy {
public:
    TapeCopy(const simdjson::dom::parser& parser, std::string_view text, std::vector<FloatAt>& floats)
        : _tape(parser.doc.tape.get()), _strings(parser.doc.string_buf.get()),
          _structurals(parser.implementation->structural_indexes.get()),
          _tokens(parser.implementation->n_structural_indexes), _text(text), _floats(floats) {}

    void Into(DataDocument& document) {
        const std::uint64_t* tape = _tape;
        const std::size_t words = static_cast<std::size_t>(tape[0] & kPayload);
        // One pass over the tape for the end of the string buffer and the floats; a number takes two words.
        std::uint64_t lastString = 0;
        bool anyString = false;
        std::size_t numbers = 0;
        _floats.clear();
        for (std::size_t i = 1; i + 1 < words;) {
            const std::uint64_t word = tape[i];
            const char tag = static_cast<char>(word >> 56);
            // Without branches on the tag, which follows the text's shape: only floats, which are rare, branch.
            const bool number = tag == 'l' || tag == 'u' || tag == 'd';
            const bool string = tag == '"';
            lastString = string ? (word & kPayload) : lastString;
            anyString |= string;
            if (tag == 'd') _floats.push_back(FloatAt{i, numbers});
            numbers += number;
            i += 1 + static_cast<std::size_t>(number);
        }
        std::size_t stringsEnd = 0;
        if (anyString) {
            std::uint32_t length = 0;
            std::memcpy(&length, _strings + lastString, sizeof(length));
            stringsEnd = static_cast<std::size_t>(lastString) + sizeof(length) + length + 1;
        }
        DataDocument::Loader loader(document);
        loader.Assign(tape, words, reinterpret_cast<const char*>(_strings), stringsEnd);
        for (const FloatAt& at : _floats) {
            double value = 0.0;
            std::memcpy(&value, &tape[at.word + 1], sizeof(value));
            loader.SetLiteral(at.word, Literal(value, at.number));
        }
    }

private:
    static constexpr std::uint64_t kPayload = (std::uint64_t{1} << 56) - 1;

    // The text of the number-th number, checked against its value.
    std::string_view Literal(double value, std::size_t number) {
        while (_token < _tokens) {
            const std::size_t start = _structurals[_token++];
            if (start >= _text.size() || !StartsNumber(_text[start])) continue;
            if (_numbers++ != number) continue;
            std::size_t stop = start + 1;
            while (stop < _text.size() && IsNumberChar(_text[stop])) ++stop;
            const std::string_view literal = _text.substr(start, stop - start);
            double check = 0.0;
            const auto parsed = std::from_chars(literal.data(), literal.data() + literal.size(), check);
            if (parsed.ec == std::errc() && check == value && std::signbit(check) == std::signbit(value)) {
                return literal;
            }
            break;
        }
        // Only if simdjson's token order ever changed (the literal found is not this number's): the shortest text
        // that reads back to the value.
        const auto result = std::to_chars(_shortest, _shortest + sizeof(_shortest), value);
        return std::string_view(_shortest, static_cast<std::size_t>(result.ptr - _shortest));
    }

    const std::uint64_t* _tape;
    const std::uint8_t* _strings;
    const std::uint32_t* _structurals;
    std::size_t _tokens;
    std::string_view _text;
    std::vector<FloatAt>& _floats;
    std::size_t _token = 0;   // next token of the structural index to look at
    std::size_t _numbers = 0; // numbers among the tokens looked at
    char _shortest[32];
};

} // namespace

void ParseJson(std::string_view text, DataDocument& into) {
    into.Clear();
    Reader& reader = ThreadReader();
    // simdjson's depth limit is ours: it takes exactly kMaxJsonDepth levels.
    if (reader.parser.max_depth() != kMaxJsonDepth) {
        Check(reader.parser.allocate(std::max(text.size(), reader.parser.capacity()), kMaxJsonDepth));
    }
    // Copied into the parser's own padded buffer, which it keeps from parse to parse.
    simdjson::dom::element root;
    Check(reader.parser.parse(text.data(), text.size(), true).get(root));
    try {
        TapeCopy(reader.parser, text, reader.floats).Into(into);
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
