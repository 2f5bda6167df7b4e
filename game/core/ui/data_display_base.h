#pragma once
// DataDisplayBase: the base of UI displays that show a number, a time span or a date through
// localised composite format strings ({0} is the value).
//
// Choices:
// - The format provider is a culture; none means the device culture (engine::Culture::Current(),
//   taken from the environment). A format "fails" when the formatter rejects it (FormatError).
// - OnValidate (the editor's validation) fills the missing components from the display's own scene
//   object whenever scene building or a test validates it; there is no separate edit mode here.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/ui/string_with_localization.h"

#include <string>
#include <utility>

namespace engine {
class Culture;
class DateTime;
class Image;
class RichText;
class Text;
class TimeSpan;
} // namespace engine

namespace Velmont {

class DataDisplayBase : public engine::Behaviour {
public:
    DataDisplayBase();
    ~DataDisplayBase() override;

    static void Reflect(engine::TypeBuilder<DataDisplayBase>& type);

    const engine::Ref<engine::RichText>& RichText() const noexcept { return _richText; }
    void SetRichText(engine::Ref<engine::RichText> value) { _richText = std::move(value); }
    const engine::Ref<engine::Text>& Text() const noexcept { return _text; }
    void SetText(engine::Ref<engine::Text> value) { _text = std::move(value); }
    const engine::Ref<engine::Image>& Image() const noexcept { return _image; }
    void SetImage(engine::Ref<engine::Image> value) { _image = std::move(value); }
    float ValueOffset() const noexcept { return _valueOffset; }
    void SetValueOffset(float value) { _valueOffset = value; }
    StringWithLocalization& NumberDisplayFormat() noexcept { return _numberDisplayFormat; }
    StringWithLocalization& DateTimeDisplayFormat() noexcept { return _dateTimeDisplayFormat; }
    StringWithLocalization& DisplayFormat() noexcept { return _displayFormat; }
    StringWithLocalization& StrFull() noexcept { return _strFull; }

    // The value through the number format: with `provider`, then with the device culture; when both
    // fail or the format text is empty, the value's default text in the device culture.
    virtual std::string FormatData(double value, const engine::Culture* provider = nullptr);
    // The same with the date-time format; the last resort is [-][d.]hh:mm:ss[.fffffff].
    virtual std::string FormatData(const engine::TimeSpan& value, const engine::Culture* provider = nullptr);
    // The same with the date-time format; the last resort is the device culture's general form.
    virtual std::string FormatData(const engine::DateTime& value, const engine::Culture* provider = nullptr);

protected:
    void OnValidate() override;
    // Runs at the end of OnValidate, for subclasses.
    virtual void OnValidateEvent() {}

private:
    engine::Ref<engine::RichText> _richText;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Image> _image;
    float _valueOffset = 0.0f;
    StringWithLocalization _numberDisplayFormat;
    StringWithLocalization _dateTimeDisplayFormat;
    StringWithLocalization _displayFormat;
    StringWithLocalization _strFull;
};

} // namespace Velmont
