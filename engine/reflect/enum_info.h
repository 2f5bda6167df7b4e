#pragma once
// Registered enumerations: values and names, looked up both ways.
//
// Two ways to declare one:
//     ENGINE_ENUM(PaymentType, None, Bill, Card)                        // at namespace scope
//     ENGINE_ENUM(CustomerNeedsType, None = 0, OutOfStockItem = 1, OverpricedItem = 2, BagType = 8)
//     ENGINE_NESTED_ENUM(MetaGameTutorial, ShowHandAtMetaGameButton, ShowInfo, ShowHand, Done)  // inside a class
// defines `enum class Name : int { ... }` and a description that RegisterEnum<E>(name) picks up, so that
// `registry.RegisterEnum<PaymentType>("PaymentType")` registers every value. Without the macro, list them:
//     registry.RegisterEnum<Mode>("Mode").Value("Off", Mode::Off).Value("On", Mode::On);
// Flags enumerations add .Flags() (a marker for text forms; storage is the integer either way).
//
// Values are kept as 64-bit integers (an unsigned 64-bit value keeps its bit pattern). Several names may share a
// value; NameOf gives the first registered.

#include "engine/base/error.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class EnumInfo {
public:
    struct Entry {
        std::string name;
        std::int64_t value;
    };

    EnumInfo(std::string name, std::type_index cppType);

    const std::string& Name() const noexcept { return _name; }
    std::type_index CppType() const noexcept { return _cppType; }
    bool IsFlags() const noexcept { return _flags; }
    std::span<const Entry> Entries() const noexcept { return _entries; }

    std::optional<std::int64_t> ValueOf(std::string_view name) const noexcept;
    // The first name registered for the value; null when the value has no name.
    const std::string* NameOf(std::int64_t value) const noexcept;
    bool IsDefined(std::int64_t value) const noexcept { return NameOf(value) != nullptr; }

    // InvalidOperationError when the name is already taken; ArgumentError for an empty name.
    void AddValue(std::string_view name, std::int64_t value);
    void SetFlags(bool flags) noexcept { _flags = flags; }

private:
    std::string _name;
    std::type_index _cppType;
    std::vector<Entry> _entries;
    bool _flags = false;
};

template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(EnumInfo& info) noexcept : _info(&info) {}

    EnumBuilder& Value(std::string_view name, E value) {
        _info->AddValue(name, static_cast<std::int64_t>(value));
        return *this;
    }
    EnumBuilder& Flags() noexcept {
        _info->SetFlags(true);
        return *this;
    }
    const EnumInfo& Info() const noexcept { return *_info; }

private:
    EnumInfo* _info;
};

namespace detail {

// What ENGINE_ENUM records: the enumerator list as written and the values in the same order.
struct EnumDescription {
    std::vector<std::string> names;
    std::vector<std::int64_t> values;
};

// Splits "None = 0, Bill, Card" into the names; throws InvalidOperationError when the counts disagree.
EnumDescription DescribeEnum(std::string_view enumerators, std::initializer_list<std::int64_t> values);

// `(EnumValueOf<E>)E::Name = 4` is the value of E::Name: the assignment is swallowed.
template <class E>
struct EnumValueOf {
    E value;
    constexpr EnumValueOf(E v) noexcept : value(v) {}
    template <class Any>
    constexpr const EnumValueOf& operator=(const Any&) const noexcept {
        return *this;
    }
    constexpr operator std::int64_t() const noexcept { return static_cast<std::int64_t>(value); }
};

} // namespace detail

} // namespace engine

// Recursive expansion with __VA_OPT__ (up to 243 enumerators).
#define ENGINE_DETAIL_PARENS ()
#define ENGINE_DETAIL_EXPAND(...) ENGINE_DETAIL_EXPAND4(ENGINE_DETAIL_EXPAND4(ENGINE_DETAIL_EXPAND4(__VA_ARGS__)))
#define ENGINE_DETAIL_EXPAND4(...) ENGINE_DETAIL_EXPAND3(ENGINE_DETAIL_EXPAND3(ENGINE_DETAIL_EXPAND3(__VA_ARGS__)))
#define ENGINE_DETAIL_EXPAND3(...) ENGINE_DETAIL_EXPAND2(ENGINE_DETAIL_EXPAND2(ENGINE_DETAIL_EXPAND2(__VA_ARGS__)))
#define ENGINE_DETAIL_EXPAND2(...) ENGINE_DETAIL_EXPAND1(ENGINE_DETAIL_EXPAND1(ENGINE_DETAIL_EXPAND1(__VA_ARGS__)))
#define ENGINE_DETAIL_EXPAND1(...) __VA_ARGS__
#define ENGINE_DETAIL_ENUM_VALUES(Name, ...)                                                                          \
    __VA_OPT__(ENGINE_DETAIL_EXPAND(ENGINE_DETAIL_ENUM_VALUES_HELPER(Name, __VA_ARGS__)))
#define ENGINE_DETAIL_ENUM_VALUES_HELPER(Name, first, ...)                                                            \
    static_cast<std::int64_t>((::engine::detail::EnumValueOf<Name>)Name::first)                                      \
        __VA_OPT__(, ENGINE_DETAIL_ENUM_VALUES_AGAIN ENGINE_DETAIL_PARENS(Name, __VA_ARGS__))
#define ENGINE_DETAIL_ENUM_VALUES_AGAIN() ENGINE_DETAIL_ENUM_VALUES_HELPER

#define ENGINE_DETAIL_ENUM_DESCRIBE(Name, ...)                                                                        \
    ::engine::detail::EnumDescription EngineDescribeEnum(Name) {                                                     \
        return ::engine::detail::DescribeEnum(#__VA_ARGS__, {ENGINE_DETAIL_ENUM_VALUES(Name, __VA_ARGS__)});         \
    }

#define ENGINE_ENUM(Name, ...)                                                                                        \
    enum class Name : int { __VA_ARGS__ };                                                                           \
    [[maybe_unused]] inline ENGINE_DETAIL_ENUM_DESCRIBE(Name, __VA_ARGS__)

#define ENGINE_NESTED_ENUM(Name, ...)                                                                                 \
    enum class Name : int { __VA_ARGS__ };                                                                           \
    friend ENGINE_DETAIL_ENUM_DESCRIBE(Name, __VA_ARGS__)
