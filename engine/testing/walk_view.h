#pragma once
// WalkView: a forward-only, unsized view over a container that counts how many elements were read,
// for tests of code that must walk a sequence rather than index or measure it. (The std::views
// adaptors would do, but clang 14 cannot compile them over libstdc++ 12.)

#include <cstddef>
#include <iterator>

namespace engine::testing {

template <class C>
class WalkView {
public:
    class Iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag; // reads give values, not references
        using value_type = typename C::value_type;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(typename C::const_iterator at, int* reads) : _at(at), _reads(reads) {}

        value_type operator*() const {
            if (_reads != nullptr)
                ++*_reads;
            return *_at;
        }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++_at;
            return old;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        typename C::const_iterator _at{};
        int* _reads = nullptr;
    };

    // `reads`, when given, counts every element read through the view.
    explicit WalkView(const C& items, int* reads = nullptr) : _items(&items), _reads(reads) {}

    Iterator begin() const { return Iterator(_items->begin(), _reads); }
    Iterator end() const { return Iterator(_items->end(), _reads); }

private:
    const C* _items;
    int* _reads;
};

} // namespace engine::testing
