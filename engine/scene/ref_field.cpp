/*
 * Converts object reference fields to and from serialised ids, clones and boxed values, without
 * knowing the field's type. The typed access functions supplied by RefCodec do the reading,
 * assigning and type testing on control blocks. Serialising and cloning discover by dynamic_cast
 * whether the context can translate objects, while Check and Read share Resolve and so reject the
 * same input.
 */
#include "engine/scene/ref_field.h"

#include "engine/reflect/data_tree.h"

#include <string>

namespace engine::detail {

void RefCodecBase::Write(const void* value, DataWriter& out, WriteContext& ctx) const {
    const ControlBlock* block = _access.get(value);
    // Tested before the context is, so an empty or dead reference can be written even where ids
    // are not supported.
    if (block == nullptr || block->object == nullptr) {
        out.Null();
        return;
    }
    const auto* ids = dynamic_cast<const ObjectIdWriter*>(&ctx);
    if (ids == nullptr)
        ctx.Fail("an object reference can only be stored in scene data");
    const std::int64_t id = ids->LocalIdOf(*block);
    if (id == 0)
        ctx.Fail("the referenced object '" + block->object->name() + "' is not part of the data written");
    out.Int(id);
}

// Yields null for both a null node and the id 0; any other id must be found and match the field's
// type.
ControlBlock* RefCodecBase::Resolve(const DataNode& in, const ReadContext& ctx) const {
    if (in.IsNull())
        return nullptr;
    const auto id = in.ToInt64();
    if (!id.has_value() || *id < 0)
        ctx.Fail("expected a local id, got " + in.Describe());
    if (*id == 0)
        return nullptr;
    const auto* ids = dynamic_cast<const ObjectIdReader*>(&ctx);
    if (ids == nullptr)
        ctx.Fail("an object reference can only be read from scene data");
    ControlBlock* block = ids->FindLocal(*id);
    if (block == nullptr)
        ctx.Fail("no object has the local id " + std::to_string(*id));
    // Without this test the setter's FromBlock would silently turn an object of the wrong type
    // into an unset Ref.
    if (!_access.accepts(*block)) {
        ctx.Fail("the object with the local id " + std::to_string(*id) + " is a " + block->TypeName() + ", not a " +
                 TypeDisplayName(*_access.target));
    }
    return block;
}

void RefCodecBase::Check(const DataNode& in, ReadContext& ctx) const {
    (void)Resolve(in, ctx);
}

void RefCodecBase::Read(void* value, const DataNode& in, ReadContext& ctx) const {
    _access.set(value, Resolve(in, ctx));
}

void RefCodecBase::Clone(const void* from, void* to, CloneContext& ctx) const {
    ControlBlock* block = _access.get(from);
    // A context that is no remapper leaves the block as it is, so source and copy name the same
    // object. Null is never passed to Remap.
    if (const auto* remap = dynamic_cast<const ObjectRemapper*>(&ctx); remap != nullptr && block != nullptr) {
        block = remap->Remap(block);
    }
    _access.set(to, block);
}

Value RefCodecBase::ToValue(const void* value) const {
    return Value::Box(Ref<Object>::FromBlock(_access.get(value)));
}

// Both failures throw before the field is assigned, so it keeps its old value.
void RefCodecBase::FromValue(const Value& boxed, void* value) const {
    if (boxed.IsNone()) {
        _access.set(value, nullptr);
        return;
    }
    const Ref<Object>* ref = boxed.TryGet<Ref<Object>>();
    if (ref == nullptr)
        throw ArgumentError("value of the wrong kind for this field", "value");
    // An unset Ref has a null block, which must not be dereferenced; it skips the type test and
    // clears the field.
    if (ref->IsSet() && !_access.accepts(*ref->Block())) {
        throw ArgumentError("the object is not of the field's type", "value");
    }
    _access.set(value, ref->Block());
}

} // namespace engine::detail
