#include "engine/reflect/record_codec.h"

#include "engine/base/error.h"
#include "engine/reflect/data_tree.h"
#include "engine/reflect/serial_context.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_type.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace engine {

namespace {

struct Deleter {
    const TypeInfo* type;
    void operator()(void* instance) const noexcept { type->Destroy(instance); }
};

// Keys are short: word compares beat a call to memcmp. Inlined into the loops over members, where the call cost
// as much as the compare.
[[gnu::always_inline]] inline bool SameKey(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    const auto word = [](const char* at) {
        std::uint64_t w = 0;
        std::memcpy(&w, at, sizeof(w));
        return w;
    };
    const auto half = [](const char* at) {
        std::uint32_t w = 0;
        std::memcpy(&w, at, sizeof(w));
        return w;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (word(p + i) != word(q + i)) return false;
        }
        return word(p + n - 8) == word(q + n - 8);
    }
    // Two overlapping halves cover 4 to 7 bytes.
    if (n >= 4) return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) return false;
    }
    return true;
}

void AssignString(void* value, std::string_view text) {
    static_cast<std::string*>(value)->assign(text);
}

// A field's plain value (ValueType::PlainRead) stored without its codec; false when the codec has to read it.
[[gnu::always_inline]] inline bool ReadPlain(PlainRead plain, void* value, const DataNode& in) {
    std::int64_t v = 0;
    switch (plain) {
    case PlainRead::None: return false;
    case PlainRead::Bool:
        if (in.Kind() != DataKind::Bool) return false;
        *static_cast<bool*>(value) = in.AsBool();
        return true;
    case PlainRead::Int32:
        if (!in.TryGetInt64(v) || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        *static_cast<std::int32_t*>(value) = static_cast<std::int32_t>(v);
        return true;
    case PlainRead::Int64:
        if (!in.TryGetInt64(v)) return false;
        *static_cast<std::int64_t*>(value) = v;
        return true;
    case PlainRead::String:
        if (in.Kind() != DataKind::String) return false;
        AssignString(value, in.AsString());
        return true;
    }
    return false;
}

// Appends one slot per stored field, holding the member that feeds it, and returns the first slot's index. Files
// we wrote list the keys in declaration order, so the field after the last match is tried before a search.
std::size_t ChooseMembers(const TypeInfo& type, const DataNode& in, ReadContext& ctx) {
    if (in.Kind() != DataKind::Object) ctx.Fail("expected object, got " + std::string(DataKindName(in.Kind())));
    auto& slots = ctx.Scratch();
    const auto stored = type.StoredSteps();
    const std::size_t base = slots.size();
    slots.resize(base + stored.size());
    std::size_t next = 0;
    for (DataNode member : in.Children()) {
        const std::string_view key = member.Key();
        std::uint32_t index = 0;
        bool former = false;
        if (next < stored.size() && SameKey(stored[next].name, key)) {
            index = static_cast<std::uint32_t>(next);
        } else {
            const TypeInfo::StoredKey* found = type.FindStoredKey(key);
            if (found == nullptr) continue;
            index = found->stored;
            former = found->former;
        }
        if (!former) next = index + 1;
        ReadContext::Slot& slot = slots[base + index];
        if (former && slot.current) continue;
        slot.node = member;
        slot.current = !former;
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
        if (field.QuotedName().empty()) {
            out.Key(field.Name());
        } else {
            out.QuotedKey(field.Name(), field.QuotedName());
        }
        ctx.PushKey(field.Name());
        field.Type().Write(field.Address(record), out, ctx);
        ctx.Pop();
    }
    out.EndObject();
}

namespace {

// Calls visit(step, member, key) for each stored field that the object feeds, in declaration order.
template <class Visit>
void ForEachChosenMember(const TypeInfo& type, const DataNode& in, ReadContext& ctx, Visit&& visit) {
    const auto steps = type.StoredSteps();
    if (in.Kind() == DataKind::Object && in.Size() == steps.size()) {
        // Files we wrote hold every stored field once, in declaration order: then each member feeds the field at its
        // place, and no choice is needed. The keys are all checked before the first field is read; the members of
        // small records are kept meanwhile, so they are walked once (in raw room: most records have a handful of
        // fields, and clearing the whole room would cost more than the walk).
        constexpr std::size_t kKept = 16;
        alignas(DataNode) unsigned char room[kKept * sizeof(DataNode)];
        bool inOrder = true;
        std::size_t i = 0;
        for (DataNode member : in.Children()) {
            if (!SameKey(steps[i].name, member.Key())) {
                inOrder = false;
                break;
            }
            if (i < kKept) ::new (room + i * sizeof(DataNode)) DataNode(member);
            ++i;
        }
        if (inOrder) {
            if (steps.size() <= kKept) {
                const DataNode* kept = std::launder(reinterpret_cast<const DataNode*>(room));
                for (i = 0; i < steps.size(); ++i) visit(steps[i], kept[i], steps[i].name);
                return;
            }
            i = 0;
            for (DataNode member : in.Children()) {
                visit(steps[i], member, steps[i].name);
                ++i;
            }
            return;
        }
    }
    const std::size_t base = ChooseMembers(type, in, ctx);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const DataNode member = ctx.Scratch()[base + i].node;
        if (member) visit(steps[i], member, member.Key());
    }
    ctx.Scratch().resize(base);
}

} // namespace

void CheckRecord(const TypeInfo& type, const DataNode& in, ReadContext& ctx) {
    ForEachChosenMember(type, in, ctx, [&](const TypeInfo::StoredStep& step, const DataNode& member,
                                           std::string_view key) {
        ctx.PushKey(key);
        step.type->Check(member, ctx);
        if (step.range != nullptr) step.type->CheckRange(member, *step.range, ctx);
        ctx.Pop();
    });
}

namespace {

// One stored field read from the member that feeds it; a named type so that it inlines into the member loops.
struct ReadField {
    void* record;
    ReadContext& ctx;

    [[gnu::always_inline]] void operator()(const TypeInfo::StoredStep& step, const DataNode& member,
                                           std::string_view key) const {
        void* field = step.Address(record);
        // Plain values need no path: nothing can go wrong with them.
        if (step.range == nullptr && ReadPlain(step.plain, field, member)) return;
        ctx.PushKey(key);
        if (step.range != nullptr) step.type->CheckRange(member, *step.range, ctx);
        step.type->Read(field, member, ctx);
        ctx.Pop();
    }
};

} // namespace

void ReadRecord(const TypeInfo& type, void* record, const DataNode& in, ReadContext& ctx) {
    if (record == nullptr) throw ArgumentNullError("record");
    ForEachChosenMember(type, in, ctx, ReadField{record, ctx});
    type.AfterDeserialize(record);
}

void OverlayRecord(const TypeInfo& type, void* record, const DataNode& in, ReadContext& ctx) {
    if (record == nullptr) throw ArgumentNullError("record");
    if (!type.CanCopy() && !type.CanMove()) {
        // Engine objects can be neither copied nor moved: everything is checked before the first field changes.
        CheckRecord(type, in, ctx);
        ReadRecord(type, record, in, ctx);
        return;
    }
    // One pass into a fresh record holding the live one's values, which replaces the live one only once every
    // field was read. A type that can be moved but not copied gets its stored fields through their codecs.
    std::unique_ptr<void, Deleter> fresh(nullptr, Deleter{&type});
    if (type.CanCopy()) {
        fresh.reset(type.Copy(record));
    } else {
        fresh.reset(type.Create());
        CloneContext clone(ctx.Registry());
        const auto fields = type.Fields();
        for (std::uint32_t index : type.StoredFields()) {
            const FieldInfo& field = fields[index];
            field.Type().Clone(field.Address(record), field.Address(fresh.get()), clone);
        }
    }
    ReadRecord(type, fresh.get(), in, ctx);
    type.MoveAssign(record, fresh.get());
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
