#pragma once
// SimpleCSVImporter: CSV text read into records of the reflection registry, one column per member.
//
// Choices:
// - A record's members are what it registers: its properties (looked up first) and its fields, by
//   name, letter case included. The registry keeps no public/private mark, so every registered name
//   is a member.
// - Cells convert to std::string (kept as it is), std::int32_t, float and double (invariant culture,
//   engine/base/number_parse.h, never the C locale) and bool ("True"/"False" in any letter case).
//   There is no decimal type here. A list member is a std::vector of one of those; the registry has
//   no separate array kind, so "list or array" is one case. Properties take single values only (a
//   list does not travel boxed).
// - Lines are numbered as in the text, from 1, blank lines counted; "\r\n", "\n" and "\r" each end
//   a line. White space (trimmed from cells, and what makes a line blank) is the managed runtime's.
// - CellRule::Lenient is the reader's own rule: a cell that does not convert leaves its member.
//   CellRule::Strict is for tools that must not write half-read data: a non-empty cell under a
//   member column that cannot be stored (it does not parse, the member's type takes no cell, or the
//   property is read-only) is a CsvError naming the line. Columns without a member are ignored
//   either way.
// - Errors are CsvError (an engine::FormatError) and carry the line (0 for the text as a whole).
//   A load that fails appends nothing.

#include "engine/base/error.h"
#include "engine/base/value.h"
#include "engine/reflect/type_registry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Velmont {

class CsvError : public engine::FormatError {
public:
    // `line` 0: about the text as a whole. The message is used as given.
    CsvError(std::string message, std::size_t line);

    std::size_t Line() const noexcept { return _line; }

private:
    std::size_t _line;
};

class SimpleCSVImporter {
public:
    enum class CellRule { Lenient, Strict };

    struct Options {
        CellRule cells = CellRule::Lenient;
        // Null: engine::TypeRegistry::Global().
        const engine::TypeRegistry* registry = nullptr;
    };

    // The records of one CSV text. Type-erased so the template forms below stay thin: the loader asks
    // the list for new records and reaches them by index (indices stay valid, addresses may not).
    class RecordList {
    public:
        virtual ~RecordList() = default;
        // A new record with its defaults at the end; its index.
        virtual std::size_t Add() = 0;
        // The record at `index` back to its defaults.
        virtual void Reset(std::size_t index) = 0;
        virtual void* At(std::size_t index) = 0;
    };

    // Reads the text into new records of T (a registered record; KeyNotFoundError otherwise), in the
    // order their keys first appear. CsvError for bad text; "CSV must have at least one header and
    // one data line." when fewer than two lines are not blank.
    // (Overloads, not `= {}`: clang does not take a nested class's member initialisers in a default
    // argument of the enclosing class.)
    template <class T>
    static std::vector<T> LoadCsvData(std::string_view csvContent, std::string_view keyColumnName,
                                      const Options& options) {
        std::vector<T> itemList;
        LoadCsvData(csvContent, keyColumnName, itemList, options);
        return itemList;
    }
    template <class T>
    static std::vector<T> LoadCsvData(std::string_view csvContent, std::string_view keyColumnName) {
        return LoadCsvData<T>(csvContent, keyColumnName, Options());
    }

    // As above, appending to `itemList` (left as it was on failure); gives `itemList`.
    template <class T>
    static std::vector<T>& LoadCsvData(std::string_view csvContent, std::string_view keyColumnName,
                                       std::vector<T>& itemList) {
        return LoadCsvData(csvContent, keyColumnName, itemList, Options());
    }
    template <class T>
    static std::vector<T>& LoadCsvData(std::string_view csvContent, std::string_view keyColumnName,
                                       std::vector<T>& itemList, const Options& options) {
        static_assert(std::is_default_constructible_v<T> && std::is_move_constructible_v<T>,
                      "CSV records start from their defaults");
        TypedList<T> records;
        LoadCsvRecords(RegistryOf(options).Get<T>(), csvContent, keyColumnName, records, options.cells);
        itemList.reserve(itemList.size() + records.items.size());
        for (T& item : records.items)
            itemList.push_back(std::move(item));
        return itemList;
    }

    // The erased load. `records` gets the records in key order; on failure it may hold partial
    // records, which the caller drops.
    static void LoadCsvRecords(const engine::TypeInfo& type, std::string_view csvContent,
                               std::string_view keyColumnName, RecordList& records, CellRule cells = CellRule::Lenient);

    // Sets a single-valued member from a cell: nothing for an empty value, a missing member, a list
    // member or a value that does not convert (a property that does not take it does not fall back
    // to a field). True when the member was set.
    static bool SetMemberValue(const engine::TypeInfo& type, void* obj, std::string_view memberName,
                               std::string_view value);
    template <class T>
    static bool SetMemberValue(T& obj, std::string_view memberName, std::string_view value) {
        return SetMemberValue(engine::TypeRegistry::Global().Get<T>(), &obj, memberName, value);
    }

    // Appends a cell to a list member: nothing for an empty value, a member that is not a list of a
    // cell type, or a value that does not convert. True when appended.
    static bool AppendToListOrArray(const engine::TypeInfo& type, void* obj, std::string_view memberName,
                                    std::string_view value);
    template <class T>
    static bool AppendToListOrArray(T& obj, std::string_view memberName, std::string_view value) {
        return AppendToListOrArray(engine::TypeRegistry::Global().Get<T>(), &obj, memberName, value);
    }

    // Stores an already converted value into the writable property, else the field, of that name;
    // nothing for a missing member, a read-only property or a value of the wrong kind. True when stored.
    static bool SetMemberRawValue(const engine::TypeInfo& type, void* obj, std::string_view memberName,
                                  const engine::Value& value);

    // The cell as a value of `type` (one of the cell types above); none for another type or a text
    // that does not parse.
    static std::optional<engine::Value> ParseValue(std::type_index type, std::string_view text);

private:
    template <class T>
    struct TypedList final : RecordList {
        std::vector<T> items;
        std::size_t Add() override {
            items.emplace_back();
            return items.size() - 1;
        }
        void Reset(std::size_t index) override { items[index] = T(); }
        void* At(std::size_t index) override { return &items[index]; }
    };

    static const engine::TypeRegistry& RegistryOf(const Options& options) {
        return options.registry != nullptr ? *options.registry : engine::TypeRegistry::Global();
    }
};

} // namespace Velmont
