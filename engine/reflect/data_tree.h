#pragma once
// The format-neutral data tree that field codecs write to and read from. engine/serial turns it into JSON text
// and back; the codecs (FieldTraits) never see a JSON library.
//
// - DataWriter is a push interface (objects, arrays, scalars), implemented by the JSON text writer and by
//   DataDocument itself.
// - DataDocument is a parsed tree kept in two flat arrays (a tape of 64-bit words and text), so reading a large
//   document makes a handful of allocations. A number keeps its literal text: a float field parses the literal as
//   a float, so the value read is the float nearest to the text, with no rounding through double on the way.
// - The tape has simdjson's layout (see DataDocument), so a parse takes simdjson's tape and string buffer in two
//   copies instead of rebuilding the tree value by value.
// - DataNode is a cheap handle to one value of a document; it stays valid as long as the document lives and is
//   not changed.

#include <cstddef>
#include <cstdint>
#include <cstring>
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

    inline bool AsBool() const noexcept;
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
    inline std::string_view AsString() const noexcept;
    // The literal text of a parsed float; empty for integers and for numbers that were written through the
    // DataWriter interface.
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
    DataNode(const DataDocument* document, std::uint32_t index, bool keyed) noexcept
        : _document(document), _index(index), _keyed(keyed) {}
    inline std::uint64_t Word() const noexcept;
    inline char Tag() const noexcept;
    std::optional<std::int64_t> FloatToInt64() const noexcept;
    bool FloatIsIntegral() const noexcept;
    std::size_t CountChildren() const noexcept;

    const DataDocument* _document = nullptr;
    std::uint32_t _index = 0; // the value's first word on the tape
    bool _keyed = false;      // a member of an object: the word before holds its key
};

// Counts down the children rather than looking for the end: the last child's sibling (the closing word) is never
// read, so a loop's end does not wait for a load.
class DataNodeIterator {
public:
    DataNodeIterator(DataNode node, std::size_t remaining) noexcept : _node(node), _remaining(remaining) {}
    DataNode operator*() const noexcept { return _node; }
    DataNodeIterator& operator++() noexcept {
        if (--_remaining != 0) _node = _node.NextSibling();
        return *this;
    }
    friend bool operator==(const DataNodeIterator& a, const DataNodeIterator& b) noexcept {
        return a._remaining == b._remaining;
    }

private:
    DataNode _node;
    std::size_t _remaining;
};

class DataChildRange {
public:
    // `first` and its following siblings (nothing for an invalid node).
    explicit DataChildRange(DataNode first) noexcept : _first(first) {
        for (DataNode node = first; node; node = node.NextSibling()) ++_count;
    }
    DataChildRange(DataNode first, std::size_t count) noexcept : _first(first), _count(count) {}
    DataNodeIterator begin() const noexcept { return DataNodeIterator(_first, _count); }
    DataNodeIterator end() const noexcept { return DataNodeIterator(DataNode(), 0); }

private:
    DataNode _first;
    std::size_t _count = 0;
};

inline DataChildRange DataNode::Children() const noexcept {
    return DataChildRange(FirstChild(), Size());
}

namespace detail {
// By tag: the kind, and the words a value takes (0 for containers, which hold the index after their end).
// Tables, as walking a document asks for them at every value.
struct DataTagTable {
    DataKind kinds[256]{};
    std::uint8_t words[256]{};
    constexpr DataTagTable() {
        for (std::uint8_t& w : words) w = 1;
        kinds[static_cast<unsigned char>('{')] = DataKind::Object;
        kinds[static_cast<unsigned char>('[')] = DataKind::Array;
        kinds[static_cast<unsigned char>('"')] = DataKind::String;
        kinds[static_cast<unsigned char>('l')] = DataKind::Integer;
        kinds[static_cast<unsigned char>('u')] = DataKind::Integer;
        kinds[static_cast<unsigned char>('d')] = DataKind::Float;
        kinds[static_cast<unsigned char>('t')] = DataKind::Bool;
        kinds[static_cast<unsigned char>('f')] = DataKind::Bool;
        words[static_cast<unsigned char>('{')] = 0;
        words[static_cast<unsigned char>('[')] = 0;
        words[static_cast<unsigned char>('l')] = 2;
        words[static_cast<unsigned char>('u')] = 2;
        words[static_cast<unsigned char>('d')] = 2;
    }
};
} // namespace detail

// The tape: one word per value (two for numbers), the type in the top byte and a 56-bit payload, in text order.
// - Word 0 and the word after the top value are 'r' (root) words; the top value starts at word 1.
// - '{' and '[' hold the index of the word after their matching '}' or ']' in the low 32 bits and the number of
//   members or elements in bits 32-55 (0xFFFFFF when there are more); the closing word holds the opening index.
// - '"' holds the text offset of a 32-bit length, followed by the bytes and a NUL. Inside an object each member is
//   its key (a '"' word) followed by its value.
// - 'l' and 'u' (only above the int64 range) are followed by the integer, 'd' by the double's bits; a 'd' payload
//   is 1 + the text offset of its literal (stored as a string is), or 0 when it has none.
// - 't', 'f' and 'n' stand for true, false and null.
// This is simdjson's tape layout (its floats carry no literal), so a parse copies its tape and strings whole.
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

    class Loader;

private:
    friend class DataNode;

    static constexpr std::uint64_t kPayload = (std::uint64_t{1} << 56) - 1;
    static constexpr std::uint32_t kMaxCount = 0xFFFFFF;
    static constexpr std::uint64_t Word(char tag, std::uint64_t payload = 0) noexcept {
        return (static_cast<std::uint64_t>(static_cast<unsigned char>(tag)) << 56) | payload;
    }
    static constexpr char TagOf(std::uint64_t word) noexcept { return static_cast<char>(word >> 56); }

    struct Frame {
        std::uint32_t open;  // the opening word
        std::uint32_t count; // children so far
        bool isObject;
    };

    // Checks that a value may come next, and opens the tape before the first one.
    void BeforeValue();
    // Once a value is complete: counts it in its container, or closes the tape after the top value.
    void AfterValue() noexcept;
    void Close(bool isObject);
    void PushNumber(char tag, std::uint64_t payload, std::uint64_t bits);
    // Appends a 32-bit length, the bytes and a NUL; returns the offset of the length.
    std::uint32_t AddText(std::string_view text);
    std::string_view TextAt(std::uint64_t offset) const noexcept {
        std::uint32_t length = 0;
        std::memcpy(&length, _text.data() + offset, sizeof(length));
        return std::string_view(_text.data() + offset + sizeof(length), length);
    }
    std::uint64_t At(std::uint32_t index) const noexcept { return _tape[index]; }
    // The word after the value starting at `index`.
    std::uint32_t After(std::uint32_t index) const noexcept {
        const std::uint64_t word = _tape[index];
        const std::uint8_t words = kTags.words[static_cast<unsigned char>(TagOf(word))];
        return words == 0 ? static_cast<std::uint32_t>(word) : index + words;
    }

    static constexpr detail::DataTagTable kTags{};

    std::vector<std::uint64_t> _tape;
    std::string _text;
    std::vector<Frame> _open;
    bool _hasPendingKey = false;
    bool _complete = false;
};

// Fills a document from a parser that has produced a complete, checked tape of the layout above (simdjson's), with
// its string buffer. The document keeps its capacity from fill to fill.
class DataDocument::Loader {
public:
    explicit Loader(DataDocument& document) noexcept : _document(document) {}

    // The whole tape (root words included) and the text its strings refer to.
    void Assign(const std::uint64_t* words, std::size_t count, const char* text, std::size_t size);
    // Tape word `index` (after Assign), for the parser to find its floats.
    std::uint64_t Word(std::size_t index) const noexcept { return _document._tape[index]; }
    // Gives the float at tape word `index` its literal.
    void SetLiteral(std::size_t index, std::string_view literal);

private:
    DataDocument& _document;
};

inline std::uint64_t DataNode::Word() const noexcept {
    return _document->At(_index);
}

inline char DataNode::Tag() const noexcept {
    return DataDocument::TagOf(Word());
}

inline DataKind DataNode::Kind() const noexcept {
    if (_document == nullptr) return DataKind::Null;
    return DataDocument::kTags.kinds[static_cast<unsigned char>(Tag())];
}

inline bool DataNode::AsBool() const noexcept {
    return _document != nullptr && Tag() == 't';
}

inline bool DataNode::IsIntegral() const noexcept {
    if (_document == nullptr) return false;
    const char tag = Tag();
    return tag == 'l' || tag == 'u' || (tag == 'd' && FloatIsIntegral());
}

inline std::optional<std::int64_t> DataNode::ToInt64() const noexcept {
    std::int64_t value = 0;
    if (TryGetInt64(value)) return value;
    if (_document == nullptr || Tag() != 'd') return std::nullopt;
    return FloatToInt64();
}

inline bool DataNode::TryGetInt64(std::int64_t& value) const noexcept {
    if (_document == nullptr || Tag() != 'l') return false;
    value = static_cast<std::int64_t>(_document->At(_index + 1));
    return true;
}

inline std::string_view DataNode::AsString() const noexcept {
    if (_document == nullptr) return {};
    const std::uint64_t word = Word();
    if (DataDocument::TagOf(word) != '"') return {};
    return _document->TextAt(word & DataDocument::kPayload);
}

inline std::string_view DataNode::Key() const noexcept {
    if (!_keyed) return {};
    return _document->TextAt(_document->At(_index - 1) & DataDocument::kPayload);
}

inline std::size_t DataNode::Size() const noexcept {
    if (_document == nullptr) return 0;
    const std::uint64_t word = Word();
    const char tag = DataDocument::TagOf(word);
    if (tag != '{' && tag != '[') return 0;
    const auto count = static_cast<std::uint32_t>((word >> 32) & DataDocument::kMaxCount);
    return count < DataDocument::kMaxCount ? count : CountChildren();
}

inline DataNode DataNode::FirstChild() const noexcept {
    if (_document == nullptr) return DataNode();
    const char tag = Tag();
    if (tag == '{') {
        if (DataDocument::TagOf(_document->At(_index + 1)) == '}') return DataNode();
        return DataNode(_document, _index + 2, true);
    }
    if (tag == '[') {
        if (DataDocument::TagOf(_document->At(_index + 1)) == ']') return DataNode();
        return DataNode(_document, _index + 1, false);
    }
    return DataNode();
}

inline DataNode DataNode::NextSibling() const noexcept {
    if (_document == nullptr) return DataNode();
    const std::uint32_t after = _document->After(_index);
    const char tag = DataDocument::TagOf(_document->At(after));
    if (tag == '}' || tag == ']' || tag == 'r') return DataNode();
    return _keyed ? DataNode(_document, after + 1, true) : DataNode(_document, after, false);
}

} // namespace engine
