/*
 * Turns a value of varying kind into display text, writes it to a UI text and raises it as an
 * event. SetValueFromObject asks the filter collection, which picks the string, number or boolean
 * rules by the value's kind. String and number rules take the first enabled filter that matches,
 * then the default format, then the plain text. Formats all run through ApplyFormat, so a
 * malformed one costs a log entry and falls back to unformatted text.
 */
#include "toolkit/ui/display/value_to_ui_text.h"

#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/text.h"
#include "toolkit/binding/numeric_filter_base.h"
#include "toolkit/binding/string_filter_base.h"
#include "toolkit/ui/type_name.h"

#include <array>
#include <cmath>
#include <span>

namespace Kestrov::Utilities::Ui {

using engine::Value;
using engine::ValueKind;

namespace {

// The composite format applied to one argument with invariant rules; the fallback (and a logged error
// naming `owner`) when the format is malformed.
std::string ApplyFormat(const std::string& owner, const std::string& format, const Value& argument,
                        const std::string& fallback) {
    // The argument array holds one value, so placeholder 0 is the only one a format can fill. The
    // error stops here, and callers get usable text in any case.
    try {
        const std::array<Value, 1> args{argument};
        return engine::Format(engine::Culture::Invariant(), format, std::span<const Value>(args));
    } catch (const engine::Error& error) {
        engine::Log::Error("[" + owner +
                           "]Failed to format string, will return unformatted value. Exception details:\n" +
                           error.what());
        return fallback;
    }
}

// Plain text for numbers, both when no format is set and as the fallback for a malformed one.
// Integers arrive here as doubles too.
std::string DefaultText(double value) {
    return Value(value).ToString();
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

} // namespace

double ValueToUIText::ProcessNumber(double value, NumberProcessor processor) {
    switch (processor) {
    case NumberProcessor::Round:
        // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives
        // 4.
        return std::nearbyint(value);
    case NumberProcessor::Ceil:
        // Ceil and Floor follow the number line, not the magnitude: -2.1 gives -2 here and -3 with
        // Floor.
        return std::ceil(value);
    case NumberProcessor::Floor:
        return std::floor(value);
    case NumberProcessor::None:
        break;
    }
    return value;
}

bool ValueToUIText::IsNumber(const Value& value) {
    switch (value.Kind()) {
    case ValueKind::Byte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
    case ValueKind::Float:
    case ValueKind::Double:
        return true;
    default:
        return false;
    }
}

namespace {
double ToDouble(const Value& value) {
    switch (value.Kind()) {
    case ValueKind::Byte:
        return value.Get<std::uint8_t>();
    case ValueKind::Int16:
        return value.Get<std::int16_t>();
    case ValueKind::Int32:
        return value.Get<std::int32_t>();
    case ValueKind::Int64:
        // A double holds integers exactly up to 2^53, so larger 64-bit values may be rounded:
        // 9007199254740993 becomes 9007199254740992. The same applies to UInt64 below.
        return static_cast<double>(value.Get<std::int64_t>());
    case ValueKind::UInt32:
        return value.Get<std::uint32_t>();
    case ValueKind::UInt64:
        return static_cast<double>(value.Get<std::uint64_t>());
    case ValueKind::Float:
        return value.Get<float>();
    case ValueKind::Double:
        return value.Get<double>();
    default:
        return 0.0;
    }
}
} // namespace

// ---- String filters ---------------------------------------------------------------------------------

void ValueToUIText::StringFilterCollection::StringFilter::Reflect(engine::TypeBuilder<StringFilter>& type) {
    type.Field("enable", &StringFilter::enable)
        .Field("format", &StringFilter::format)
        .Field("regExPattern", &StringFilter::regExPattern);
}

// The matcher is built anew from regExPattern on each call, so a changed pattern counts from the
// next value on.
bool ValueToUIText::StringFilterCollection::StringFilter::IsMatch(const std::string& value) const {
    return StringFilterBase(regExPattern).IsMatch(value);
}

std::string ValueToUIText::StringFilterCollection::StringFilter::GetFormattedString(const std::string& value) const {
    // An empty format on a matching filter gives empty text, not the value, so such a filter
    // blanks what it matches. The collection's empty default format, by contrast, passes the value
    // through.
    if (format.empty())
        return std::string();
    return ApplyFormat("StringFilter", format, Value(value), value);
}

void ValueToUIText::StringFilterCollection::Reflect(engine::TypeBuilder<StringFilterCollection>& type) {
    type.Field("stringFilters", &StringFilterCollection::stringFilters)
        .Field("defaultFormat", &StringFilterCollection::defaultFormat);
}

std::string ValueToUIText::StringFilterCollection::GetFormattedString(const std::string& value) const {
    // The first enabled match wins and ends the search, so list order is priority: a narrow
    // pattern has to stand before a broad one that also matches.
    for (const StringFilter& filter : stringFilters) {
        if (filter.enable && filter.IsMatch(value))
            return filter.GetFormattedString(value);
    }
    if (defaultFormat.empty())
        return value;
    return ApplyFormat("StringFilterCollection", defaultFormat, Value(value), value);
}

// ---- Number filters ---------------------------------------------------------------------------------

void ValueToUIText::NumberFiltersCollection::NumericFilter::Reflect(engine::TypeBuilder<NumericFilter>& type) {
    type.Field("enable", &NumericFilter::enable)
        .Field("format", &NumericFilter::format)
        .Field("numberOperator", &NumericFilter::numberOperator)
        .Field("numberInProcessor", &NumericFilter::numberInProcessor)
        .Field("numberOutProcessor", &NumericFilter::numberOutProcessor)
        .Field("value", &NumericFilter::value)
        .Field("valueMin", &NumericFilter::valueMin)
        .Field("valueMax", &NumericFilter::valueMax);
}

// numberInProcessor shapes only the number that is compared. The output starts again from the raw
// value: with Round in and Floor out, 2.6 is matched as 3 but shown as 2.
bool ValueToUIText::NumberFiltersCollection::NumericFilter::IsMatch(const double& v) const {
    return NumericFilterBase(numberOperator, value, valueMin, valueMax).IsMatch(ProcessNumber(v, numberInProcessor));
}

std::string ValueToUIText::NumberFiltersCollection::NumericFilter::GetFormattedString(const double& v) const {
    const double w = ProcessNumber(v, numberOutProcessor);
    // Unlike a string filter, an empty format here still shows the processed number.
    if (format.empty())
        return DefaultText(w);
    return ApplyFormat("NumericFilter", format, Value(w), DefaultText(w));
}

void ValueToUIText::NumberFiltersCollection::Reflect(engine::TypeBuilder<NumberFiltersCollection>& type) {
    type.Field("numberFilters", &NumberFiltersCollection::numberFilters)
        .Field("defaultNumberOutProcessor", &NumberFiltersCollection::defaultNumberOutProcessor)
        .Field("defaultFormat", &NumberFiltersCollection::defaultFormat);
}

std::string ValueToUIText::NumberFiltersCollection::GetFormattedString(double v) const {
    // As with strings, the first enabled match decides, and its own output processor applies
    // instead of defaultNumberOutProcessor.
    for (const NumericFilter& filter : numberFilters) {
        if (filter.enable && filter.IsMatch(v))
            return filter.GetFormattedString(v);
    }
    const double w = ProcessNumber(v, defaultNumberOutProcessor);
    if (defaultFormat.empty())
        return DefaultText(w);
    // The fallback is built from the processed number, so a malformed format loses the formatting
    // but keeps the rounding.
    return ApplyFormat("NumberFiltersCollection", defaultFormat, Value(w), DefaultText(w));
}

// ---- Boolean filter ---------------------------------------------------------------------------------

void ValueToUIText::BooleanFiltersCollection::BooleanFilter::Reflect(engine::TypeBuilder<BooleanFilter>& type) {
    type.Field("enable", &BooleanFilter::enable)
        .Field("format", &BooleanFilter::format)
        .Field("trueString", &BooleanFilter::trueString)
        .Field("falseString", &BooleanFilter::falseString);
}

std::string ValueToUIText::BooleanFiltersCollection::BooleanFilter::GetFormattedString(const bool& b) const {
    std::string t = b ? trueString : falseString;
    // An empty trueString or falseString is replaced by "True" or "False", so each can be left out
    // separately.
    if (t.empty())
        t = BoolText(b);
    if (format.empty())
        return t;
    // The format receives the chosen word as a string, so numeric or boolean formatting does not
    // come into it: trueString "On" with "Lamp: {0}" gives "Lamp: On".
    return ApplyFormat("BooleanFilter", format, Value(t), t);
}

void ValueToUIText::BooleanFiltersCollection::Reflect(engine::TypeBuilder<BooleanFiltersCollection>& type) {
    type.Field("booleanFilter", &BooleanFiltersCollection::booleanFilter)
        .Field("defaultFormat", &BooleanFiltersCollection::defaultFormat);
}

std::string ValueToUIText::BooleanFiltersCollection::GetFormattedString(bool b) const {
    // An enabled filter takes both values, so defaultFormat matters only while it is off. That
    // default receives the boolean itself, not trueString or falseString.
    if (booleanFilter.enable)
        return booleanFilter.GetFormattedString(b);
    if (defaultFormat.empty())
        return BoolText(b);
    return ApplyFormat("BooleanFiltersCollection", defaultFormat, Value(b), BoolText(b));
}

// ---- The collection and the component ---------------------------------------------------------------

void ValueToUIText::ValueFilterColletion::Reflect(engine::TypeBuilder<ValueFilterColletion>& type) {
    type.Field("stringFilters", &ValueFilterColletion::stringFilters)
        .Field("numberFilters", &ValueFilterColletion::numberFilters)
        .Field("booleanFilters", &ValueFilterColletion::booleanFilters);
}

std::string ValueToUIText::ValueFilterColletion::GetFormattedValue(const Value& value) const {
    if (value.Kind() == ValueKind::String)
        return stringFilters.GetFormattedString(value.Get<std::string>());
    // The numeric kinds are merged into double here, so filters and formats see a double even when
    // an Int32 was set.
    if (IsNumber(value))
        return numberFilters.GetFormattedString(ToDouble(value));
    if (value.Kind() == ValueKind::Bool)
        return booleanFilters.GetFormattedString(value.Get<bool>());
    // Kinds other than string, number and boolean bypass the filters and use their own text form.
    return value.ToString();
}

void ValueToUIText::Reflect(engine::TypeBuilder<ValueToUIText>& type) {
    using Self = ValueToUIText;
    // SetValue is overloaded, so each cast picks the overload to register; its bare address would
    // be ambiguous.
    type.Base<engine::Behaviour>()
        .Field("text", &Self::text)
        .Field("filters", &Self::filters)
        .Field("onSetValue", &Self::onSetValue)
        .Method("SetValue", static_cast<void (Self::*)(float)>(&Self::SetValue))
        .Method("SetValue", static_cast<void (Self::*)(std::int32_t)>(&Self::SetValue))
        .Method("SetValue", static_cast<void (Self::*)(double)>(&Self::SetValue))
        .Method("SetValue", static_cast<void (Self::*)(bool)>(&Self::SetValue))
        .Method("SetValue", static_cast<void (Self::*)(const Value&)>(&Self::SetValue));
}

void ValueToUIText::SetValueFromObject(const Value& value) {
    // Formatted once, so the UI text and the event get the same string. The event is raised even
    // without a live text, which lets the component serve as a pure formatter.
    const std::string result = filters.GetFormattedValue(value);
    if (engine::Text* target = text.TryGet())
        target->SetText(result);
    onSetValue.Invoke(result);
}

void ValueToUIText::OnValidate() {
    // A live assigned text is kept; otherwise the one on the same object is taken, if there is
    // one.
    if (!text.IsAlive())
        text = GetComponent<engine::Text>();
}

} // namespace Kestrov::Utilities::Ui
