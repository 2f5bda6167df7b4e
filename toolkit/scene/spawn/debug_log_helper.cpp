/*
 * Routes text, values and object names to the engine log at info, warning or error level. The
 * typed DebugLog overloads turn their argument into a string and pass it to the string overload of
 * the same level, which applies the component's format and writes the entry. Console is a separate
 * thin layer that ignores that format.
 */
#include "toolkit/scene/spawn/debug_log_helper.h"

#include "engine/base/culture.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

namespace Kestrov::Utilities {

void Console::Write(const std::string& text) {
    engine::Log::Info(text);
}
void Console::Write(const engine::Value& value) {
    engine::Log::Info(value.ToString());
}
// Formats with the current culture, so the text of numbers can vary with the user's settings. The
// single-argument overloads do no formatting and leave braces alone.
void Console::Write(const std::string& format, std::span<const engine::Value> args) {
    engine::Log::Info(engine::Format(engine::Culture::Current(), format, args));
}
// Identical to Write: no line end is added.
void Console::WriteLine(const std::string& text) {
    Write(text);
}
void Console::WriteLine(const engine::Value& value) {
    Write(value);
}
void Console::WriteLine(const std::string& format, std::span<const engine::Value> args) {
    Write(format, args);
}

void DebugLogHelper::Reflect(engine::TypeBuilder<DebugLogHelper>& type) {
    using H = DebugLogHelper;
    // The casts pick one overload each, since the bare name would be ambiguous. Warnings and
    // errors offer only text, object and value forms.
    type.Base<engine::Behaviour>()
        .Field("format", &H::_format)
        .Method("DebugLog", static_cast<void (H::*)(const std::string&)>(&H::DebugLog))
        .Method("DebugLog", static_cast<void (H::*)(bool)>(&H::DebugLog))
        .Method("DebugLog", static_cast<void (H::*)(std::int32_t)>(&H::DebugLog))
        .Method("DebugLog", static_cast<void (H::*)(float)>(&H::DebugLog))
        .Method("DebugLog", static_cast<void (H::*)(double)>(&H::DebugLog))
        .Method("DebugLog", static_cast<void (H::*)(const engine::Ref<engine::Object>&)>(&H::DebugLog))
        .Method("DebugLog", static_cast<void (H::*)(const engine::Value&)>(&H::DebugLog))
        .Method("DebugLogWarning", static_cast<void (H::*)(const std::string&)>(&H::DebugLogWarning))
        .Method("DebugLogWarning", static_cast<void (H::*)(const engine::Ref<engine::Object>&)>(&H::DebugLogWarning))
        .Method("DebugLogWarning", static_cast<void (H::*)(const engine::Value&)>(&H::DebugLogWarning))
        .Method("DebugLogError", static_cast<void (H::*)(const std::string&)>(&H::DebugLogError))
        .Method("DebugLogError", static_cast<void (H::*)(const engine::Ref<engine::Object>&)>(&H::DebugLogError))
        .Method("DebugLogError", static_cast<void (H::*)(const engine::Value&)>(&H::DebugLogError));
}

// Puts text in place of each literal {0}. An empty format gives the text unchanged, a format
// without {0} is logged as it stands, and other forms such as {1} remain as written.
std::string DebugLogHelper::Message(const std::string& text) const {
    if (_format.empty())
        return text;
    std::string message = _format;
    static constexpr std::string_view kPlaceholder = "{0}";
    // The search resumes after the inserted text, so a {0} inside it is not expanded again and the
    // loop ends. Format "{0}-{0}" with text "{0}!" gives "{0}!-{0}!".
    for (std::size_t at = message.find(kPlaceholder); at != std::string::npos;
         at = message.find(kPlaceholder, at + text.size()))
        message.replace(at, kPlaceholder.size(), text);
    return message;
}

std::string DebugLogHelper::ObjectText(const engine::Ref<engine::Object>& object) {
    return object ? object->name() : std::string("null");
}

void DebugLogHelper::DebugLog(const std::string& text) {
    engine::Log::Info(Message(text));
}
void DebugLogHelper::DebugLog(float value) {
    DebugLog(engine::Value(value).ToString());
}
void DebugLogHelper::DebugLog(double value) {
    DebugLog(engine::Value(value).ToString());
}
void DebugLogHelper::DebugLog(std::int32_t value) {
    DebugLog(engine::Value(value).ToString());
}
// The explicit std::string matters: a bare character pointer would convert to bool in preference
// to std::string, and this overload would call itself without end.
void DebugLogHelper::DebugLog(bool value) {
    DebugLog(std::string(value ? "True" : "False"));
}
void DebugLogHelper::DebugLog(const engine::Value& value) {
    DebugLog(value.ToString());
}
// An empty reference is logged as the word null, still wrapped in the format.
void DebugLogHelper::DebugLog(const engine::Ref<engine::Object>& object) {
    DebugLog(ObjectText(object));
}
void DebugLogHelper::DebugLogWarning(const std::string& text) {
    engine::Log::Warning(Message(text));
}
void DebugLogHelper::DebugLogWarning(const engine::Value& value) {
    DebugLogWarning(value.ToString());
}
void DebugLogHelper::DebugLogWarning(const engine::Ref<engine::Object>& object) {
    DebugLogWarning(ObjectText(object));
}
void DebugLogHelper::DebugLogError(const std::string& text) {
    engine::Log::Error(Message(text));
}
void DebugLogHelper::DebugLogError(const engine::Value& value) {
    DebugLogError(value.ToString());
}
void DebugLogHelper::DebugLogError(const engine::Ref<engine::Object>& object) {
    DebugLogError(ObjectText(object));
}

} // namespace Kestrov::Utilities
