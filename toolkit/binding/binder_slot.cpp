/*
 * Takes values of several kinds into a slot, raises the matching event when the value counts as
 * changed, and reads the held value back as an integer. DataRepresent has one holder per kind,
 * except that characters share the byte's; a store clears them all before filling one, and
 * dataType tells which to read. The typed SetData overloads follow one path: IsDiff, then the
 * event, then SetValue. The overload for a boxed value unpacks it and joins that path, or keeps it
 * as a plain object.
 */
#include "toolkit/binding/binder_slot.h"

#include "engine/base/error.h"
#include "engine/base/number_parse.h"
#include "engine/base/numeric.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/binding/string_hash_pair.h"

namespace Kestrov::Utilities {

// Object and EngineObject share one name, so the text in GetInt's error can't tell a plain or
// empty slot from one holding an engine object.
std::string_view ShortName(DataType type) noexcept {
    switch (type) {
    case DataType::Object:
    case DataType::EngineObject:
        return "Object";
    case DataType::String:
        return "String";
    case DataType::Char:
        return "Char";
    case DataType::Byte:
        return "Byte";
    case DataType::Int32:
        return "Int32";
    case DataType::Float:
        return "Single";
    case DataType::Double:
        return "Double";
    case DataType::Bool:
        return "Boolean";
    }
    // The switch covers all the enumerators, so this is reached only by a number cast to DataType
    // that matches none of them.
    return "null";
}

// --- DataRepresent ---

void DataRepresent::Refresh() {
    data = engine::Value();
    dataObject.Reset();
    dataString.reset();
    // For the numbers and the bool only the flag is lowered; the old Data stays behind it, so read
    // Data only after checking the flag or dataType. dataType isn't reset here either, which is
    // why each setter assigns it after this call.
    dataBoolean.IsInitialized = false;
    dataInt.IsInitialized = false;
    dataByte.IsInitialized = false;
    dataFloat.IsInitialized = false;
    dataDouble.IsInitialized = false;
}

void DataRepresent::SetValue(const std::string& value) {
    Refresh();
    dataString = value;
    dataType = DataType::String;
}

void DataRepresent::SetValue(char16_t value) {
    Refresh();
    // Keeps the low 8 bits: u'A' gives 65, and U+0141 gives 65 as well. dataType is what marks the
    // byte as a character.
    dataByte = static_cast<std::uint8_t>(value & 0xFF);
    dataType = DataType::Char;
}

void DataRepresent::SetValue(std::uint8_t value) {
    Refresh();
    // The assignment converts the number to an AssignableData, whose constructor raises
    // IsInitialized again after Refresh lowered it. The other number setters and the bool one rely
    // on the same conversion.
    dataByte = value;
    dataType = DataType::Byte;
}

void DataRepresent::SetValue(std::int32_t value) {
    Refresh();
    dataInt = value;
    dataType = DataType::Int32;
}

void DataRepresent::SetValue(float value) {
    Refresh();
    dataFloat = value;
    dataType = DataType::Float;
}

void DataRepresent::SetValue(double value) {
    Refresh();
    dataDouble = value;
    dataType = DataType::Double;
}

void DataRepresent::SetValue(bool value) {
    Refresh();
    dataBoolean = value;
    dataType = DataType::Bool;
}

void DataRepresent::SetValue(const engine::Ref<engine::Object>& value) {
    Refresh();
    dataObject = value;
    dataType = DataType::EngineObject;
}

// The only store that fills data, so a non-null data in IsDiff means a plain object is held.
// dataType is then Object, the same as in a slot never set.
void DataRepresent::SetObject(const engine::Value& value) {
    Refresh();
    data = value;
    dataType = DataType::Object;
}

// Char is not counted, although a held character sits in dataByte.
bool DataRepresent::IsDataSupportedNumericType() const noexcept {
    return dataType == DataType::Int32 || dataType == DataType::Float || dataType == DataType::Double ||
           dataType == DataType::Byte;
}

namespace {

template <class T>
bool Differs(const AssignableData<T>& holder, T value) {
    // An empty holder differs from any value, zero included, so a first SetData(0) counts as a
    // change. A holder emptied by a store of another kind behaves the same: 5, then a text, then 5
    // raises the int event twice.
    return !holder.IsInitialized || !holder.Equals(value);
}

// A kind set: raise the kind's event before holding the value, so listeners still read the old one.
template <class V, class E>
bool SetIfChanged(DataRepresent& pack, const V& value, E& event) {
    // IsDiff boxes the value and picks the holder by its run-time kind, so a float 5 is compared
    // with dataFloat even while dataInt holds 5.
    if (!pack.IsDiff(value))
        return false;
    event.Invoke(value);
    pack.SetValue(value);
    return true;
}

} // namespace

// Numbers and bools are compared with their own holder. The other kinds fall through to the tests
// below, which never look at dataString or dataObject, so a text set twice in a row differs both
// times.
bool DataRepresent::IsDiff(const engine::Value& other) const {
    switch (other.Kind()) {
    case engine::ValueKind::Int32:
        return Differs(dataInt, other.Get<std::int32_t>());
    case engine::ValueKind::Bool:
        return Differs(dataBoolean, other.Get<bool>());
    case engine::ValueKind::Float:
        return Differs(dataFloat, other.Get<float>());
    case engine::ValueKind::Double:
        return Differs(dataDouble, other.Get<double>());
    case engine::ValueKind::Byte:
        return Differs(dataByte, other.Get<std::uint8_t>());
    case engine::ValueKind::Char:
        return true; // a character is never the byte held
    default:
        break;
    }
    // A non-null engine object counts as changed even when it is the one already held.
    if (detail::AsEngineObject(other) != nullptr)
        return true;
    // With a plain object held, the boxed values are compared. This also applies to an incoming
    // text: after the plain object "x", the text "x" is unchanged.
    if (!detail::IsNull(data))
        return !(data == other);
    // With no plain object held, anything but null is a change, and null is none.
    return !detail::IsNull(other);
}

// --- event collections ---

void StringEventCollection::Reflect(engine::TypeBuilder<StringEventCollection>& type) {
    type.Field("stringEvent", &StringEventCollection::stringEvent)
        .Field("charEvent", &StringEventCollection::charEvent);
}

void IntegerEventCollection::Reflect(engine::TypeBuilder<IntegerEventCollection>& type) {
    type.Field("byteEvent", &IntegerEventCollection::byteEvent)
        .Field("intEvent", &IntegerEventCollection::intEvent)
        .Field("longEvent", &IntegerEventCollection::longEvent);
}

void FloatingPointEventCollection::Reflect(engine::TypeBuilder<FloatingPointEventCollection>& type) {
    type.Field("floatEvent", &FloatingPointEventCollection::floatEvent)
        .Field("doubleEvent", &FloatingPointEventCollection::doubleEvent);
}

void LogicalEventsCollection::Reflect(engine::TypeBuilder<LogicalEventsCollection>& type) {
    type.Field("boolEvent", &LogicalEventsCollection::boolEvent)
        .Field("inverseBoolEvent", &LogicalEventsCollection::inverseBoolEvent)
        .Field("onTrue", &LogicalEventsCollection::onTrue)
        .Field("onFalse", &LogicalEventsCollection::onFalse);
}

void ReferenceEventsCollection::Reflect(engine::TypeBuilder<ReferenceEventsCollection>& type) {
    type.Field("objectEvent", &ReferenceEventsCollection::objectEvent)
        .Field("engineObjectEvent", &ReferenceEventsCollection::engineObjectEvent);
}

void EventsCollection::Reflect(engine::TypeBuilder<EventsCollection>& type) {
    // The FormerName attribute follows integerEvents in the chain and belongs to that field, so
    // the two must move together if fields are reordered.
    type.Field("stringEvents", &EventsCollection::stringEvents)
        .Field("integerEvents", &EventsCollection::integerEvents)
        .Attr(engine::FormerName{"integralEvents"})
        .Field("floatingPointEvents", &EventsCollection::floatingPointEvents)
        .Field("logicalEvents", &EventsCollection::logicalEvents)
        .Field("referenceEvents", &EventsCollection::referenceEvents);
}

// --- BinderSlot ---

void BinderSlot::Reflect(engine::TypeBuilder<BinderSlot>& type) {
    // dataPack has no entry, so the held value is not among the reflected fields.
    type.Field("bindingKey", &BinderSlot::bindingKey)
        .Field("bindingHash", &BinderSlot::bindingHash)
        .Field("eventCollection", &BinderSlot::eventCollection);
}

std::int32_t BinderSlot::BindingHash() {
    // Zero means not made yet. An empty key returns the stored number without hashing.
    if (bindingHash == 0 && !bindingKey.empty())
        GenerateHash();
    return bindingHash;
}

void BinderSlot::GenerateHash() {
    // Overwrites whatever is stored, which lets an existing hash follow a changed key; BindingHash
    // only replaces a zero.
    bindingHash = StringHashPair::Hash(bindingKey);
}

bool BinderSlot::SetData(const std::string* value) {
    // The copy outlives the Refresh inside SetValue, which matters when the pointer leads to this
    // slot's own dataString.
    const std::string text = value == nullptr ? std::string() : *value;
    if (!dataPack.IsDiff(engine::Value(text)))
        return false;
    eventCollection.stringEvents.stringEvent.Invoke(text);
    dataPack.SetValue(text);
    return true;
}

bool BinderSlot::SetData(char16_t value) {
    return SetIfChanged(dataPack, value, eventCollection.stringEvents.charEvent);
}

bool BinderSlot::SetData(std::uint8_t value) {
    // The byte holder may contain a character: after u'A', the byte 65 counts as unchanged and
    // raises nothing.
    return SetIfChanged(dataPack, value, eventCollection.integerEvents.byteEvent);
}

bool BinderSlot::SetData(std::int32_t value) {
    return SetIfChanged(dataPack, value, eventCollection.integerEvents.intEvent);
}

bool BinderSlot::SetData(float value) {
    return SetIfChanged(dataPack, value, eventCollection.floatingPointEvents.floatEvent);
}

bool BinderSlot::SetData(double value) {
    return SetIfChanged(dataPack, value, eventCollection.floatingPointEvents.doubleEvent);
}

bool BinderSlot::SetData(bool value) {
    // Written out because one change raises three events here: the value, its inverse, and onTrue
    // or onFalse. The value is stored after the last of them.
    if (!dataPack.IsDiff(engine::Value(value)))
        return false;
    LogicalEventsCollection& events = eventCollection.logicalEvents;
    events.boolEvent.Invoke(value);
    events.inverseBoolEvent.Invoke(!value);
    if (value) {
        events.onTrue.Invoke(value);
    } else {
        events.onFalse.Invoke(value);
    }
    dataPack.SetValue(value);
    return true;
}

bool BinderSlot::SetData(const engine::Ref<engine::Object>& value) {
    return SetIfChanged(dataPack, value, eventCollection.referenceEvents.engineObjectEvent);
}

bool BinderSlot::SetData(const engine::Value& value, bool tryInterpret) {
    // Null is turned away before any comparison, so the slot keeps what it holds.
    if (detail::IsNull(value))
        return false;
    if (tryInterpret) {
        switch (value.Kind()) {
        case engine::ValueKind::String:
            return SetData(&value.Get<std::string>());
        case engine::ValueKind::Char:
            // The box carries a char32_t while charEvent takes a UTF-16 unit, hence the cast.
            return SetData(static_cast<char16_t>(value.Get<char32_t>()));
        case engine::ValueKind::Byte:
            return SetData(value.Get<std::uint8_t>());
        case engine::ValueKind::Int32:
            return SetData(value.Get<std::int32_t>());
        case engine::ValueKind::Float:
            return SetData(value.Get<float>());
        case engine::ValueKind::Double:
            return SetData(value.Get<double>());
        case engine::ValueKind::Bool:
            return SetData(value.Get<bool>());
        default:
            break;
        }
        if (const engine::Ref<engine::Object>* object = detail::AsEngineObject(value))
            return SetData(*object);
    }
    // IsDiff still goes by kind here, but SetObject fills data, not the kind's holder. A boxed 5
    // set twice without interpretation therefore raises objectEvent twice, while a 64-bit 7 set
    // twice raises it once.
    if (!dataPack.IsDiff(value))
        return false;
    eventCollection.referenceEvents.objectEvent.Invoke(value);
    dataPack.SetObject(value);
    return true;
}

std::int32_t BinderSlot::GetInt() const {
    switch (dataPack.dataType) {
    case DataType::Int32:
        return dataPack.dataInt.Data;
    case DataType::String:
        return engine::ParseInt32(dataPack.dataString.value_or(std::string()));
    case DataType::Byte:
        return dataPack.dataByte.Data;
    case DataType::Float:
        // For example, 3e9 becomes 2147483647.
        return engine::SaturatingCast<std::int32_t>(dataPack.dataFloat.Data);
    case DataType::Double:
        return engine::SaturatingCast<std::int32_t>(dataPack.dataDouble.Data);
    default:
        // Char, Bool and both object kinds end here, a character too despite its byte.
        throw engine::InvalidCastError("Data is " + std::string(ShortName(dataPack.dataType)) + ", expecting int32");
    }
}

bool BinderSlot::TryGetInt(std::int32_t& value) const {
    // Cleared first, so the caller gets 0 on every path that returns false.
    value = 0;
    switch (dataPack.dataType) {
    case DataType::String:
        if (!engine::TryParseInt32(dataPack.dataString.value_or(std::string()), engine::Culture::Current(), value)) {
            value = 0;
            return false;
        }
        return true;
    case DataType::Int32:
    case DataType::Byte:
    case DataType::Float:
    case DataType::Double:
        // These four kinds reach neither the parser nor the throw in GetInt.
        value = GetInt();
        return true;
    default:
        return false;
    }
}

} // namespace Kestrov::Utilities
