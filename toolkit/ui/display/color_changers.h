#pragma once
// Components that expose colours to scene-wired events: ColorChangerHelper (four channels set one by
// one, as a whole or from an HTML code, raised on every change), GradientColorChanger (a gradient's
// colour at a settable time) and GraphicColorChanger (writes the colour to a UI graphic).
//
// Choices:
// - HTML codes follow engine::ColorUtility::TryParseHtmlString (#RGB, #RRGGBB, #RGBA, #RRGGBBAA and the
//   named colours it knows).
// - The gradient is stored as its keys and mode (StoredGradient): the engine's Gradient has no stored
//   form of its own yet. Keys that the engine's gradient refuses (more than 8 of a kind, a NaN time) log
//   a warning and evaluate as the default white gradient.

#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/typed_events.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Graphic;
}

namespace Kestrov::Utilities::Ui {

class ColorChangerHelper : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ColorChangerHelper>& type);

    float red() const noexcept { return _red; }
    float green() const noexcept { return _green; }
    float blue() const noexcept { return _blue; }
    float alpha() const noexcept { return _alpha; }
    // Clamped into 0..1; raises only when the channel changed.
    void SetRed(float value) { SetChannel(_red, value); }
    void SetGreen(float value) { SetChannel(_green, value); }
    void SetBlue(float value) { SetChannel(_blue, value); }
    void SetAlpha(float value) { SetChannel(_alpha, value); }
    engine::Color rgb() const { return engine::Color(_red, _green, _blue, _alpha); }
    // Unclamped; raises.
    void SetRgb(const engine::Color& value);
    engine::Color32 rgb32() const { return rgb(); }
    void SetRgb32(const engine::Color32& value) { SetRgb(engine::Color(value)); }
    bool LogError() const noexcept { return _logError; }
    void SetLogError(bool value) { _logError = value; }
    void SetHtmlColor(const std::string& hex);

    ColorEvent onColorChanged;
    Color32Event onColor32Changed;

protected:
    void OnValidate() override;

private:
    void SetChannel(float& channel, float value);
    void Raise();

    float _red = 1.0f;
    float _green = 1.0f;
    float _blue = 1.0f;
    float _alpha = 1.0f;
    bool _logError = false;
};

struct StoredGradient {
    struct ColorKey {
        engine::Color color = engine::Color::white;
        float time = 0.0f;
        static void Reflect(engine::TypeBuilder<ColorKey>& type);
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
        static void Reflect(engine::TypeBuilder<AlphaKey>& type);
    };

    static void Reflect(engine::TypeBuilder<StoredGradient>& type);
    engine::Gradient ToGradient() const;
    void From(const engine::Gradient& gradient);

    // A new gradient is white and opaque, as the engine's.
    std::vector<ColorKey> colorKeys{{engine::Color::white, 0.0f}, {engine::Color::white, 1.0f}};
    std::vector<AlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
    std::int32_t mode = 0; // engine::GradientMode
};

class GradientColorChanger : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<GradientColorChanger>& type);

    float EvalTime() const noexcept { return _evalTime; }
    // Clamped into 0..1; raises only when the time changed.
    void SetEvalTime(float value);
    engine::Color rgb() const { return gradient.ToGradient().Evaluate(_evalTime); }
    engine::Color32 rgb32() const { return rgb(); }

    StoredGradient gradient;
    ColorEvent onColorChanged;
    Color32Event onColor32Changed;

protected:
    void OnValidate() override { Raise(); }

private:
    void Raise();

    float _evalTime = 0.0f;
};

class GraphicColorChanger : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<GraphicColorChanger>& type);

    float red() const noexcept { return _r; }
    float green() const noexcept { return _g; }
    float blue() const noexcept { return _b; }
    float alpha() const noexcept { return _a; }
    // Clamped into 0..1 and pushed, changed or not.
    void SetRed(float value);
    void SetGreen(float value);
    void SetBlue(float value);
    void SetAlpha(float value);
    void SetRgb(const engine::Color& value);
    // No logging: empty or unparsable text changes nothing.
    void SetHtmlColor(const std::string& hex);

    engine::Ref<engine::Graphic> graphic;

protected:
    void OnValidate() override;

private:
    void Push();

    float _r = 0.0f;
    float _g = 0.0f;
    float _b = 0.0f;
    float _a = 0.0f;
};

} // namespace Kestrov::Utilities::Ui
