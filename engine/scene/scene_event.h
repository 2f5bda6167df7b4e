#pragma once
// SceneEvent<Args...>: an engine::Event whose persistent listeners come from scene data as records
// (a target Ref, a method name and an argument mode), resolved through the reflection registry.
// The typed events of the library derive from it (`class BoolEvent : public engine::SceneEvent<bool>`)
// and are fields of components like any other.
//
// - Modes: None calls the method without an argument; Dynamic passes the event's argument (events of
//   one boxable argument; otherwise it acts as None); Static passes the call's fixed argument.
// - A call runs the registered method of that name on the target's class (or a base): with an
//   argument, the first overload that takes it. A target that is unset or destroyed is skipped; a
//   missing method logs an error and is skipped; an exception of the method reaches the raiser, as
//   for any listener.
// - Persistent listeners run before run-time ones (engine::Event's rule).
// - As a field: written as an array of {"target", "method", "mode", "argumentType", "argument"} with
//   targets (and object arguments) as local ids; static arguments may be Bool, Int32, Int64, Float,
//   Double, String or Object. Cloning points targets inside the clone at their clones.

#include "engine/base/event.h"
#include "engine/base/value.h"
#include "engine/reflect/box_traits.h"
#include "engine/reflect/value_type.h"
#include "engine/scene/ref.h"

#include <concepts>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

enum class PersistentArgumentMode { None = 0, Dynamic = 1, Static = 2 };

struct PersistentCall {
    Ref<Object> target;
    std::string methodName;
    PersistentArgumentMode mode = PersistentArgumentMode::Dynamic;
    Value argument; // for Static

    bool operator==(const PersistentCall& other) const {
        return target == other.target && methodName == other.methodName && mode == other.mode &&
               argument == other.argument;
    }
};

namespace detail {

// Runs one call; `dynamicArgument` is the event's boxed argument (null when it has none).
void InvokePersistentCall(const PersistentCall& call, const Value* dynamicArgument);

class SceneEventBase {
public:
    const std::vector<PersistentCall>& PersistentCalls() const noexcept { return _calls; }
    void SetPersistentCalls(std::vector<PersistentCall> calls) {
        _calls = std::move(calls);
        RebuildPersistentListeners();
    }
    void AddPersistentCall(PersistentCall call) {
        _calls.push_back(std::move(call));
        RebuildPersistentListeners();
    }

protected:
    SceneEventBase() = default;
    SceneEventBase(const SceneEventBase&) = default;
    SceneEventBase(SceneEventBase&&) noexcept = default;
    SceneEventBase& operator=(const SceneEventBase&) = default;
    SceneEventBase& operator=(SceneEventBase&&) noexcept = default;
    virtual ~SceneEventBase() = default;
    virtual void RebuildPersistentListeners() = 0;

    std::vector<PersistentCall> _calls;
};

class SceneEventCodec final : public ValueType {
public:
    using Access = SceneEventBase* (*)(void* field);
    SceneEventCodec(std::type_index type, Access access) noexcept
        : ValueType(FieldKind::Custom, type), _access(access) {}

    void Write(const void* value, DataWriter& out, WriteContext& ctx) const override;
    void Check(const DataNode& in, ReadContext& ctx) const override;
    void Read(void* value, const DataNode& in, ReadContext& ctx) const override;
    void Clone(const void* from, void* to, CloneContext& ctx) const override;

private:
    std::vector<PersistentCall> Parse(const DataNode& in, ReadContext& ctx) const;
    Access _access;
};

template <class E>
concept SceneEventType = std::is_base_of_v<SceneEventBase, E> && requires {
    typename E::SceneEventTag;
};

} // namespace detail

template <class... Args>
class SceneEvent : public Event<Args...>, public detail::SceneEventBase {
public:
    using SceneEventTag = void;

    SceneEvent() = default;
    SceneEvent(const SceneEvent&) = default;
    SceneEvent(SceneEvent&&) noexcept = default;
    SceneEvent& operator=(const SceneEvent&) = default;
    SceneEvent& operator=(SceneEvent&&) noexcept = default;
    ~SceneEvent() override = default;

protected:
    void RebuildPersistentListeners() override {
        std::vector<typename Event<Args...>::Listener> listeners;
        listeners.reserve(_calls.size());
        for (const PersistentCall& call : _calls) {
            listeners.push_back([call](Args... args) { Call(call, args...); });
        }
        this->SetPersistentListeners(std::move(listeners));
    }

private:
    static void Call(const PersistentCall& call, Args... args) {
        if constexpr (sizeof...(Args) == 1) {
            using A = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            if constexpr (Boxing<A>) {
                if (call.mode == PersistentArgumentMode::Dynamic) {
                    const Value boxed = BoxTraits<A>::Box(args...);
                    detail::InvokePersistentCall(call, &boxed);
                    return;
                }
            }
        }
        ((void)args, ...);
        detail::InvokePersistentCall(call, nullptr);
    }
};

template <detail::SceneEventType E>
struct FieldTraits<E> {
    static std::unique_ptr<ValueType> Create(TypeRegistry&) {
        return std::make_unique<detail::SceneEventCodec>(
            typeid(E), [](void* field) -> detail::SceneEventBase* { return static_cast<E*>(field); });
    }
};

} // namespace engine
