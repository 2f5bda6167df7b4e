#pragma once
// Attributes attached to reflected types and members (`.Attr(...)` after the member they describe).
//
// Any copyable value can be an attribute; lookups are by its exact type. An attribute type that derives from
// engine::Attribute can also be found through any of its bases, so a family of annotations ("the first attribute
// of the binding family") is one query. The built-in attributes below change how fields are stored.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// Base of attributes that are looked up by family (dynamic_cast); plain structs work for exact lookups.
struct Attribute {
    virtual ~Attribute() = default;
};

// A numeric field's allowed range, inclusive at both ends; a stored value outside it is rejected on read.
struct Range {
    double min = 0.0;
    double max = 0.0;

    constexpr Range() = default;
    template <class A, class B>
        requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B>)
    constexpr Range(A minimum, B maximum) : min(static_cast<double>(minimum)), max(static_cast<double>(maximum)) {}
};

// A key the field was stored under before it was renamed; read as well (the current name wins when both appear).
struct FormerName {
    std::string name;
};

// Reflected (binding, lookups) but neither written nor read, nor copied by a clone.
struct NotStored {};

// Editor-style free texts; kept for tools and binding code, no effect on storage.
struct Tooltip {
    std::string text;
};
struct Header {
    std::string text;
};

class AttributeList {
public:
    template <class A>
    void Add(A attribute) {
        using Stored = std::decay_t<A>;
        auto holder = std::make_shared<const Stored>(std::move(attribute));
        const Attribute* family = nullptr;
        if constexpr (std::is_base_of_v<Attribute, Stored>) family = holder.get();
        _entries.push_back(Entry{std::type_index(typeid(Stored)), std::move(holder), family});
    }

    // The first attribute of type A (or, for A in the engine::Attribute family, the first one that is an A).
    template <class A>
    const A* Get() const {
        for (const Entry& entry : _entries) {
            if (const A* found = Match<A>(entry)) return found;
        }
        return nullptr;
    }

    template <class A>
    std::vector<const A*> GetAll() const {
        std::vector<const A*> result;
        for (const Entry& entry : _entries) {
            if (const A* found = Match<A>(entry)) result.push_back(found);
        }
        return result;
    }

    template <class A>
    bool Has() const {
        return Get<A>() != nullptr;
    }

    std::size_t Count() const noexcept { return _entries.size(); }
    bool Empty() const noexcept { return _entries.empty(); }
    std::type_index TypeAt(std::size_t index) const { return _entries.at(index).type; }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<const void> value;
        const Attribute* family;
    };

    template <class A>
    static const A* Match(const Entry& entry) {
        if constexpr (std::is_base_of_v<Attribute, A> && std::is_polymorphic_v<A>) {
            return entry.family != nullptr ? dynamic_cast<const A*>(entry.family) : nullptr;
        } else {
            return entry.type == std::type_index(typeid(A)) ? static_cast<const A*>(entry.value.get()) : nullptr;
        }
    }

    std::vector<Entry> _entries;
};

} // namespace engine
