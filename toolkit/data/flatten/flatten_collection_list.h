#pragma once
// A flattened collection whose elements live in a list: element i is the cell with flat index i, and
// after every resize the list holds exactly the shape's Count elements. Resizing keeps elements at
// their flat positions, so after a change of any rank other than the last an element can answer to
// other coordinates than before.

#include "toolkit/data/collections/list_exd.h"
#include "toolkit/data/flatten/flatten_collection.h"

namespace Kestrov::Utilities::Collection {

template <class T>
class FlattenCollectionList : public FlattenCollection<T> {
    using Base = FlattenCollection<T>;
    using Lock = typename Base::Lock;

public:
    using Base::Get;
    using Base::ResizeRanksLength;
    using Base::Set;

    FlattenCollectionList() = default;
    explicit FlattenCollectionList(std::span<const std::int32_t> lengths) { ResizeRanksLength(lengths); }
    FlattenCollectionList(std::initializer_list<std::int32_t> lengths) {
        ResizeRanksLength(std::span<const std::int32_t>(lengths.begin(), lengths.size()));
    }

    T Get(std::int32_t index) const override {
        Lock lock(this->_syncRoot);
        CheckIndex(index);
        return _collection[static_cast<std::size_t>(index)];
    }
    void Set(std::int32_t index, T value) override {
        Lock lock(this->_syncRoot);
        CheckIndex(index);
        _collection[static_cast<std::size_t>(index)] = std::move(value);
        ++_version;
    }
    std::int32_t Count() const override {
        Lock lock(this->_syncRoot);
        return this->rank.Count();
    }
    bool IsReadOnly() const override {
        Lock lock(this->_syncRoot);
        return false;
    }
    void CopyTo(std::span<T> array, std::int32_t arrayIndex) const override {
        Lock lock(this->_syncRoot);
        if (array.data() == nullptr)
            throw engine::ArgumentNullError("array");
        if (arrayIndex < 0)
            Kestrov::detail::ThrowListIndex("arrayIndex");
        if (array.size() - std::min(array.size(), static_cast<std::size_t>(arrayIndex)) < _collection.size())
            throw engine::ArgumentError("Destination array was not long enough. Check the destination index, length, "
                                        "and the array's lower bounds.");
        std::copy(_collection.begin(), _collection.end(), array.begin() + arrayIndex);
    }
    // InvalidCastError when the array is not an array of T; a null one fails as the typed form.
    void CopyTo(const UntypedArray& array, std::int32_t index) const override {
        Lock lock(this->_syncRoot);
        CopyTo(array.As<T>(), index);
    }
    std::unique_ptr<FlattenEnumerator<T>> GetEnumerator() const override { return std::make_unique<Enumerator>(*this); }
    void Clear() {
        Lock lock(this->_syncRoot);
        for (auto& element : _collection)
            element = T{};
        ++_version;
    }
    void ResizeRanksLength(std::span<const std::int32_t> lengths) override {
        Lock lock(this->_syncRoot);
        Base::ResizeRanksLength(lengths);
        const std::int32_t n = this->rank.Count();
        if (n < 0)
            Kestrov::detail::ThrowListIndex("count");
        _collection.resize(static_cast<std::size_t>(n), T{});
        ++_version;
    }

private:
    class Enumerator : public FlattenEnumerator<T> {
    public:
        explicit Enumerator(const FlattenCollectionList& owner) : _owner(owner), _version(owner.Version()) {}
        bool MoveNext() override {
            Lock lock(_owner._syncRoot);
            if (_version != _owner._version)
                detail::ThrowCollectionModified();
            if (_next >= _owner._collection.size())
                return false;
            _current = _owner._collection[_next++];
            return true;
        }
        T Current() const override { return _current; }

    private:
        const FlattenCollectionList& _owner;
        std::uint64_t _version;
        std::size_t _next = 0;
        T _current{};
    };

    std::uint64_t Version() const {
        Lock lock(this->_syncRoot);
        return _version;
    }
    void CheckIndex(std::int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= _collection.size())
            Kestrov::detail::ThrowListIndex();
    }

    std::vector<T> _collection;
    std::uint64_t _version = 0;
};

} // namespace Kestrov::Utilities::Collection
