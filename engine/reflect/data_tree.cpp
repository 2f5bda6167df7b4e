#include "engine/reflect/data_tree.h"

#include "engine/base/error.h"
#include "engine/base/numeric.h"
#include "engine/base/utf8.h"
#include "engine/reflect/serial_context.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

namespace {
constexpr std::uint32_t kMaxIndex = std::numeric_limits<std::uint32_t>::max() - 1;

std::string FormatNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

template <class Int>
std::string FormatInteger(Int value) {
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

bool DataNode::FloatIsIntegral() const noexcept {
    const double d = _document->_nodes[_index].value.d;
    return std::isfinite(d) && std::trunc(d) == d;
}

bool DataNode::AsBool() const noexcept {
    return Kind() == DataKind::Bool && _document->_nodes[_index].value.b;
}

std::optional<std::int64_t> DataNode::FloatToInt64() const noexcept {
    const auto& node = _document->_nodes[_index];
    if (node.kind == DataKind::Float) return ExactIntegerCast<std::int64_t>(node.value.d);
    return std::nullopt;
}

std::optional<std::uint64_t> DataNode::ToUInt64() const noexcept {
    if (_document == nullptr) return std::nullopt;
    const auto& node = _document->_nodes[_index];
    if (node.kind == DataKind::Integer) {
        if (node.bigUnsigned) return node.value.u;
        if (node.value.i < 0) return std::nullopt;
        return static_cast<std::uint64_t>(node.value.i);
    }
    if (node.kind == DataKind::Float) return ExactIntegerCast<std::uint64_t>(node.value.d);
    return std::nullopt;
}

double DataNode::ToDouble() const noexcept {
    if (_document == nullptr) return 0.0;
    const auto& node = _document->_nodes[_index];
    if (node.kind == DataKind::Integer) {
        return node.bigUnsigned ? static_cast<double>(node.value.u) : static_cast<double>(node.value.i);
    }
    if (node.kind == DataKind::Float) return node.value.d;
    return 0.0;
}

std::optional<float> DataNode::ToFloat() const noexcept {
    if (_document == nullptr) return std::nullopt;
    const auto& node = _document->_nodes[_index];
    if (node.kind == DataKind::Integer) {
        // Every 64-bit integer lies inside the float range; the conversion rounds to nearest.
        return node.bigUnsigned ? static_cast<float>(node.value.u) : static_cast<float>(node.value.i);
    }
    if (node.kind != DataKind::Float) return std::nullopt;
    const double d = node.value.d;
    if (node.length > 0) {
        const std::string_view literal = _document->Text(node.textOffset, node.length);
        float result = 0.0f;
        const auto parsed = std::from_chars(literal.data(), literal.data() + literal.size(), result);
        if (parsed.ec == std::errc() && parsed.ptr == literal.data() + literal.size()) return result;
        if (parsed.ec == std::errc::result_out_of_range) {
            if (std::fabs(d) < 1.0) return std::copysign(0.0f, static_cast<float>(d));
            return std::nullopt;
        }
        // Not a literal from_chars knows; fall back to the value.
    }
    if (!std::isfinite(d)) return static_cast<float>(d);
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

std::string_view DataNode::AsString() const noexcept {
    if (Kind() != DataKind::String) return {};
    const auto& node = _document->_nodes[_index];
    return _document->Text(node.textOffset, node.length);
}

std::string_view DataNode::NumberLiteral() const noexcept {
    const DataKind kind = Kind();
    if (kind != DataKind::Integer && kind != DataKind::Float) return {};
    const auto& node = _document->_nodes[_index];
    return _document->Text(node.textOffset, node.length);
}

DataNode DataNode::Find(std::string_view key) const noexcept {
    if (Kind() != DataKind::Object) return DataNode();
    DataNode found;
    for (DataNode child : Children()) {
        if (child.Key() == key) found = child;
    }
    return found;
}

DataNode DataNode::At(std::size_t index) const noexcept {
    if (index >= Size()) return DataNode();
    DataNode child = FirstChild();
    for (std::size_t i = 0; i < index; ++i) child = child.NextSibling();
    return child;
}

std::string DataNode::Describe() const {
    const DataKind kind = Kind();
    if (kind == DataKind::Integer || kind == DataKind::Float) {
        const std::string_view literal = NumberLiteral();
        if (!literal.empty()) return std::string(literal);
        const auto& node = _document->_nodes[_index];
        if (kind == DataKind::Float) return FormatNumber(node.value.d);
        return node.bigUnsigned ? FormatInteger(node.value.u) : FormatInteger(node.value.i);
    }
    return std::string(DataKindName(kind));
}

// ---------------------------------------------------------------------------------------------------------------
// DataDocument

DataDocument::DataDocument() = default;
DataDocument::~DataDocument() = default;
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;

DataNode DataDocument::Root() const noexcept {
    return IsComplete() ? DataNode(this, 0) : DataNode();
}

bool DataDocument::IsComplete() const noexcept {
    return !_nodes.empty() && _open.empty();
}

void DataDocument::Clear() noexcept {
    _nodes.clear();
    _text.clear();
    _open.clear();
    _hasPendingKey = false;
}

std::uint32_t DataDocument::AddText(std::string_view text) {
    if (text.size() > kMaxIndex || _text.size() > kMaxIndex - text.size()) {
        throw InvalidOperationError("data document too large");
    }
    const auto offset = static_cast<std::uint32_t>(_text.size());
    _text.append(text);
    return offset;
}

DataDocument::Node& DataDocument::Append(DataKind kind) {
    if (_nodes.size() >= kMaxIndex) throw InvalidOperationError("data document too large");
    if (_open.empty()) {
        if (!_nodes.empty()) throw InvalidOperationError("data document already holds a complete value");
    } else if (_open.back().isObject && !_hasPendingKey) {
        throw InvalidOperationError("a value inside an object needs a key first");
    }
    return AppendChecked(kind);
}

void DataDocument::Close(DataKind kind) {
    if (_open.empty() || _open.back().isObject != (kind == DataKind::Object) || _hasPendingKey) {
        throw InvalidOperationError("data document: unbalanced end of object or array");
    }
    _nodes[_open.back().node].length = _open.back().count;
    _open.pop_back();
}

void DataDocument::BeginObject() {
    Append(DataKind::Object);
    _open.push_back(Frame{static_cast<std::uint32_t>(_nodes.size() - 1), 0, 0, true});
}

void DataDocument::Key(std::string_view key) {
    if (_open.empty() || !_open.back().isObject || _hasPendingKey) {
        throw InvalidOperationError("data document: a key outside an object");
    }
    _pendingKeyOffset = AddText(key);
    _pendingKeyLength = static_cast<std::uint32_t>(key.size());
    _hasPendingKey = true;
}

void DataDocument::EndObject() {
    Close(DataKind::Object);
}

void DataDocument::BeginArray() {
    Append(DataKind::Array);
    _open.push_back(Frame{static_cast<std::uint32_t>(_nodes.size() - 1), 0, 0, false});
}

void DataDocument::EndArray() {
    Close(DataKind::Array);
}

void DataDocument::Null() {
    Append(DataKind::Null);
}

void DataDocument::Bool(bool value) {
    Append(DataKind::Bool).value.b = value;
}

void DataDocument::Int(std::int64_t value) {
    Append(DataKind::Integer).value.i = value;
}

void DataDocument::UInt(std::uint64_t value) {
    SetUnsigned(Append(DataKind::Integer), value);
}

void DataDocument::Float(float value) {
    // The double holds the float exactly, so ToFloat gives it back unchanged.
    Append(DataKind::Float).value.d = static_cast<double>(value);
}

void DataDocument::Double(double value) {
    Append(DataKind::Float).value.d = value;
}

void DataDocument::String(std::string_view value) {
    if (!IsValidUtf8(value)) throw SerialError("text is not valid UTF-8");
    const std::uint32_t offset = AddText(value);
    Node& node = Append(DataKind::String);
    node.textOffset = offset;
    node.length = static_cast<std::uint32_t>(value.size());
}

void DataDocument::NumberLiteral(double value, std::string_view literal) {
    const std::uint32_t offset = AddText(literal);
    Node& node = Append(DataKind::Float);
    node.value.d = value;
    node.textOffset = offset;
    node.length = static_cast<std::uint32_t>(literal.size());
}

} // namespace engine
