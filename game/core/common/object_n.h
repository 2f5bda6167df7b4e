#pragma once
// ObjectN: abstract base of plain objects whose truth test is "the object exists" (the bag slots'
// rows of bag kinds derive from it). A missing object is a null pointer.

namespace Velmont {

class ObjectN {
public:
    virtual ~ObjectN() = 0;

    static bool Exists(const ObjectN* object) noexcept { return object != nullptr; }

protected:
    ObjectN() = default;
    ObjectN(const ObjectN&) = default;
    ObjectN& operator=(const ObjectN&) = default;
};

} // namespace Velmont
