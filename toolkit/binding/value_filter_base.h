#pragma once
// ValueFilterBase<T>: a value test set up in the editor and stored inline in its owner's scene data.
// The test reads only the filter's settings and the argument.

namespace Kestrov::Utilities {

template <class T>
class ValueFilterBase {
public:
    ValueFilterBase() = default;
    virtual ~ValueFilterBase() = default;

    virtual bool IsMatch(const T& value) const = 0;

protected:
    ValueFilterBase(const ValueFilterBase&) = default;
    ValueFilterBase& operator=(const ValueFilterBase&) = default;
};

} // namespace Kestrov::Utilities
