/*
 * Runs the persistent listeners of a scene event and converts them to and from JSON. A listener is
 * a target, a method name, an argument mode and possibly a stored argument; the method is resolved
 * by name on each call, so a wrong name shows up as a logged error at that moment and not on
 * loading. Write and Parse have to agree on keys, mode numbers and argument type names. Check and
 * Read both go through Parse, and Clone copies the list and redirects its references when the
 * context can remap objects.
 */
#include "engine/scene/scene_event.h"

#include "engine/base/log.h"
#include "engine/reflect/data_tree.h"
#include "engine/reflect/serial_context.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/ref_field.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace engine::detail {

// A target that is unset or destroyed is skipped silently, whereas a method that cannot be found
// is logged with the target.
void InvokePersistentCall(const PersistentCall& call, const Value* dynamicArgument) {
    Object* target = call.target.TryGet();
    if (target == nullptr)
        return;
    const TypeInfo* type = TypeRegistry::Global().Find(std::type_index(typeid(*target)));
    // Stays null in the mode without an argument, and also in dynamic mode when the event passes
    // none; either way a method taking no argument is looked for.
    const Value* argument = nullptr;
    if (call.mode == PersistentArgumentMode::Dynamic)
        argument = dynamicArgument;
    if (call.mode == PersistentArgumentMode::Static)
        argument = &call.argument;
    // An unregistered target type gives null as well, so it ends in the same error as an unknown
    // method.
    const MethodInfo* method = type != nullptr ? type->ResolveMethod(call.methodName, argument) : nullptr;
    if (method == nullptr) {
        Log::Error("[SceneEvent] No method '" + call.methodName + "' taking " +
                       (argument != nullptr ? "that argument" : "no argument") + " on '" + target->ToString() +
                       "' for a persistent listener.",
                   *target);
        return;
    }
    // The type was found from the dynamic class of the target, so the method needs the address of
    // that most derived object and not of its Object base.
    void* instance = dynamic_cast<void*>(target);
    if (argument != nullptr) {
        method->Invoke(instance, *argument);
    } else {
        method->Invoke(instance);
    }
}

namespace {

constexpr std::string_view kTarget = "target";
constexpr std::string_view kMethod = "method";
constexpr std::string_view kMode = "mode";
constexpr std::string_view kArgumentType = "argumentType";
constexpr std::string_view kArgument = "argument";

// These names are stored in the data, and Parse compares them letter by letter, so a change here
// has to be made there too. Null means there is no argument to write.
const char* ArgumentTypeName(const Value& value, const SerialContext& ctx) {
    switch (value.Kind()) {
    case ValueKind::None:
        return nullptr;
    case ValueKind::Bool:
        return "Bool";
    case ValueKind::Int32:
        return "Int32";
    case ValueKind::Int64:
        return "Int64";
    case ValueKind::Float:
        return "Float";
    case ValueKind::Double:
        return "Double";
    case ValueKind::String:
        return "String";
    default:
        // An object reference has no case of its own above and is recognised by its boxed type.
        if (value.Is<Ref<Object>>())
            return "Object";
        ctx.Fail("a static argument must be a bool, an integer, a number, a text or an object");
    }
}

// Writes a reference through the scene data's ids (via the Ref codec, so the rules are the same).
void WriteReference(const Ref<Object>& ref, DataWriter& out, WriteContext& ctx) {
    static const RefCodec<Object> codec;
    codec.Write(&ref, out, ctx);
}

Ref<Object> ReadReference(const DataNode& in, ReadContext& ctx) {
    static const RefCodec<Object> codec;
    Ref<Object> ref;
    codec.Read(&ref, in, ctx);
    return ref;
}

} // namespace

void SceneEventCodec::Write(const void* value, DataWriter& out, WriteContext& ctx) const {
    // The accessor takes a mutable pointer, hence the cast; the event is only read here.
    const SceneEventBase& event = *_access(const_cast<void*>(value));
    out.BeginArray();
    std::size_t index = 0;
    for (const PersistentCall& call : event.PersistentCalls()) {
        ctx.PushIndex(index++);
        out.BeginObject();
        out.Key(kTarget);
        ctx.PushKey(kTarget);
        WriteReference(call.target, out, ctx);
        ctx.Pop();
        out.Key(kMethod);
        out.String(call.methodName);
        out.Key(kMode);
        // The numeric values of the enum are part of the format: 0 none, 1 dynamic, 2 static.
        // Renumbering them would change the meaning of data already stored.
        out.Int(static_cast<int>(call.mode));
        // Does not look at the mode, so a stored argument survives a round trip even while the
        // call is set to dynamic or none. With no argument, both keys are left out.
        if (const char* typeName = ArgumentTypeName(call.argument, ctx)) {
            out.Key(kArgumentType);
            out.String(typeName);
            out.Key(kArgument);
            ctx.PushKey(kArgument);
            switch (call.argument.Kind()) {
            case ValueKind::Bool:
                out.Bool(call.argument.Get<bool>());
                break;
            case ValueKind::Int32:
                out.Int(call.argument.Get<std::int32_t>());
                break;
            case ValueKind::Int64:
                out.Int(call.argument.Get<std::int64_t>());
                break;
            case ValueKind::Float:
                out.Float(call.argument.Get<float>());
                break;
            case ValueKind::Double:
                out.Double(call.argument.Get<double>());
                break;
            case ValueKind::String:
                out.String(call.argument.Get<std::string>());
                break;
            default:
                // Only an object reference can get here, since ArgumentTypeName has already failed
                // for other kinds. A kind added there needs its own case in this switch.
                WriteReference(call.argument.Get<Ref<Object>>(), out, ctx);
                break;
            }
            ctx.Pop();
        }
        out.EndObject();
        ctx.Pop();
    }
    out.EndArray();
}

// Builds a separate list and touches no event, so bad input cannot leave an event half changed.
std::vector<PersistentCall> SceneEventCodec::Parse(const DataNode& in, ReadContext& ctx) const {
    if (in.Kind() != DataKind::Array)
        ctx.Fail("expected array, got " + in.Describe());
    std::vector<PersistentCall> calls;
    std::size_t index = 0;
    for (const DataNode entry : in.Children()) {
        ctx.PushIndex(index++);
        if (entry.Kind() != DataKind::Object)
            ctx.Fail("expected object, got " + entry.Describe());
        PersistentCall call;
        // A missing target leaves the reference unset, and such a call is skipped when the event
        // fires.
        if (const DataNode target = entry.Find(kTarget)) {
            ctx.PushKey(kTarget);
            call.target = ReadReference(target, ctx);
            ctx.Pop();
        }
        const DataNode method = entry.Find(kMethod);
        if (!method || method.Kind() != DataKind::String)
            ctx.Fail("expected a method name under \"method\"");
        call.methodName = std::string(method.AsString());
        if (const DataNode mode = entry.Find(kMode)) {
            // A missing mode keeps the default of PersistentCall; one that is present must be in
            // range before the cast to the enum.
            const auto value = mode.ToInt64();
            if (!value.has_value() || *value < 0 || *value > 2)
                ctx.Fail("the mode is 0 (none), 1 (dynamic) or 2 (static)");
            call.mode = static_cast<PersistentArgumentMode>(*value);
        }
        // An argument without a type is ignored, while a type without an argument is an error.
        if (const DataNode typeNode = entry.Find(kArgumentType)) {
            const DataNode argument = entry.Find(kArgument);
            if (typeNode.Kind() != DataKind::String || !argument)
                ctx.Fail("an argument type needs an argument");
            const std::string_view typeName = typeNode.AsString();
            ctx.PushKey(kArgument);
            if (typeName == "Bool" && argument.Kind() == DataKind::Bool) {
                call.argument = argument.AsBool();
            } else if (typeName == "Int32" && argument.ToInt64().has_value() && *argument.ToInt64() >= INT32_MIN &&
                       *argument.ToInt64() <= INT32_MAX) {
                // The range was tested on the 64-bit value, so 3000000000 falls through to the
                // failure below instead of wrapping to -1294967296.
                call.argument = static_cast<std::int32_t>(*argument.ToInt64());
            } else if (typeName == "Int64" && argument.ToInt64().has_value()) {
                call.argument = *argument.ToInt64();
            } else if (typeName == "Float" && argument.ToFloat().has_value()) {
                call.argument = *argument.ToFloat();
            } else if (typeName == "Double" &&
                       (argument.Kind() == DataKind::Float || argument.Kind() == DataKind::Integer)) {
                // A whole number such as 2 is accepted as well as 2.5.
                call.argument = argument.ToDouble();
            } else if (typeName == "String" && argument.Kind() == DataKind::String) {
                call.argument = std::string(argument.AsString());
            } else if (typeName == "Object") {
                call.argument = Value::Box(ReadReference(argument, ctx));
            } else {
                // Reached both for an unknown type name and for a known one whose value does not
                // fit it.
                ctx.Fail("an argument of type \"" + std::string(typeName) + "\" cannot be " + argument.Describe());
            }
            ctx.Pop();
        }
        calls.push_back(std::move(call));
        ctx.Pop();
    }
    return calls;
}

void SceneEventCodec::Check(const DataNode& in, ReadContext& ctx) const {
    (void)Parse(in, ctx);
}

void SceneEventCodec::Read(void* value, const DataNode& in, ReadContext& ctx) const {
    // Parse has to finish before the listeners are replaced, so if it throws, the event keeps
    // those it had.
    _access(value)->SetPersistentCalls(Parse(in, ctx));
}

void SceneEventCodec::Clone(const void* from, void* to, CloneContext& ctx) const {
    // A copy of the list, so remapping below leaves the source event as it was.
    std::vector<PersistentCall> calls = _access(const_cast<void*>(from))->PersistentCalls();
    // Without a remapper the copied calls go on pointing at the same targets as the source.
    if (const auto* remap = dynamic_cast<const ObjectRemapper*>(&ctx)) {
        for (PersistentCall& call : calls) {
            // An unset reference has no object to remap and stays unset.
            if (call.target.IsSet())
                call.target = Ref<Object>::FromBlock(remap->Remap(call.target.Block()));
            if (const Ref<Object>* object = call.argument.TryGet<Ref<Object>>(); object != nullptr && object->IsSet()) {
                // The pointer object refers into call.argument itself; the new value is complete
                // before the assignment replaces what it points to.
                call.argument = Value::Box(Ref<Object>::FromBlock(remap->Remap(object->Block())));
            }
        }
    }
    _access(to)->SetPersistentCalls(std::move(calls));
}

} // namespace engine::detail
