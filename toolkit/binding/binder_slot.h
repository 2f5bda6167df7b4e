#pragma once
// One slot of a DataBinder (DataBinder::Data): a key with its cached hash, the value last set (never
// stored) and the typed events wired in scene data. Each set tests whether the value changed and, when
// it did, raises the events of its kind and then holds the value, so listeners still see the previous
// value.
//
// Choices:
// - "Any object" is an engine::Value (boxed_value.h); the kind held is DataType, whose short names are
//   the managed runtime's ("Int32", "Single", "Object", ...).
// - A character (a UTF-16 code unit, as CharEvent carries) is held in the 8-bit byte holder by its low
//   8 bits; the held byte is only read by the change test of a byte set next.
// - GetInt/TryGetInt of a slot holding a byte give the byte; of a float or double, the value truncated
//   toward zero and saturated to the 32-bit range (NaN gives 0). The integer holder is stale for those
//   kinds, so it is not read.

#include "engine/base/value.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "foundation/events/typed_events.h"
#include "toolkit/binding/boxed_value.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kestrov::Utilities {

// The kind a slot holds; Object is the root object type (nothing set, or a plain object).
enum class DataType { Object, EngineObject, String, Char, Byte, Int32, Float, Double, Bool };

std::string_view ShortName(DataType type) noexcept;

template <class T>
struct AssignableData {
    AssignableData() = default;
    AssignableData(T value) : IsInitialized(true), Data(value) {} // NOLINT: made from a T
    operator T() const { return Data; }                           // NOLINT

    // The platform's equality of T: a NaN equals a NaN, and 0 equals -0.
    bool Equals(T other) const noexcept {
        if constexpr (std::is_floating_point_v<T>) {
            return Data == other || (std::isnan(Data) && std::isnan(other));
        } else {
            return Data == other;
        }
    }

    bool IsInitialized = false;
    T Data{};
};

class DataRepresent {
public:
    void Refresh();

    void SetValue(const std::string& value);
    void SetValue(char16_t value);
    void SetValue(std::uint8_t value);
    void SetValue(std::int32_t value);
    void SetValue(float value);
    void SetValue(double value);
    void SetValue(bool value);
    void SetValue(const engine::Ref<engine::Object>& value);
    // A plain object, held in `data`.
    void SetObject(const engine::Value& value);

    bool IsDataSupportedNumericType() const noexcept;
    // The change test, by the run-time kind of `other`.
    bool IsDiff(const engine::Value& other) const;
    template <class T>
    bool IsDiff(const T& other) const {
        return IsDiff(detail::Box(other));
    }

    // In this order.
    engine::Value data;
    AssignableData<bool> dataBoolean;
    AssignableData<std::int32_t> dataInt;
    AssignableData<std::uint8_t> dataByte;
    AssignableData<float> dataFloat;
    AssignableData<double> dataDouble;
    engine::Ref<engine::Object> dataObject;
    std::optional<std::string> dataString;
    DataType dataType = DataType::Object;
};

class StringEventCollection {
public:
    static void Reflect(engine::TypeBuilder<StringEventCollection>& type);
    StringEvent stringEvent;
    CharEvent charEvent;
};

class IntegerEventCollection {
public:
    static void Reflect(engine::TypeBuilder<IntegerEventCollection>& type);
    ByteEvent byteEvent;
    IntEvent intEvent;
    // Stored and shown; nothing raises it (a 64-bit integer is a plain object).
    LongEvent longEvent;
};

class FloatingPointEventCollection {
public:
    static void Reflect(engine::TypeBuilder<FloatingPointEventCollection>& type);
    FloatEvent floatEvent;
    DoubleEvent doubleEvent;
};

class LogicalEventsCollection {
public:
    static void Reflect(engine::TypeBuilder<LogicalEventsCollection>& type);
    BoolEvent boolEvent;
    BoolEvent inverseBoolEvent;
    BoolEvent onTrue;
    BoolEvent onFalse;
};

class ReferenceEventsCollection {
public:
    static void Reflect(engine::TypeBuilder<ReferenceEventsCollection>& type);
    ObjectEvent objectEvent;
    EngineObjectEvent engineObjectEvent;
};

class EventsCollection {
public:
    static void Reflect(engine::TypeBuilder<EventsCollection>& type);
    StringEventCollection stringEvents;
    IntegerEventCollection integerEvents; // formerly "integralEvents"
    FloatingPointEventCollection floatingPointEvents;
    LogicalEventsCollection logicalEvents;
    ReferenceEventsCollection referenceEvents;
};

class BinderSlot {
public:
    BinderSlot() = default;
    explicit BinderSlot(std::string key) : bindingKey(std::move(key)) {}

    static void Reflect(engine::TypeBuilder<BinderSlot>& type);

    const std::string& BindingKey() const noexcept { return bindingKey; }
    void SetBindingKey(std::string key) { bindingKey = std::move(key); }
    // Made and stored first when 0 and the key is not empty.
    std::int32_t BindingHash();
    void SetBindingHash(std::int32_t hash) noexcept { bindingHash = hash; }
    void GenerateHash();
    std::int32_t GetHashCode() { return BindingHash(); }
    DataType dataType() const noexcept { return dataPack.dataType; }
    const DataRepresent& DataPack() const noexcept { return dataPack; }
    EventsCollection& Events() noexcept { return eventCollection; }

    template <class T>
    bool IsDiff(const T& other) const {
        return dataPack.IsDiff(other);
    }

    // Each returns whether the value counted as changed (and its events were raised).
    template <class T>
    bool SetDataGenericValueType(const T& value);
    template <class T>
    bool SetDataGeneric(const T& value);
    // A missing or empty text is "".
    bool SetData(const std::string* value);
    bool SetData(const std::string& value) { return SetData(&value); }
    bool SetData(char16_t value);
    bool SetData(std::uint8_t value);
    bool SetData(std::int32_t value);
    bool SetData(float value);
    bool SetData(double value);
    bool SetData(bool value);
    bool SetData(const engine::Ref<engine::Object>& value);
    bool SetData(const engine::Value& value, bool tryInterpret);

    // InvalidCastError "Data is {0}, expecting int32" for kinds that are no number; the parser's error
    // for a text that is no 32-bit integer.
    std::int32_t GetInt() const;
    bool TryGetInt(std::int32_t& value) const;

private:
    std::string bindingKey;
    std::int32_t bindingHash = 0;
    DataRepresent dataPack;
    EventsCollection eventCollection;
};

template <class T>
bool BinderSlot::SetDataGenericValueType(const T& value) {
    if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, bool>) {
        return SetData(value);
    } else {
        return SetData(detail::Box(value), true);
    }
}

template <class T>
bool BinderSlot::SetDataGeneric(const T& value) {
    if constexpr (std::is_same_v<T, engine::Ref<engine::Object>>) {
        return SetData(value);
    } else {
        return SetData(detail::Box(value), true);
    }
}

} // namespace Kestrov::Utilities
