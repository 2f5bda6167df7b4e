#pragma once
// Ref<T> as a reflected field (scene data, templates, record JSON) and as a boxed value (methods and
// properties called by name, persistent calls).
//
// - In scene data a reference is written as the local id of its target (null for none, and for a
//   dead target); the scene data contexts implement ObjectIdWriter / ObjectIdReader. A plain record
//   file cannot hold object references: writing a set one there fails with SerialError.
// - Reading checks that the id names an object of the field's type (SerialError otherwise, before
//   anything is applied).
// - A clone through a context implementing ObjectRemapper points references inside the cloned
//   objects at their clones; other references are copied as they are.
// - Boxed, every Ref travels as a Ref<Object>; a parameter Ref<T> takes one whose object is a T (or
//   an unset one, or none).

#include "engine/reflect/box_traits.h"
#include "engine/reflect/serial_context.h"
#include "engine/reflect/value_type.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Culture;

class ObjectIdWriter {
public:
    virtual ~ObjectIdWriter() = default;
    // The local id of an object in the data being written; 0 when it is not part of it.
    virtual std::int64_t LocalIdOf(const detail::ControlBlock& block) const = 0;
};

class ObjectIdReader {
public:
    virtual ~ObjectIdReader() = default;
    // The object with that local id in the data being read; null when there is none.
    virtual detail::ControlBlock* FindLocal(std::int64_t localId) const = 0;
};

class ObjectRemapper {
public:
    virtual ~ObjectRemapper() = default;
    // The clone of an object that is being cloned, or the object itself.
    virtual detail::ControlBlock* Remap(detail::ControlBlock* block) const = 0;
};

namespace detail {

class RefCodecBase : public ValueType {
public:
    struct Access {
        ControlBlock* (*get)(const void* field);
        void (*set)(void* field, ControlBlock* block);
        bool (*accepts)(const ControlBlock& block);
        const std::type_info* target;
    };

    RefCodecBase(const std::type_info& type, Access access) noexcept
        : ValueType(FieldKind::Custom, type), _access(access) {}

    void Write(const void* value, DataWriter& out, WriteContext& ctx) const override;
    void Check(const DataNode& in, ReadContext& ctx) const override;
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override;
    void Clone(const void* from, void* to, CloneContext& ctx) const override;
    bool CanBox() const noexcept override { return true; }
    Value ToValue(const void* value) const override;
    void FromValue(const Value& boxed, void* value) const override;

private:
    ControlBlock* Resolve(const DataNode& in, const ReadContext& ctx) const;
    Access _access;
};

template <class T>
class RefCodec final : public RefCodecBase {
public:
    RefCodec()
        : RefCodecBase(
              typeid(Ref<T>),
              Access{[](const void* field) { return static_cast<const Ref<T>*>(field)->Block(); },
                     [](void* field, ControlBlock* block) { *static_cast<Ref<T>*>(field) = Ref<T>::FromBlock(block); },
                     [](const ControlBlock& block) { return block.IsA<T>(); }, &typeid(T)}) {}
};

} // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
    static std::unique_ptr<ValueType> Create(TypeRegistry&) { return std::make_unique<detail::RefCodec<T>>(); }
};

// "name (Type)" for a live object, "null" otherwise.
template <class T>
std::string FormatValue(const Ref<T>& ref, std::string_view, const Culture&) {
    if (!ref.IsAlive())
        return "null";
    return Ref<Object>::FromBlock(ref.Block())->ToString();
}

template <class T>
struct BoxTraits<Ref<T>> {
    static bool Accepts(const Value& value) noexcept {
        if (value.IsNone())
            return true;
        const Ref<Object>* ref = value.TryGet<Ref<Object>>();
        return ref != nullptr && (!ref->IsSet() || ref->template Is<T>());
    }
    static Ref<T> Unbox(const Value& value) {
        if (value.IsNone())
            return {};
        return Ref<T>::FromBlock(value.Get<Ref<Object>>().Block());
    }
    static Value Box(const Ref<T>& ref) { return Value::Box(Ref<Object>::FromBlock(ref.Block())); }
};

} // namespace engine
