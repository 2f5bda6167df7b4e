/*
 * Stores a tree of values as one flat tape of 64-bit words, with keys and strings in a separate
 * text buffer. For each value written, BeforeValue checks that it may stand here, its words are
 * appended, and AfterValue counts it in its container or completes the document. Close goes back
 * and patches the container's opening word with its count and end. A DataNode is a position on the
 * tape read through a pointer to the document, so the document must outlive it, and Root gives an
 * empty node until the top value is finished.
 */
#include "engine/reflect/data_tree.h"

#include "engine/base/error.h"
#include "engine/base/numeric.h"
#include "engine/base/utf8.h"
#include "engine/reflect/serial_context.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {
// One below the 32-bit maximum, so an index or offset plus one still fits in 32 bits.
constexpr std::uint32_t kMaxIndex = std::numeric_limits<std::uint32_t>::max() - 1;

std::string FormatNumber(double value) {
    char buffer[64];
    // Without a precision to_chars writes the shortest text that reads back as the same double, at
    // most 24 characters, so the buffer cannot run out.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

template <class Int>
std::string FormatInteger(Int value) {
    // The longest 64-bit integers take 20 characters, sign included.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}
} // namespace

std::string_view DataKindName(DataKind kind) noexcept {
    switch (kind) {
    case DataKind::Null: return "null";
    case DataKind::Bool: return "boolean";
    case DataKind::Integer: return "integer";
    case DataKind::Float: return "number";
    case DataKind::String: return "string";
    case DataKind::Array: return "array";
    case DataKind::Object: return "object";
    }
    return "unknown";
}


DataWriter::~DataWriter() = default;

// ---------------------------------------------------------------------------------------------------------------
// DataNode

namespace {
// Copies the bit pattern, since reading the word through a double pointer would be undefined;
// DoubleWord is the inverse.
double DoubleBits(std::uint64_t word) noexcept {
    double d = 0.0;
    std::memcpy(&d, &word, sizeof(d));
    return d;
}

std::uint64_t DoubleWord(double value) noexcept {
    std::uint64_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}
} // namespace

bool DataNode::FloatIsIntegral() const noexcept {
    // A number takes two words, the tagged one and then its bits. The node must already be known
    // to be a float, as neither tag nor document is checked here.
    const double d = DoubleBits(_document->At(_index + 1));
    // Infinity equals its own trunc, so the finite test is needed to keep it out.
    return std::isfinite(d) && std::trunc(d) == d;
}

std::optional<std::int64_t> DataNode::FloatToInt64() const noexcept {
    return ExactIntegerCast<std::int64_t>(DoubleBits(_document->At(_index + 1)));
}

std::optional<std::uint64_t> DataNode::ToUInt64() const noexcept {
    if (_document == nullptr) return std::nullopt;
    // Read before the tag is known; on a written tape some word always follows a value, at least
    // the closing root word, and it is ignored for other tags.
    const std::uint64_t value = _document->At(_index + 1);
    switch (Tag()) {
    case 'u': return value;
    case 'l':
        // The word holds two's complement, so a negative number has to be refused here or it would
        // come out as a huge unsigned one.
        if (static_cast<std::int64_t>(value) < 0) return std::nullopt;
        return value;
    case 'd': return ExactIntegerCast<std::uint64_t>(DoubleBits(value));
    default: return std::nullopt;
    }
}

double DataNode::ToDouble() const noexcept {
    if (_document == nullptr) return 0.0;
    const std::uint64_t value = _document->At(_index + 1);
    switch (Tag()) {
    case 'u': return static_cast<double>(value);
    case 'l': return static_cast<double>(static_cast<std::int64_t>(value));
    case 'd': return DoubleBits(value);
    default: return 0.0;
    }
}

std::optional<float> DataNode::ToFloat() const noexcept {
    if (_document == nullptr) return std::nullopt;
    const std::uint64_t value = _document->At(_index + 1);
    const char tag = Tag();
    // Every 64-bit integer lies inside the float range; the conversion rounds to nearest.
    if (tag == 'u') return static_cast<float>(value);
    if (tag == 'l') return static_cast<float>(static_cast<std::int64_t>(value));
    if (tag != 'd') return std::nullopt;
    const double d = DoubleBits(value);
    const std::string_view literal = NumberLiteral();
    // Parsing the original text straight to float rounds once; going through the double rounds
    // twice and can land on a neighbouring float.
    if (!literal.empty()) {
        float result = 0.0f;
        const auto parsed = std::from_chars(literal.data(), literal.data() + literal.size(), result);
        if (parsed.ec == std::errc() && parsed.ptr == literal.data() + literal.size()) return result;
        // from_chars reports too large and too small alike, so the double decides: 1e-60 becomes a
        // signed zero, 1e60 gives no value.
        if (parsed.ec == std::errc::result_out_of_range) {
            if (std::fabs(d) < 1.0) return std::copysign(0.0f, static_cast<float>(d));
            return std::nullopt;
        }
        // Not a literal from_chars knows; fall back to the value.
    }
    // Infinities and NaN pass as they are; only finite values beyond the float range are refused
    // below.
    if (!std::isfinite(d)) return static_cast<float>(d);
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

std::string_view DataNode::NumberLiteral() const noexcept {
    if (_document == nullptr) return {};
    const std::uint64_t word = Word();
    // The payload is the text offset plus one, so zero can mean that no literal was kept while
    // offset 0 stays usable.
    if (DataDocument::TagOf(word) != 'd' || (word & DataDocument::kPayload) == 0) return {};
    return _document->TextAt((word & DataDocument::kPayload) - 1);
}

// Walks the siblings, so the cost grows with their number; unlike the count stored in the opening
// word, the result is not capped.
std::size_t DataNode::CountChildren() const noexcept {
    std::size_t count = 0;
    for (DataNode child = FirstChild(); child; child = child.NextSibling()) ++count;
    return count;
}

DataNode DataNode::Find(std::string_view key) const noexcept {
    if (Kind() != DataKind::Object) return DataNode();
    DataNode found;
    for (DataNode child : Children()) {
        // No early exit, so the last of several equal keys wins: with a = 1 and then a = 2, the
        // node for 2 is returned.
        if (child.Key() == key) found = child;
    }
    return found;
}

DataNode DataNode::At(std::size_t index) const noexcept {
    if (index >= Size()) return DataNode();
    DataNode child = FirstChild();
    // Steps along from the first child, so a loop over At takes quadratic time; Children() is the
    // way to visit them all.
    for (std::size_t i = 0; i < index; ++i) child = child.NextSibling();
    return child;
}

std::string DataNode::Describe() const {
    const DataKind kind = Kind();
    if (kind == DataKind::Integer || kind == DataKind::Float) {
        const std::string_view literal = NumberLiteral();
        // Shows the number as it was written, 1e3 rather than 1000; values other than numbers give
        // just their kind's name.
        if (!literal.empty()) return std::string(literal);
        const std::uint64_t value = _document->At(_index + 1);
        if (kind == DataKind::Float) return FormatNumber(DoubleBits(value));
        return Tag() == 'u' ? FormatInteger(value) : FormatInteger(static_cast<std::int64_t>(value));
    }
    return std::string(DataKindName(kind));
}

// ---------------------------------------------------------------------------------------------------------------
// DataDocument

DataDocument::DataDocument() = default;
DataDocument::~DataDocument() = default;
// Nodes point at the document object, so those taken before a move still refer to the object moved
// from.
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;

DataNode DataDocument::Root() const noexcept {
    // Index 0 is the opening root word, so the top value starts at 1.
    return _complete ? DataNode(this, 1, false) : DataNode();
}

bool DataDocument::IsComplete() const noexcept {
    return _complete;
}

void DataDocument::Clear() noexcept {
    _tape.clear();
    _text.clear();
    _open.clear();
    _hasPendingKey = false;
    _complete = false;
}

std::uint32_t DataDocument::AddText(std::string_view text) {
    // Each text is stored as a four-byte length, its characters and a closing zero; the length
    // does not count the zero.
    const std::size_t room = sizeof(std::uint32_t) + 1;
    // Subtracting from the limit avoids an overflowing sum, and the first test keeps the second
    // one's subtraction from wrapping below zero.
    if (text.size() > kMaxIndex - room || _text.size() > kMaxIndex - room - text.size()) {
        throw InvalidOperationError("data document too large");
    }
    const auto offset = static_cast<std::uint32_t>(_text.size());
    const auto length = static_cast<std::uint32_t>(text.size());
    char prefix[sizeof(length)];
    std::memcpy(prefix, &length, sizeof(length));
    _text.append(prefix, sizeof(prefix));
    _text.append(text);
    _text.push_back('\0');
    // The offset is that of the length prefix, not of the first character.
    return offset;
}

void DataDocument::BeforeValue() {
    if (_tape.size() >= kMaxIndex - 2) throw InvalidOperationError("data document too large");
    if (_open.empty()) {
        // With no container open, a tape that is not empty already holds its one top value.
        if (!_tape.empty()) throw InvalidOperationError("data document already holds a complete value");
        // A placeholder, which AfterValue overwrites once the length is known.
        _tape.push_back(Word('r'));
    } else if (_open.back().isObject && !_hasPendingKey) {
        throw InvalidOperationError("a value inside an object needs a key first");
    }
    _hasPendingKey = false;
}

void DataDocument::AfterValue() noexcept {
    if (_open.empty()) {
        // Size plus one counts the closing word pushed next: a lone true gives root, t, root, and
        // the first word carries 3.
        _tape[0] = Word('r', _tape.size() + 1);
        _tape.push_back(Word('r'));
        _complete = true;
    } else {
        // Keys do not come through here, so an object counts its members, not its words.
        ++_open.back().count;
    }
}

void DataDocument::Close(bool isObject) {
    // A key still waiting for its value also blocks the end of its object.
    if (_open.empty() || _open.back().isObject != isObject || _hasPendingKey) {
        throw InvalidOperationError("data document: unbalanced end of object or array");
    }
    const Frame frame = _open.back();
    // Popped before AfterValue, so that the finished container is counted in its parent or, with
    // none left, completes the document.
    _open.pop_back();
    _tape.push_back(Word(isObject ? '}' : ']', frame.open));
    const std::uint64_t count = std::min<std::uint64_t>(frame.count, kMaxCount);
    // The count sits above bit 32 and the index just past the end below it. For a top-level array
    // holding true, the opening word is at 1 and the end at 3, so it stores count 1 and index 4.
    _tape[frame.open] = Word(isObject ? '{' : '[', (count << 32) | _tape.size());
    AfterValue();
}

void DataDocument::BeginObject() {
    BeforeValue();
    // Records the index the opening word is about to get, so it must come after BeforeValue, which
    // may push the root word, and before the push below.
    _open.push_back(Frame{static_cast<std::uint32_t>(_tape.size()), 0, true});
    _tape.push_back(Word('{'));
}

void DataDocument::Key(std::string_view key) {
    if (_open.empty() || !_open.back().isObject || _hasPendingKey) {
        throw InvalidOperationError("data document: a key outside an object");
    }
    // Keys and string values share a tag; only their place on the tape tells them apart.
    _tape.push_back(Word('"', AddText(key)));
    _hasPendingKey = true;
}

void DataDocument::EndObject() {
    Close(true);
}

void DataDocument::BeginArray() {
    BeforeValue();
    _open.push_back(Frame{static_cast<std::uint32_t>(_tape.size()), 0, false});
    _tape.push_back(Word('['));
}

void DataDocument::EndArray() {
    Close(false);
}

void DataDocument::Null() {
    BeforeValue();
    _tape.push_back(Word('n'));
    AfterValue();
}

void DataDocument::Bool(bool value) {
    BeforeValue();
    _tape.push_back(Word(value ? 't' : 'f'));
    AfterValue();
}

void DataDocument::PushNumber(char tag, std::uint64_t payload, std::uint64_t bits) {
    BeforeValue();
    _tape.push_back(Word(tag, payload));
    _tape.push_back(bits);
    AfterValue();
}

void DataDocument::Int(std::int64_t value) {
    PushNumber('l', 0, static_cast<std::uint64_t>(value));
}

void DataDocument::UInt(std::uint64_t value) {
    // The tag u is kept for values above the signed maximum, so 5 gives the same words through
    // UInt as through Int.
    PushNumber(value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? 'u' : 'l', 0, value);
}

void DataDocument::Float(float value) {
    // The double holds the float exactly, so ToFloat gives it back unchanged.
    Double(static_cast<double>(value));
}

void DataDocument::Double(double value) {
    PushNumber('d', 0, DoubleWord(value));
}

void DataDocument::String(std::string_view value) {
    // Checked before the tape is touched, so bad text leaves the document unchanged.
    if (!IsValidUtf8(value)) throw SerialError("text is not valid UTF-8");
    BeforeValue();
    _tape.push_back(Word('"', AddText(value)));
    AfterValue();
}

void DataDocument::NumberLiteral(double value, std::string_view literal) {
    PushNumber('d', std::uint64_t{AddText(literal)} + 1, DoubleWord(value));
}

// ---------------------------------------------------------------------------------------------------------------
// DataDocument::Loader

void DataDocument::Loader::Assign(const std::uint64_t* words, std::size_t count, const char* text,
                                  std::size_t size) {
    if (count > kMaxIndex || size > kMaxIndex) throw InvalidOperationError("data document too large");
    // Also drops open containers and a pending key left by unfinished writing.
    _document.Clear();
    // The words are copied as given, so the caller must supply a whole tape, both root words
    // included.
    _document._tape.assign(words, words + count);
    _document._text.assign(text, size);
    _document._complete = true;
}

void DataDocument::Loader::SetLiteral(std::size_t index, std::string_view literal) {
    // Replaces only the tagged word; the bits in the next word stay, so index must be that of a
    // float's first word.
    _document._tape[index] = DataDocument::Word('d', std::uint64_t{_document.AddText(literal)} + 1);
}

} // namespace engine
