/*
 * Turns CSV text into records whose members are found by column name through reflection.
 * LoadCsvRecords cuts the text into numbered lines and trimmed cells, looks up one Member per
 * header cell, and then passes each cell to the Member of its column, which parses it with
 * ParseValue and stores it or appends it to a list. A filled key cell starts a record, and lines
 * with an empty key continue the current one. Lines and cells are views into the caller's text, so
 * that text must stay alive for the whole call. The other public functions do the same work for
 * one named member of one object.
 */
#include "game/core/csv_import/simple_csv_importer.h"

#include "engine/base/culture.h"
#include "engine/base/number_parse.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>

namespace Velmont {

namespace {

// A line without its line break. The number counts from 1 and includes blank lines, so messages
// agree with what an editor shows.
struct Line {
    std::size_t number;
    std::string_view text;
};

// The managed runtime's white space; `length` gets the bytes of the code point at `at`.
bool WhiteSpaceAt(std::string_view text, std::size_t at, std::size_t& length) noexcept {
    // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would then
    // compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        length = 1;
        return (first >= 0x09 && first <= 0x0D) || first == 0x20;
    }
    // Stays 1 on every early return below, so a caller that steps by this length always advances,
    // even over broken UTF-8.
    length = 1;
    std::size_t need = 0;
    char32_t c = 0;
    // The lead byte gives the number of continuation bytes and the top bits of the code point. The
    // no-break space C2 A0 starts with 2 and becomes (2 << 6) | 0x20 = 0xA0.
    if ((first & 0xE0) == 0xC0) {
        need = 1;
        c = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        need = 2;
        c = first & 0x0F;
    } else {
        return false; // four-byte code points hold no white space; invalid bytes are text
    }
    // The sequence is cut off by the end of the text, so its last byte must not be read.
    if (at + need >= text.size())
        return false;
    for (std::size_t i = 1; i <= need; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    length = need + 1;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Walks forward over the whole text instead of backward from its end, because a UTF-8 sequence is
// decoded from its lead byte. For " a b " begin is 1 and end is 4, which gives "a b"; white space
// between words is kept. Text of white space only gives an empty view.
std::string_view Trim(std::string_view text) noexcept {
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last byte that is not white space
    bool leading = true;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        const bool space = WhiteSpaceAt(text, at, length);
        if (!space) {
            if (leading) {
                begin = at;
                leading = false;
            }
            end = at + length;
        }
        at += length;
    }
    return leading ? std::string_view() : text.substr(begin, end - begin);
}

std::vector<Line> NonBlankLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t number = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!Trim(line).empty())
            lines.push_back({number, line});
        if (end == text.size())
            break;
        // "\r\n" is skipped as one break; taking it as two would double the line numbers of such
        // files.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        ++number;
    }
    return lines;
}

// Every comma separates and quotes have no special meaning. There is always one cell more than
// there are commas, so "1,,x," gives four cells, the second and last empty.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            cells.push_back(Trim(line.substr(start)));
            return cells;
        }
        cells.push_back(Trim(line.substr(start, comma - start)));
        start = comma + 1;
    }
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// What a cell of the type is in messages; empty for a type that takes no cell.
std::string_view CellTypeName(std::type_index type) noexcept {
    // These types must stay the same as those ParseValue accepts, because Require takes an empty
    // name to mean that no cell can be converted.
    if (type == typeid(std::string))
        return "a text";
    if (type == typeid(std::int32_t))
        return "a 32-bit integer";
    if (type == typeid(float))
        return "a 32-bit float";
    if (type == typeid(double))
        return "a 64-bit float";
    if (type == typeid(bool))
        return "a boolean (True or False)";
    return {};
}

// The cast is unchecked: E must be exactly the element type of the field's vector, which Append
// establishes by comparing valueType first.
template <class E>
void AppendParsed(const engine::FieldInfo& field, void* obj, const engine::Value& value) {
    static_cast<std::vector<E>*>(field.Address(obj))->push_back(value.Get<E>());
}

// The member a column names, found once per column.
struct Member {
    enum class Kind { None, Property, Field, ListField };
    Kind kind = Kind::None;
    const engine::PropertyInfo* property = nullptr;
    const engine::FieldInfo* field = nullptr;
    // The property's or field's type; for a list field its element type.
    std::type_index valueType = typeid(void);

    // A property wins over a field of the same name. An unknown name gives Kind::None, and the
    // functions below then do nothing, so a table may carry columns the type does not have.
    static Member Find(const engine::TypeInfo& type, std::string_view name) {
        Member member;
        if (const engine::PropertyInfo* property = type.FindProperty(name)) {
            member.kind = Kind::Property;
            member.property = property;
            member.valueType = property->Type();
        } else if (const engine::FieldInfo* field = type.FindField(name)) {
            member.field = field;
            const engine::ValueType& fieldType = field->Type();
            if (fieldType.Kind() == engine::FieldKind::List && fieldType.ElementType() != nullptr) {
                member.kind = Kind::ListField;
                member.valueType = fieldType.ElementType()->CppType();
            } else {
                member.kind = Kind::Field;
                member.valueType = fieldType.CppType();
            }
        }
        return member;
    }

    // Returns whether something was stored. An empty cell is no value, so the member keeps what it
    // had; list fields are left to Append.
    bool SetValue(void* obj, std::string_view cell) const {
        if (cell.empty() || (kind != Kind::Property && kind != Kind::Field))
            return false;
        const std::optional<engine::Value> value = SimpleCSVImporter::ParseValue(valueType, cell);
        if (!value.has_value())
            return false;
        return SetRaw(obj, *value);
    }

    bool SetRaw(void* obj, const engine::Value& value) const {
        if (kind == Kind::Property) {
            if (!property->CanWrite())
                return false;
            // A value of the wrong kind becomes a false result here, while other exceptions from
            // the setter pass through to the caller.
            try {
                property->Set(obj, value);
            } catch (const engine::ArgumentError&) {
                return false; // a value of the wrong kind
            }
            return true;
        }
        if (kind == Kind::Field && field->Type().CanBox()) {
            try {
                field->SetValue(obj, value);
            } catch (const engine::ArgumentError&) {
                return false;
            }
            return true;
        }
        return false;
    }

    // The counterpart of SetValue for list fields. Each call adds at most one element, and an
    // empty cell adds none, so gaps in a column leave no default elements behind.
    bool Append(void* obj, std::string_view cell) const {
        if (cell.empty() || kind != Kind::ListField)
            return false;
        const std::optional<engine::Value> value = SimpleCSVImporter::ParseValue(valueType, cell);
        if (!value.has_value())
            return false;
        if (valueType == typeid(std::string))
            AppendParsed<std::string>(*field, obj, *value);
        else if (valueType == typeid(std::int32_t))
            AppendParsed<std::int32_t>(*field, obj, *value);
        else if (valueType == typeid(float))
            AppendParsed<float>(*field, obj, *value);
        else if (valueType == typeid(double))
            AppendParsed<double>(*field, obj, *value);
        else if (valueType == typeid(bool))
            AppendParsed<bool>(*field, obj, *value);
        else
            return false;
        return true;
    }

    // Strict reading: a cell this member cannot store is an error of its line.
    void Require(std::string_view column, std::string_view cell, std::size_t line) const {
        // Unknown columns and empty cells pass, since the storing functions ignore them too.
        if (kind == Kind::None || cell.empty())
            return;
        const std::string where = "line " + std::to_string(line) + ": column " + Quoted(column);
        // The checks go from the column to the cell, so a column that can never be stored is
        // reported as such and not as a bad value. They run only for a filled cell, so a read-only
        // column left empty is accepted.
        if (kind == Kind::Property && !property->CanWrite())
            throw CsvError(where + " names a read-only property", line);
        const std::string_view typeName = CellTypeName(valueType);
        if (typeName.empty())
            throw CsvError(where + " names a member of a type that no cell converts to", line);
        if (!SimpleCSVImporter::ParseValue(valueType, cell).has_value())
            throw CsvError(where + ": " + Quoted(cell) + " is not " + std::string(typeName), line);
    }
};

} // namespace

CsvError::CsvError(std::string message, std::size_t line) : engine::FormatError(std::move(message)), _line(line) {}

void SimpleCSVImporter::LoadCsvRecords(const engine::TypeInfo& type, std::string_view csvContent,
                                       std::string_view keyColumnName, RecordList& records, CellRule cells) {
    // When this throws, records from earlier lines are already in the list, so a caller that wants
    // all or nothing must use the list only after a normal return.
    const std::vector<Line> lines = NonBlankLines(csvContent);
    if (lines.size() < 2)
        throw CsvError("CSV must have at least one header and one data line.", 0);

    const std::vector<std::string_view> header = SplitCells(lines[0].text);
    // Runs parallel to the header: members[column] belongs to header[column], which is why each
    // row is brought to the header's length below.
    std::vector<Member> members;
    members.reserve(header.size());
    // If no header cell equals the key name exactly, the first column serves as the key; if
    // several do, the first of them counts.
    std::size_t keyColumn = 0;
    bool keyFound = false;
    for (std::size_t column = 0; column < header.size(); ++column) {
        members.push_back(Member::Find(type, header[column]));
        if (!keyFound && header[column] == keyColumnName) {
            keyColumn = column;
            keyFound = true;
        }
    }

    // Maps each key to the index of its record. Keys are compared exactly, so "a" and "A" start
    // two records.
    std::unordered_map<std::string, std::size_t> byKey;
    // An index and not a pointer, so nothing here depends on a record keeping its address when
    // another is added. It is empty until the first line with a key.
    std::optional<std::size_t> current;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const Line& line = lines[l];
        std::vector<std::string_view> row = SplitCells(line.text);
        // With three header columns, "1,milk" becomes "1", "milk" and an empty cell, which then
        // counts as not given.
        row.resize(header.size()); // short lines padded with empty cells; extra cells dropped
        // Done before the key is looked at, so a bad line is reported before it adds or resets a
        // record, and continuation lines are checked as well.
        if (cells == CellRule::Strict) {
            for (std::size_t column = 0; column < header.size(); ++column)
                members[column].Require(header[column], row[column], line.number);
        }
        const std::string_view key = row[keyColumn];
        if (!key.empty()) {
            // For the keys 1, 2, 1 the third line resets record 0 and fills it again, so the order
            // stays 1, 2 and the values from the first line do not linger.
            auto [entry, added] = byKey.try_emplace(std::string(key), 0);
            if (added) {
                entry->second = records.Add();
            } else {
                records.Reset(entry->second); // the later line wins, at the first one's place
            }
            current = entry->second;
            void* record = records.At(*current);
            for (std::size_t column = 0; column < header.size(); ++column)
                members[column].SetValue(record, row[column]);
        } else if (!current.has_value()) {
            throw CsvError("line " + std::to_string(line.number) + ": the key column " + Quoted(header[keyColumn]) +
                               " is empty, and no earlier line starts a record for it to continue",
                           line.number);
        }
        // Runs for key lines and continuation lines alike: in a list column, "1,a" followed by
        // ",b" gives one record with a and b. Cells for plain members on a continuation line are
        // not stored.
        void* record = records.At(*current);
        for (std::size_t column = 0; column < header.size(); ++column)
            members[column].Append(record, row[column]);
    }
}

bool SimpleCSVImporter::SetMemberValue(const engine::TypeInfo& type, void* obj, std::string_view memberName,
                                       std::string_view value) {
    // Checked before the lookup, so a null object throws even for an unknown member; false is kept
    // for an unknown or unsuitable member and for a cell that is empty or does not parse.
    if (obj == nullptr)
        throw engine::ArgumentNullError("obj");
    return Member::Find(type, memberName).SetValue(obj, value);
}

bool SimpleCSVImporter::AppendToListOrArray(const engine::TypeInfo& type, void* obj, std::string_view memberName,
                                            std::string_view value) {
    if (obj == nullptr)
        throw engine::ArgumentNullError("obj");
    return Member::Find(type, memberName).Append(obj, value);
}

// Takes a ready value, so there is no parsing and no rule for empty cells: an empty string is
// passed to the member like any other value.
bool SimpleCSVImporter::SetMemberRawValue(const engine::TypeInfo& type, void* obj, std::string_view memberName,
                                          const engine::Value& value) {
    if (obj == nullptr)
        throw engine::ArgumentNullError("obj");
    return Member::Find(type, memberName).SetRaw(obj, value);
}

// Uses the invariant culture, so a number in a table reads the same whatever the regional settings
// of the machine. An empty result means that the text does not fit the type.
std::optional<engine::Value> SimpleCSVImporter::ParseValue(std::type_index type, std::string_view text) {
    const engine::Culture& invariant = engine::Culture::Invariant();
    // Text always converts, even when empty; callers for whom an empty cell means "not given" must
    // test for that first, as SetValue and Append do.
    if (type == typeid(std::string))
        return engine::Value(std::string(text));
    // Out of range is a failure and not a wrapped or clamped number, and so is a fraction such as
    // "1.5".
    if (type == typeid(std::int32_t)) {
        std::int32_t value = 0;
        if (engine::TryParseInt32(text, invariant, value))
            return engine::Value(value);
        return std::nullopt;
    }
    if (type == typeid(float)) {
        float value = 0.0f;
        if (engine::TryParseFloat(text, invariant, value))
            return engine::Value(value);
        return std::nullopt;
    }
    if (type == typeid(double)) {
        double value = 0.0;
        if (engine::TryParseDouble(text, invariant, value))
            return engine::Value(value);
        return std::nullopt;
    }
    if (type == typeid(bool)) {
        // The runtime's boolean parser also allows white space around the word.
        const std::string_view word = Trim(text);
        // "TRUE" and " true " are accepted, while "1" and "yes" are not.
        if (EqualsIgnoreAsciiCase(word, "True"))
            return engine::Value(true);
        if (EqualsIgnoreAsciiCase(word, "False"))
            return engine::Value(false);
        return std::nullopt;
    }
    // Any other type, including void for a member that was not found, takes no cell.
    return std::nullopt;
}

} // namespace Velmont
