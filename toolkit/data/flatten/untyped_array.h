#pragma once
// A view of an array whose element type is known only at run time (the managed untyped array), for
// the collections' CopyTo to an untyped array: the null array, or the elements of one array.
// The constructors are explicit so that a call with a typed array keeps choosing the typed CopyTo.

#include "engine/base/error.h"

#include <cstddef>
#include <span>
#include <typeinfo>
#include <vector>

namespace Kestrov::Utilities::Collection {

class UntypedArray {
public:
    UntypedArray() = default;
    template <class T>
    explicit UntypedArray(std::span<T> elements) noexcept
        : _data(elements.data()), _size(elements.size()), _type(&typeid(T)) {}
    template <class T>
    explicit UntypedArray(std::vector<T>& elements) noexcept : UntypedArray(std::span<T>(elements)) {}

    bool IsNull() const noexcept { return _data == nullptr; }
    std::size_t size() const noexcept { return _size; }
    // Whether the elements are of type T; false for the null array.
    template <class T>
    bool Is() const noexcept {
        return _type != nullptr && *_type == typeid(T);
    }
    // The elements as T (an empty span for the null array); InvalidCastError when they are of another type.
    template <class T>
    std::span<T> As() const {
        if (IsNull())
            return {};
        if (!Is<T>())
            throw engine::InvalidCastError("The array's elements are not of the type asked for.");
        return std::span<T>(static_cast<T*>(_data), _size);
    }

private:
    void* _data = nullptr;
    std::size_t _size = 0;
    const std::type_info* _type = nullptr;
};

} // namespace Kestrov::Utilities::Collection
