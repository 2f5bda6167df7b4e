#pragma once
// The enumerators of the flattened shapes and collections (the managed IEnumerator: MoveNext, then
// Current), and an input iterator over one, so the same walk also serves range-for. A walk fails
// with InvalidOperationError once its source changed after the enumerator was made.

#include "engine/base/error.h"

#include <iterator>
#include <memory>
#include <utility>

namespace Kestrov::Utilities::Collection {

namespace detail {
[[noreturn]] inline void ThrowCollectionModified() {
    throw engine::InvalidOperationError("Collection was modified; enumeration operation may not execute.");
}
} // namespace detail

template <class T>
class FlattenEnumerator {
public:
    virtual ~FlattenEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual T Current() const = 0;
    virtual void Reset() { throw engine::NotSupportedError(); }
};

template <class T>
class FlattenIterator {
public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    FlattenIterator() = default;
    explicit FlattenIterator(std::unique_ptr<FlattenEnumerator<T>> enumerator) : _enumerator(std::move(enumerator)) {
        _atEnd = !_enumerator->MoveNext();
    }
    T operator*() const { return _enumerator->Current(); }
    FlattenIterator& operator++() {
        _atEnd = !_enumerator->MoveNext();
        return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const FlattenIterator& it, std::default_sentinel_t) noexcept { return it._atEnd; }

private:
    std::unique_ptr<FlattenEnumerator<T>> _enumerator;
    bool _atEnd = true;
};

} // namespace Kestrov::Utilities::Collection
