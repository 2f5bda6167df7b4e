#include "engine/serial/json_reader.h"

#include "engine/base/error.h"
#include "engine/reflect/serial_context.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

namespace {

// Feeds the parser's events straight into the document: no intermediate JSON value is built.
class DocumentSax {
public:
    explicit DocumentSax(DataDocument& document) : _document(&document) {}

    bool null() {
        _document->Null();
        return true;
    }
    bool boolean(bool value) {
        _document->Bool(value);
        return true;
    }
    bool number_integer(std::int64_t value) {
        _document->Int(value);
        return true;
    }
    bool number_unsigned(std::uint64_t value) {
        _document->UInt(value);
        return true;
    }
    bool number_float(double value, const std::string& literal) {
        _document->NumberLiteral(value, literal);
        return true;
    }
    bool string(std::string& value) {
        _document->String(value);
        return true;
    }
    bool binary(nlohmann::json::binary_t&) {
        _error = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) {
        _document->BeginObject();
        return true;
    }
    bool key(std::string& key) {
        _document->Key(key);
        return true;
    }
    bool end_object() {
        _document->EndObject();
        return true;
    }
    bool start_array(std::size_t) {
        _document->BeginArray();
        return true;
    }
    bool end_array() {
        _document->EndArray();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 8: ..." without the library's tag.
        std::string_view text = error.what();
        const std::size_t tagEnd = text.find("] ");
        if (!text.empty() && text.front() == '[' && tagEnd != std::string_view::npos) text.remove_prefix(tagEnd + 2);
        _error.assign(text);
        return false;
    }

    const std::string& Error() const noexcept { return _error; }

private:
    DataDocument* _document;
    std::string _error;
};

} // namespace

DataDocument ParseJson(std::string_view text) {
    DataDocument document;
    DocumentSax sax(document);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const InvalidOperationError& error) {
        throw SerialError(std::string("malformed JSON: ") + error.what());
    }
    if (!ok || !document.IsComplete()) {
        throw SerialError("malformed JSON: " + (sax.Error().empty() ? std::string("incomplete document") : sax.Error()));
    }
    return document;
}

} // namespace engine
