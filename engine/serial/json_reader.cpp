#include "engine/serial/json_reader.h"

#include "engine/reflect/serial_context.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// The DOM parser picks the best kernel for this CPU at run time; the on-demand parser would run the one the
// code was compiled for (the generic one for baseline x86-64), several times slower.
struct Reader {
    simdjson::dom::parser parser;
    std::vector<std::size_t> floats; // the words of the floats, in text order
    std::vector<std::uint32_t> containers;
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

bool IsNumberWord(std::uint64_t word) noexcept {
    const char tag = static_cast<char>(word >> 56);
    return tag == 'l' || tag == 'u' || tag == 'd';
}

// Takes simdjson's tape and string buffer into the document (the document's tape has the same layout, see
// data_tree.h) and gives each float its literal, which the tape does not keep. Neither needs a walk over every
// value:
// - Strings fill the buffer in text order, so its end is that of the last string on the tape, found by hopping over
//   the members of the last containers only.
// - A float is a 'd' word; other words with that top byte are the second words of numbers. Its literal is the next
//   number token of simdjson's structural index (every token in text order) that is written as a float.
class TapeCopy {
public:
    TapeCopy(const simdjson::dom::parser& parser, std::string_view text, std::vector<std::size_t>& floats,
             std::vector<std::uint32_t>& containers)
        : _tape(parser.doc.tape.get()), _strings(parser.doc.string_buf.get()),
          _structurals(parser.implementation->structural_indexes.get()),
          _tokens(parser.implementation->n_structural_indexes), _text(text), _floats(floats),
          _containers(containers) {}

    void Into(DataDocument& document) {
        const std::uint64_t* tape = _tape;
        const std::size_t words = static_cast<std::size_t>(tape[0] & kPayload);
        _floats.clear();
        _containers.clear();
        std::size_t stringsEnd = 0;
        if (const std::optional<std::uint64_t> last = LastString(1, words - 1)) {
            std::uint32_t length = 0;
            std::memcpy(&length, _strings + *last, sizeof(length));
            stringsEnd = static_cast<std::size_t>(*last) + sizeof(length) + length + 1;
        }
        FindFloats(words);
        DataDocument::Loader loader(document);
        loader.Assign(tape, words, reinterpret_cast<const char*>(_strings), stringsEnd);
        for (const std::size_t at : _floats) {
            double value = 0.0;
            std::memcpy(&value, &tape[at + 1], sizeof(value));
            loader.SetLiteral(at, Literal(value));
        }
    }

private:
    static constexpr std::uint64_t kPayload = (std::uint64_t{1} << 56) - 1;

    // The payload of the last string (or key) among the values in [from, to), which are siblings: the last one seen
    // at this level, unless a container after it holds one. Containers are looked into latest first.
    std::optional<std::uint64_t> LastString(std::size_t from, std::size_t to) {
        const std::size_t mark = _containers.size();
        std::optional<std::uint64_t> last;
        for (std::size_t i = from; i < to;) {
            const std::uint64_t word = _tape[i];
            const char tag = static_cast<char>(word >> 56);
            if (tag == '"') {
                last = word & kPayload;
                _containers.resize(mark);
                ++i;
            } else if (tag == '{' || tag == '[') {
                _containers.push_back(static_cast<std::uint32_t>(i));
                i = static_cast<std::uint32_t>(word);
            } else {
                i += IsNumberWord(word) ? 2 : 1;
            }
        }
        while (_containers.size() > mark) {
            const std::uint32_t open = _containers.back();
            _containers.pop_back();
            const auto close = static_cast<std::uint32_t>(_tape[open]) - 1;
            if (const std::optional<std::uint64_t> inner = LastString(open + 1, close)) {
                _containers.resize(mark);
                return inner;
            }
        }
        return last;
    }

    // Every 'd' word that starts a value, in order. A candidate is told from a number's second word by walking from
    // a word known to start something: the last one found, or the word after a run of number-like words before the
    // candidate. Each word is walked at most once.
    void FindFloats(std::size_t words) {
        const std::uint64_t* tape = _tape;
        std::size_t known = 1;
        // Blocks of words are first tested for any candidate without branches, four words at a time.
        constexpr std::size_t kBlock = 16;
        constexpr auto kFloat = static_cast<std::uint64_t>('d');
        for (std::size_t block = 1; block + 1 < words; block += kBlock) {
            const std::size_t stop = std::min(block + kBlock, words - 1);
            bool any = false;
            std::size_t i = block;
            for (; i + 4 <= stop; i += 4) {
                any |= ((tape[i] >> 56) == kFloat) | ((tape[i + 1] >> 56) == kFloat) |
                       ((tape[i + 2] >> 56) == kFloat) | ((tape[i + 3] >> 56) == kFloat);
            }
            for (; i < stop; ++i) any |= (tape[i] >> 56) == kFloat;
            if (!any) continue;
            for (i = block; i < stop; ++i) {
                if (static_cast<char>(tape[i] >> 56) != 'd' || i < known) continue;
                std::size_t at = i;
                while (at > known && IsNumberWord(tape[at - 1])) --at;
                while (at < i) at += IsNumberWord(tape[at]) ? 2 : 1;
                if (at == i) {
                    _floats.push_back(i);
                    known = i + 2;
                } else {
                    known = at;
                }
            }
        }
    }

    // The text of the next float, checked against its value.
    std::string_view Literal(double value) {
        while (_token < _tokens) {
            const std::size_t start = _structurals[_token++];
            if (start >= _text.size() || !StartsNumber(_text[start])) continue;
            // A number written with a fraction or an exponent: simdjson reads exactly those as floats.
            std::size_t stop = start + 1;
            bool isFloat = false;
            for (; stop < _text.size() && IsNumberChar(_text[stop]); ++stop) {
                const char c = _text[stop];
                isFloat |= c == '.' || c == 'e' || c == 'E';
            }
            if (!isFloat) continue;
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
    std::vector<std::size_t>& _floats;
    std::vector<std::uint32_t>& _containers; // opening words still to look into, for LastString
    std::size_t _token = 0; // next token of the structural index to look at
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
        TapeCopy(reader.parser, text, reader.floats, reader.containers).Into(into);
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
