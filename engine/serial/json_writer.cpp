/*
 * Turns a sequence of writer calls into JSON text appended to the caller's string. Each scalar or
 * container start passes through BeforeValue, which checks that a value may stand here and writes
 * the separator, and each finished value ends in AfterValue. The stack _open holds the containers
 * still open with their entry counts, and _keyPending links a key to the value that must follow
 * it. Once the outermost value is finished, no further value is accepted.
 */
#include "engine/serial/json_writer.h"

#include "engine/base/error.h"
#include "engine/reflect/json_text.h"
#include "engine/reflect/serial_context.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// With no format given, to_chars picks the shortest text that reads back to the same value of type
// F. So 1.0 comes out as "1" and gets ".0", while "1e-45" already has an 'e' and stays. The value
// must be finite, or "inf" would become "inf.0".
template <class F>
void AppendFloating(std::string& out, F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out.append(text);
    if (text.find_first_of(".e") == std::string_view::npos) out.append(".0");
}

} // namespace

JsonWriter::JsonWriter(std::string& out, int indent) : _out(&out), _indent(indent) {}

void JsonWriter::NewLine() {
    if (_indent < 0) return;
    _out->push_back('\n');
    // Indentation follows the number of open containers, so callers push or pop a frame before
    // asking for the line that belongs to the new level.
    _out->append(_open.size() * static_cast<std::size_t>(_indent), ' ');
}

void JsonWriter::BeforeValue() {
    if (_open.empty()) {
        if (_complete) throw InvalidOperationError("JSON writer: the document already holds a complete value");
        return;
    }
    Frame& frame = _open.back();
    if (frame.object) {
        if (!_keyPending) throw InvalidOperationError("JSON writer: a value inside an object needs a key first");
        // The key already wrote its comma and line break, so its value follows on the same line
        // and only uses up the pending flag.
        _keyPending = false;
        return;
    }
    if (frame.count++ > 0) _out->push_back(',');
    NewLine();
}

void JsonWriter::AfterValue() noexcept {
    if (_open.empty()) _complete = true;
}

void JsonWriter::BeforeKey() {
    // A pending key is refused too: two keys in a row would leave the first without a value.
    if (_open.empty() || !_open.back().object || _keyPending) {
        throw InvalidOperationError("JSON writer: a key outside an object");
    }
    if (_open.back().count++ > 0) _out->push_back(',');
    NewLine();
}

void JsonWriter::AfterKey() {
    if (_indent >= 0) {
        _out->append(": ");
    } else {
        _out->push_back(':');
    }
    _keyPending = true;
}

void JsonWriter::Key(std::string_view key) {
    BeforeKey();
    WriteString(key);
    AfterKey();
}

void JsonWriter::QuotedKey(std::string_view key, std::string_view quoted) {
    (void)key;
    // The caller supplies the key already in quotes and escaped, since it is appended unchanged.
    BeforeKey();
    _out->append(quoted);
    AfterKey();
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _out->push_back('{');
    // Pushed only after BeforeValue, so the container is counted as an entry of its parent and not
    // of itself.
    _open.push_back(Frame{true, 0});
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _out->push_back('[');
    _open.push_back(Frame{false, 0});
}

void JsonWriter::Close(bool object) {
    if (_open.empty() || _open.back().object != object || _keyPending) {
        throw InvalidOperationError("JSON writer: unbalanced end of object or array");
    }
    const std::size_t count = _open.back().count;
    _open.pop_back();
    // The frame is popped first, so the closing bracket lines up with its parent's level. With no
    // entries the line break is skipped, which gives {} or [].
    if (count > 0) NewLine();
    _out->push_back(object ? '}' : ']');
    AfterValue();
}

void JsonWriter::EndObject() {
    Close(true);
}

void JsonWriter::EndArray() {
    Close(false);
}

void JsonWriter::Null() {
    BeforeValue();
    _out->append("null");
    AfterValue();
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _out->append(value ? "true" : "false");
    AfterValue();
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters each,
    // so the conversion cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    _out->append(buffer, result.ptr);
    AfterValue();
}

void JsonWriter::UInt(std::uint64_t value) {
    BeforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    _out->append(buffer, result.ptr);
    AfterValue();
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        // String does its own BeforeValue and AfterValue, hence the return before the calls below:
        // running both would count the value twice.
        String(std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity"));
        return;
    }
    BeforeValue();
    // The value stays a float here. Widened to double, 0.1f would be written as
    // 0.10000000149011612.
    AppendFloating(*_out, value);
    AfterValue();
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        String(std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity"));
        return;
    }
    BeforeValue();
    AppendFloating(*_out, value);
    AfterValue();
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    WriteString(value);
    AfterValue();
}

void JsonWriter::WriteString(std::string_view text) {
    // Separators written before the exception stay in the output, so the caller must discard the
    // text.
    if (!AppendJsonString(*_out, text)) throw SerialError("text is not valid UTF-8");
}

} // namespace engine
