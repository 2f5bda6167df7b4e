#include "engine/reflect/record_codec.h"

#include "engine/base/error.h"
#include "engine/reflect/data_tree.h"
#include "engine/reflect/serial_context.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"

namespace engine {

namespace {

// Appends one slot per stored field, holding the member that feeds it, and returns the first slot's index.
std::size_t ChooseMembers(const TypeInfo& type, const DataNode& in, ReadContext& ctx) {
    if (in.Kind() != DataKind::Object) ctx.Fail("expected object, got " + std::string(DataKindName(in.Kind())));
    auto& slots = ctx.Scratch();
    const std::size_t base = slots.size();
    slots.resize(base + type.StoredFields().size());
    for (DataNode member : in.Children()) {
        const TypeInfo::StoredKey* key = type.FindStoredKey(member.Key());
        if (key == nullptr) continue;
        ReadContext::Slot& slot = slots[base + key->stored];
        if (key->former && slot.current) continue;
        slot.node = member;
        slot.current = !key->former;
    }
    return base;
}

} // namespace

void WriteRecord(const TypeInfo& type, const void* record, DataWriter& out, WriteContext& ctx) {
    if (record == nullptr) throw ArgumentNullError("record");
    // Hooks update caches before the store, so they run on the record being written.
    type.BeforeSerialize(const_cast<void*>(record));
    const auto fields = type.Fields();
    out.BeginObject();
    for (std::uint32_t index : type.StoredFields()) {
        const FieldInfo& field = fields[index];
        out.Key(field.Name());
        ctx.PushKey(field.Name());
        field.Type().Write(field.Address(record), out, ctx);
        ctx.Pop();
    }
    out.EndObject();
}

void CheckRecord(const TypeInfo& type, const DataNode& in, ReadContext& ctx) {
    const std::size_t base = ChooseMembers(type, in, ctx);
    const auto fields = type.Fields();
    const auto stored = type.StoredFields();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const DataNode member = ctx.Scratch()[base + i].node;
        if (!member) continue;
        const FieldInfo& field = fields[stored[i]];
        ctx.PushKey(member.Key());
        field.Type().Check(member, ctx);
        if (const Range* range = field.GetRange()) field.Type().CheckRange(member, *range, ctx);
        ctx.Pop();
    }
    ctx.Scratch().resize(base);
}

void ReadRecord(const TypeInfo& type, void* record, const DataNode& in, ReadContext& ctx) {
    if (record == nullptr) throw ArgumentNullError("record");
    const std::size_t base = ChooseMembers(type, in, ctx);
    const auto fields = type.Fields();
    const auto stored = type.StoredFields();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const DataNode member = ctx.Scratch()[base + i].node;
        if (!member) continue;
        const FieldInfo& field = fields[stored[i]];
        ctx.PushKey(member.Key());
        field.Type().Read(field.Address(record), member, ctx);
        ctx.Pop();
    }
    ctx.Scratch().resize(base);
    type.AfterDeserialize(record);
}

void OverlayRecord(const TypeInfo& type, void* record, const DataNode& in, ReadContext& ctx) {
    if (record == nullptr) throw ArgumentNullError("record");
    CheckRecord(type, in, ctx);
    ReadRecord(type, record, in, ctx);
}

void CloneRecord(const TypeInfo& type, const void* from, void* to, CloneContext& ctx) {
    if (from == nullptr) throw ArgumentNullError("from");
    if (to == nullptr) throw ArgumentNullError("to");
    type.BeforeSerialize(const_cast<void*>(from));
    const auto fields = type.Fields();
    for (std::uint32_t index : type.StoredFields()) {
        const FieldInfo& field = fields[index];
        ctx.PushKey(field.Name());
        field.Type().Clone(field.Address(from), field.Address(to), ctx);
        ctx.Pop();
    }
    type.AfterDeserialize(to);
}

} // namespace engine
