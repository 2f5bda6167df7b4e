#pragma once
// Writing to the engine log from code (Console) and from scene data (DebugLogHelper, whose optional
// format puts the value's text where "{0}" stands).
//
// Choices:
// - Values take their default text forms: numbers as engine::Value writes them, bools as "True" or
//   "False", an engine object as its name ("null" when it is missing or destroyed).

#include "engine/base/value.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <span>
#include <string>

namespace Kestrov::Utilities {

class Console {
public:
    static void Write(const std::string& text);
    static void Write(const engine::Value& value);
    static void Write(const std::string& format, std::span<const engine::Value> args);
    static void WriteLine(const std::string& text);
    static void WriteLine(const engine::Value& value);
    static void WriteLine(const std::string& format, std::span<const engine::Value> args);
};

class DebugLogHelper : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<DebugLogHelper>& type);

    const std::string& format() const noexcept { return _format; }
    void SetFormat(std::string value) { _format = std::move(value); }

    void DebugLog(const std::string& text);
    void DebugLog(float value);
    void DebugLog(double value);
    void DebugLog(std::int32_t value);
    void DebugLog(bool value);
    void DebugLog(const engine::Value& value);
    void DebugLog(const engine::Ref<engine::Object>& object);
    void DebugLogWarning(const std::string& text);
    void DebugLogWarning(const engine::Value& value);
    void DebugLogWarning(const engine::Ref<engine::Object>& object);
    void DebugLogError(const std::string& text);
    void DebugLogError(const engine::Value& value);
    void DebugLogError(const engine::Ref<engine::Object>& object);

    // The message for a value's text.
    std::string Message(const std::string& text) const;

private:
    static std::string ObjectText(const engine::Ref<engine::Object>& object);

    std::string _format;
};

} // namespace Kestrov::Utilities
