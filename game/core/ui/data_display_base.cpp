/*
 * Turns numbers, time spans and dates into display text through localisable format strings, with a
 * fallback where a format is rejected. The FormatData overloads differ in the format string they
 * use and in their default text; one shared helper runs the attempts in order. Validation is a
 * separate path that looks up component references on the display's own scene object.
 */
#include "game/core/ui/data_display_base.h"

#include "engine/base/culture.h"
#include "engine/base/date_time.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/time_span.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"

#include <optional>
#include <span>

namespace Velmont {

namespace {

// The value is the sole argument, so {0} is the one valid index and "{1} kg" gives nullopt. Just
// FormatError is caught; other exceptions pass through to the caller.
std::optional<std::string> TryFormat(const engine::Culture& culture, const std::string& format,
                                     const engine::Value& value) {
    try {
        return engine::Format(culture, format, std::span<const engine::Value>(&value, 1));
    } catch (const engine::FormatError&) {
        return std::nullopt;
    }
}

// The steps every FormatData shares; `fallback` gives the value's default text.
template <class Fallback>
std::string FormatThrough(StringWithLocalization& format, const engine::Value& value, const engine::Culture* provider,
                          Fallback&& fallback) {
    // Polled on each call, so a localised text that arrives later is used from then on; both
    // attempts below work on this one copy.
    const std::string text = format.PollTextValue();
    // An empty format would succeed and give an empty string, hiding the value, so it goes
    // straight to the default text.
    if (!text.empty()) {
        if (provider != nullptr) {
            if (std::optional<std::string> result = TryFormat(*provider, text, value))
                return *result;
        }
        // Also reached when the provider's attempt failed. With "{1} kg", an invariant provider
        // and a de-DE device, 12.5 fails twice and ends as "12,5", because the default text
        // ignores the provider.
        if (std::optional<std::string> result = TryFormat(engine::Culture::Current(), text, value))
            return *result;
    }
    return fallback();
}

} // namespace

DataDisplayBase::DataDisplayBase() = default;
DataDisplayBase::~DataDisplayBase() = default;

void DataDisplayBase::Reflect(engine::TypeBuilder<DataDisplayBase>& type) {
    type.Base<engine::Behaviour>()
        .Field("_richText", &DataDisplayBase::_richText)
        .Field("_text", &DataDisplayBase::_text)
        .Field("_image", &DataDisplayBase::_image)
        .Field("_valueOffset", &DataDisplayBase::_valueOffset)
        .Field("_numberDisplayFormat", &DataDisplayBase::_numberDisplayFormat)
        .Field("_dateTimeDisplayFormat", &DataDisplayBase::_dateTimeDisplayFormat)
        .Field("_displayFormat", &DataDisplayBase::_displayFormat)
        .Field("_strFull", &DataDisplayBase::_strFull);
}

std::string DataDisplayBase::FormatData(double value, const engine::Culture* provider) {
    return FormatThrough(_numberDisplayFormat, engine::Value(value), provider,
                         [value] { return engine::FormatNumber(value, {}, engine::Culture::Current()); });
}

std::string DataDisplayBase::FormatData(const engine::TimeSpan& value, const engine::Culture* provider) {
    return FormatThrough(_dateTimeDisplayFormat, engine::Value(value), provider, [&value] { return value.ToString(); });
}

std::string DataDisplayBase::FormatData(const engine::DateTime& value, const engine::Culture* provider) {
    return FormatThrough(_dateTimeDisplayFormat, engine::Value(value), provider, [&value] { return value.ToString(); });
}

void DataDisplayBase::OnValidate() {
    // Replaces references that are unset or whose component is gone, and keeps a live one even if
    // it belongs to another object. With no such component on the object the reference stays
    // unset.
    if (!_richText.IsAlive())
        _richText = GetComponent<engine::RichText>();
    if (!_text.IsAlive())
        _text = GetComponent<engine::Text>();
    if (!_image.IsAlive())
        _image = GetComponent<engine::Image>();
    // Comes last so that an override finds the three references already looked up.
    OnValidateEvent();
}

} // namespace Velmont
