#pragma once
// JsonWriter: a DataWriter that appends JSON text to a string.
//
// - Compact by default; with an indent of n >= 0 it writes one member or element per line, indented by n spaces
//   per level, with ": " after keys, empty objects and arrays as {} and [].
// - Integers are written exactly; a float as the shortest decimal that reads back to the same float (0.1f is
//   "0.1"), a double as the shortest that reads back to the same double; a number that would look like an integer
//   gets ".0", so readers keep it a float. NaN and the infinities, which JSON lacks, are written as the strings
//   "NaN", "Infinity" and "-Infinity" (the float codecs read those back).
// - Texts must be valid UTF-8 (SerialError otherwise); '"', '\' and control characters are escaped, everything
//   else is written as it is.
// - Misuse of the structure (a value in an object without a key, unbalanced ends) is an InvalidOperationError.

#include "engine/reflect/data_tree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter final : public DataWriter {
public:
    // Appends to `out`, which must outlive the writer.
    explicit JsonWriter(std::string& out, int indent = -1);

    void BeginObject() override;
    void Key(std::string_view key) override;
    void QuotedKey(std::string_view key, std::string_view quoted) override;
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

    // One complete value has been written.
    bool IsComplete() const noexcept { return _complete && _open.empty(); }

private:
    struct Frame {
        bool object;
        std::size_t count;
    };

    void BeforeValue();
    void AfterValue() noexcept;
    void BeforeKey();
    void AfterKey();
    void NewLine();
    void WriteString(std::string_view text);
    void Close(bool object);

    std::string* _out;
    int _indent;
    std::vector<Frame> _open;
    bool _keyPending = false;
    bool _complete = false;
};

} // namespace engine
