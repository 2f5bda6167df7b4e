#include "engine/serial/json_reader.h"

#include "engine/reflect/serial_context.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

namespace od = simdjson::ondemand;

[[noreturn]] void Malformed(std::string_view why) {
    throw SerialError("malformed JSON: " + std::string(why));
}

void Check(simdjson::error_code error) {
    if (error != simdjson::SUCCESS) Malformed(simdjson::error_message(error));
}

template <class T>
T Take(simdjson::simdjson_result<T>&& result) {
    T value{};
    Check(std::move(result).get(value));
    return value;
}

std::string_view Take(std::string_view value) {
    return value;
}

std::string_view Trimmed(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' ||
                              token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

// A scalar (a value or the document itself when its root is one) into the document.
template <class V>
void Scalar(V& value, od::json_type type, DataDocument& out) {
    switch (type) {
    case od::json_type::number: {
        od::number number = Take(value.get_number());
        switch (number.get_number_type()) {
        case od::number_type::signed_integer: out.Int(number.get_int64()); break;
        case od::number_type::unsigned_integer: out.UInt(number.get_uint64()); break;
        default: out.NumberLiteral(number.get_double(), Trimmed(Take(value.raw_json_token()))); break;
        }
        break;
    }
    case od::json_type::string: out.String(Take(value.get_string())); break;
    case od::json_type::boolean: out.Bool(Take(value.get_bool())); break;
    case od::json_type::null:
        if (!Take(value.is_null())) Malformed("invalid literal");
        out.Null();
        break;
    default: Malformed("unexpected value");
    }
}

struct Frame {
    bool object;
    bool started = false;
    od::object_iterator field{};
    od::object_iterator fieldEnd{};
    od::array_iterator element{};
    od::array_iterator elementEnd{};
};

struct Reader {
    od::parser parser;
    std::string padded;
    const char* end = nullptr; // of the text in `padded`
    std::vector<Frame> open;
};

Reader& ThreadReader() {
    thread_local Reader reader;
    return reader;
}

// Opens the container or writes the scalar; returns whether a container was opened.
bool Value(od::value& value, Reader& reader, DataDocument& out) {
    const od::json_type type = Take(value.type());
    if (type == od::json_type::object || type == od::json_type::array) {
        if (reader.open.size() >= kMaxJsonDepth) {
            Malformed("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        Frame frame;
        frame.object = type == od::json_type::object;
        if (frame.object) {
            od::object object = Take(value.get_object());
            frame.field = Take(object.begin());
            frame.fieldEnd = Take(object.end());
            out.BeginObject();
        } else {
            od::array array = Take(value.get_array());
            frame.element = Take(array.begin());
            frame.elementEnd = Take(array.end());
            out.BeginArray();
        }
        reader.open.push_back(frame);
        return true;
    }
    Scalar(value, type, out);
    return false;
}

void Walk(Reader& reader, DataDocument& out) {
    while (!reader.open.empty()) {
        Frame& frame = reader.open.back();
        // A child is stepped over only once it has been read whole (its own frame closed).
        if (frame.object) {
            if (frame.started) ++frame.field;
            frame.started = true;
            if (!(frame.field != frame.fieldEnd)) {
                reader.open.pop_back();
                out.EndObject();
                continue;
            }
            // Used in place: copying the result out stalls on a store-forwarding miss for every member.
            auto result = *frame.field;
            Check(result.error());
            od::field& field = result.value_unsafe();
            // A key without escapes is taken straight from the text; only others are unescaped.
            const char* raw = field.key().raw();
            const auto* quote =
                static_cast<const char*>(std::memchr(raw, '"', static_cast<std::size_t>(reader.end - raw)));
            const std::size_t length = quote == nullptr ? 0 : static_cast<std::size_t>(quote - raw);
            if (quote != nullptr && std::memchr(raw, '\\', length) == nullptr) {
                out.Key(std::string_view(raw, length));
            } else {
                out.Key(Take(field.unescaped_key()));
            }
            Value(field.value(), reader, out);
        } else {
            if (frame.started) ++frame.element;
            frame.started = true;
            if (!(frame.element != frame.elementEnd)) {
                reader.open.pop_back();
                out.EndArray();
                continue;
            }
            auto result = *frame.element;
            Check(result.error());
            Value(result.value_unsafe(), reader, out);
        }
    }
}

} // namespace

void ParseJson(std::string_view text, DataDocument& into) {
    into.Clear();
    Reader& reader = ThreadReader();
    reader.open.clear();
    reader.padded.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    reader.padded.assign(text);
    reader.end = reader.padded.data() + reader.padded.size();
    // simdjson's own limit sits above ours, so ours always speaks first.
    constexpr std::size_t kParserDepth = kMaxJsonDepth + 16;
    if (reader.parser.capacity() < text.size() || reader.parser.max_depth() != kParserDepth) {
        Check(reader.parser.allocate(std::max(text.size(), reader.parser.capacity()), kParserDepth));
    }
    od::document document;
    Check(reader.parser
              .iterate(simdjson::padded_string_view(reader.padded.data(), reader.padded.size(),
                                                    reader.padded.capacity()))
              .get(document));
    try {
        const od::json_type type = Take(document.type());
        if (type == od::json_type::object || type == od::json_type::array) {
            od::value root = Take(document.get_value());
            Value(root, reader, into);
            Walk(reader, into);
        } else {
            Scalar(document, type, into);
        }
        if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) Malformed("content after the value");
    } catch (...) {
        reader.open.clear();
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
