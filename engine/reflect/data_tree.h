#pragma once
// The format-neutral data tree that field codecs write to and read from. engine/serial turns it into JSON text
// and back; the codecs (FieldTraits) never see a JSON library.
//
// - DataWriter is a push interface (objects, arrays, scalars), implemented by the JSON text writer and by
//   DataDocument itself.
// - DataDocument is a parsed tree kept in two flat arrays (nodes and text), so reading a large document makes
//   a handful of allocations. A number keeps its literal text: a float field parses the literal as a float, so
//   the value read is the float nearest to the text, with no rounding through double on the way.
// - DataNode is a cheap handle to one node of a document; it stays valid as long as the document lives and is
//   not changed.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DataKind : std::uint8_t { Null, Bool, Integer, Float, String, Array, Object };

// "null", "boolean", "integer", "number", "string", "array", "object".
std::string_view DataKindName(DataKind kind) noexcept;

class DataWriter {
public:
    virtual ~DataWriter();

    virtual void BeginObject() = 0;
    // The key of the next value inside an object.
    virtual void Key(std::string_view key) = 0;
    // The same key with its quoted JSON form made beforehand (FieldInfo::QuotedName), for text writers to copy.
    virtual void QuotedKey(std::string_view key, std::string_view quoted) {
        (void)quoted;
        Key(key);
    }
    virtual void EndObject() = 0;
    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
    virtual void Null() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Int(std::int64_t value) = 0;
    virtual void UInt(std::uint64_t value) = 0;
    // A 32-bit float: text writers give the shortest form that reads back to the same float.
    virtual void Float(float value) = 0;
    virtual void Double(double value) = 0;
    // UTF-8 text; SerialError("text is not valid UTF-8") for anything else.
    virtual void String(std::string_view value) = 0;
};

class DataDocument;
class DataChildRange;

class DataNode {
public:
    // An invalid node (no document); Find and At return one when nothing matches.
    DataNode() noexcept = default;

    bool IsValid() const noexcept { return _document != nullptr; }
    explicit operator bool() const noexcept { return IsValid(); }

    inline DataKind Kind() const noexcept;
    bool IsNull() const noexcept { return Kind() == DataKind::Null; }
    // A number node that holds a whole value: an integer, or a finite float without a fraction.
    inline bool IsIntegral() const noexcept;

    bool AsBool() const noexcept;
    // The value when it is a whole number within the type's range (integer nodes exactly; float nodes only when
    // finite and without a fraction); none otherwise, also for non-numbers.
    inline std::optional<std::int64_t> ToInt64() const noexcept;
    std::optional<std::uint64_t> ToUInt64() const noexcept;
    // An integer node within the int64 range: stores its value and returns true; false for anything else (float
    // nodes included, which ToInt64 also takes). For hot readers: no optional passes through memory.
    inline bool TryGetInt64(std::int64_t& value) const noexcept;
    // A number node as double (integers beyond 2^53 round). 0 for non-numbers.
    double ToDouble() const noexcept;
    // A number node as the float nearest to its literal (or to its value when it has no literal); none when the
    // magnitude is beyond the float range. Values below the smallest float become a signed zero.
    std::optional<float> ToFloat() const noexcept;
    std::string_view AsString() const noexcept;
    // The literal text of a parsed number; empty for numbers that were written through the DataWriter interface.
    std::string_view NumberLiteral() const noexcept;
    // For a member of an object: its key.
    inline std::string_view Key() const noexcept;

    // Arrays and objects: the number of children.
    inline std::size_t Size() const noexcept;
    inline DataNode FirstChild() const noexcept;
    inline DataNode NextSibling() const noexcept;
    // Object member by key (the last one when a key repeats); invalid when absent or not an object.
    DataNode Find(std::string_view key) const noexcept;
    // Child by position (walks the children); invalid when out of range.
    DataNode At(std::size_t index) const noexcept;

    // The same node of the same document.
    friend bool operator==(const DataNode&, const DataNode&) noexcept = default;

    // Short description for messages: the kind name, or the literal of a number ("2.5").
    std::string Describe() const;

    // Range over the children: `for (DataNode child : node.Children())`.
    DataChildRange Children() const noexcept;

private:
    friend class DataDocument;
    DataNode(const DataDocument* document, std::uint32_t index) noexcept : _document(document), _index(index) {}
    std::optional<std::int64_t> FloatToInt64() const noexcept;
    bool FloatIsIntegral() const noexcept;

    const DataDocument* _document = nullptr;
    std::uint32_t _index = 0;
};

class DataNodeIterator {
public:
    explicit DataNodeIterator(DataNode node) noexcept : _node(node) {}
    DataNode operator*() const noexcept { return _node; }
    DataNodeIterator& operator++() noexcept {
        _node = _node.NextSibling();
        return *this;
    }
    friend bool operator==(const DataNodeIterator& a, const DataNodeIterator& b) noexcept {
        return a._node == b._node;
    }

private:
    DataNode _node;
};

class DataChildRange {
public:
    explicit DataChildRange(DataNode first) noexcept : _first(first) {}
    DataNodeIterator begin() const noexcept { return DataNodeIterator(_first); }
    DataNodeIterator end() const noexcept { return DataNodeIterator(DataNode()); }

private:
    DataNode _first;
};

inline DataChildRange DataNode::Children() const noexcept {
    return DataChildRange(FirstChild());
}

class DataDocument final : public DataWriter {
public:
    DataDocument();
    ~DataDocument() override;
    DataDocument(DataDocument&&) noexcept;
    DataDocument& operator=(DataDocument&&) noexcept;
    DataDocument(const DataDocument&) = delete;
    DataDocument& operator=(const DataDocument&) = delete;

    // The top value once one complete value has been written; invalid before.
    DataNode Root() const noexcept;
    bool IsComplete() const noexcept;
    void Clear() noexcept;

    void BeginObject() override;
    void Key(std::string_view key) override;
    void EndObject() override;
    void BeginArray() override;
    void EndArray() override;
    void Null() override;
    void Bool(bool value) override;
    void Int(std::int64_t value) override;
    void UInt(std::uint64_t value) override;
    void Float(float value) override;
    void Double(double value) override;
    void String(std::string_view value) override;
    // A float number as parsed from text: the value as double and the literal it came from.
    void NumberLiteral(double value, std::string_view literal);

    class Filler;

private:
    friend class DataNode;

    struct Node {
        DataKind kind = DataKind::Null;
        bool bigUnsigned = false; // an integer above the int64 range, held in `u`
        std::uint32_t next = 0;   // next sibling; 0 for none (the root is never a sibling)
        std::uint32_t keyOffset = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t textOffset = 0; // a string's bytes or a number's literal
        // The children of an array or object, or the bytes of a string's or number's text: one field keeps the
        // node at 32 bytes, and a parsed document is mostly nodes.
        std::uint32_t length = 0;
        union {
            std::int64_t i;
            std::uint64_t u;
            double d;
            bool b;
        } value{};
    };
    struct Frame {
        std::uint32_t node;
        std::uint32_t lastChild; // 0 while the container has no child yet
        std::uint32_t count;     // children so far; the node gets it when the container closes
        bool isObject;
    };

    Node& Append(DataKind kind);
    // Append once the writer's checks have passed (or the caller's input was checked before).
    inline Node& AppendChecked(DataKind kind);
    static void SetUnsigned(Node& node, std::uint64_t value) noexcept {
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            node.bigUnsigned = true;
            node.value.u = value;
        } else {
            node.value.i = static_cast<std::int64_t>(value);
        }
    }
    void Close(DataKind kind);
    std::uint32_t AddText(std::string_view text);
    std::string_view Text(std::uint32_t offset, std::uint32_t length) const noexcept {
        return std::string_view(_text.data() + offset, length);
    }

    std::vector<Node> _nodes;
    std::string _text;
    std::vector<Frame> _open;
    std::uint32_t _pendingKeyOffset = 0;
    std::uint32_t _pendingKeyLength = 0;
    bool _hasPendingKey = false;
};

// Fills a document from a parser that has checked its input itself (balanced ends, a key before each value inside
// an object, one value at the top), without the writer's checks on every step. Keys and strings are not copied one
// by one: they refer by offset to text the parser appends in blocks (AppendText), so a large document costs a
// handful of copies. Begins by clearing the document and reserving room for `maxNodes` values (the parser's upper
// bound), so no append grows the node array; the document keeps that room from fill to fill.
class DataDocument::Filler {
public:
    Filler(DataDocument& document, std::size_t maxNodes) : _document(document) {
        document.Clear();
        document._nodes.reserve(maxNodes);
        // A frame for the top, so every value has a parent frame; Finish takes it away.
        document._open.push_back(Frame{0, 0, 0, false});
    }

    // Text for keys and strings to refer to; returns its offset. InvalidOperationError past 4 GiB.
    std::uint32_t AppendText(std::string_view text) { return _document.AddText(text); }

    // The key of the next value: bytes already appended.
    void Key(std::uint32_t offset, std::uint32_t length) noexcept {
        _keyOffset = offset;
        _keyLength = length;
    }
    void BeginObject() { Open(DataKind::Object); }
    void BeginArray() {
        Open(DataKind::Array);
        _keyLength = 0; // elements have no key
    }
    void End() noexcept {
        const Frame& frame = _document._open.back();
        _document._nodes[frame.node].length = frame.count;
        _document._open.pop_back();
        _keyLength = 0;
    }
    void Null() { Add(DataKind::Null); }
    void Bool(bool value) { Add(DataKind::Bool).value.b = value; }
    void Int(std::int64_t value) { Add(DataKind::Integer).value.i = value; }
    void UInt(std::uint64_t value) { SetUnsigned(Add(DataKind::Integer), value); }
    // Valid UTF-8, already appended.
    void String(std::uint32_t offset, std::uint32_t length) { Add(DataKind::String, offset, length); }
    // A float number and its literal, already appended.
    void NumberLiteral(double value, std::uint32_t offset, std::uint32_t length) {
        Add(DataKind::Float, offset, length).value.d = value;
    }
    // Once the top value is complete.
    void Finish() noexcept { _document._open.pop_back(); }

private:
    void Open(DataKind kind) {
        Add(kind);
        _document._open.push_back(Frame{static_cast<std::uint32_t>(_document._nodes.size() - 1), 0, 0,
                                        kind == DataKind::Object});
    }
    // One node; its parent learns of it.
    Node& Add(DataKind kind, std::uint32_t textOffset = 0, std::uint32_t length = 0) {
        auto& nodes = _document._nodes;
        const auto index = static_cast<std::uint32_t>(nodes.size());
        // Field by field: a whole Node built on the stack and copied would be read back before its parts are stored.
        Node& node = nodes.emplace_back();
        node.kind = kind;
        node.keyOffset = _keyOffset;
        node.keyLength = _keyLength;
        node.textOffset = textOffset;
        node.length = length;
        Frame& parent = _document._open.back();
        ++parent.count;
        if (parent.lastChild != 0) nodes[parent.lastChild].next = index;
        parent.lastChild = index;
        return node;
    }

    DataDocument& _document;
    std::uint32_t _keyOffset = 0;
    std::uint32_t _keyLength = 0;
};

inline DataDocument::Node& DataDocument::AppendChecked(DataKind kind) {
    const auto index = static_cast<std::uint32_t>(_nodes.size());
    Node& node = _nodes.emplace_back();
    node.kind = kind;
    if (!_open.empty()) {
        Frame& parent = _open.back();
        ++parent.count;
        if (parent.lastChild != 0) _nodes[parent.lastChild].next = index;
        parent.lastChild = index;
        if (parent.isObject) {
            node.keyOffset = _pendingKeyOffset;
            node.keyLength = _pendingKeyLength;
            _hasPendingKey = false;
        }
    }
    return node;
}

inline DataKind DataNode::Kind() const noexcept {
    return _document == nullptr ? DataKind::Null : _document->_nodes[_index].kind;
}

inline bool DataNode::IsIntegral() const noexcept {
    if (_document == nullptr) return false;
    const DataKind kind = _document->_nodes[_index].kind;
    return kind == DataKind::Integer || (kind == DataKind::Float && FloatIsIntegral());
}

inline std::optional<std::int64_t> DataNode::ToInt64() const noexcept {
    if (_document == nullptr) return std::nullopt;
    const auto& node = _document->_nodes[_index];
    if (node.kind == DataKind::Integer) {
        if (node.bigUnsigned) return std::nullopt;
        return node.value.i;
    }
    return FloatToInt64();
}

inline bool DataNode::TryGetInt64(std::int64_t& value) const noexcept {
    if (_document == nullptr) return false;
    const auto& node = _document->_nodes[_index];
    if (node.kind != DataKind::Integer || node.bigUnsigned) return false;
    value = node.value.i;
    return true;
}

inline std::string_view DataNode::Key() const noexcept {
    if (_document == nullptr) return {};
    const auto& node = _document->_nodes[_index];
    return _document->Text(node.keyOffset, node.keyLength);
}

inline std::size_t DataNode::Size() const noexcept {
    if (_document == nullptr) return 0;
    const auto& node = _document->_nodes[_index];
    return node.kind == DataKind::Array || node.kind == DataKind::Object ? node.length : 0;
}

inline DataNode DataNode::FirstChild() const noexcept {
    if (_document == nullptr) return DataNode();
    const auto& node = _document->_nodes[_index];
    if ((node.kind != DataKind::Array && node.kind != DataKind::Object) || node.length == 0) return DataNode();
    return DataNode(_document, _index + 1);
}

inline DataNode DataNode::NextSibling() const noexcept {
    if (_document == nullptr) return DataNode();
    const std::uint32_t next = _document->_nodes[_index].next;
    return next == 0 ? DataNode() : DataNode(_document, next);
}

} // namespace engine
