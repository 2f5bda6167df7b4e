/*
 * Keeps a colour as separate channels, or as a time on a stored gradient, and hands it on to
 * listeners or to a UI graphic. The single-value setters clamp and store first, then call Raise or
 * Push, which rebuild the colour from the stored fields, so that order has to hold. HTML text is
 * trimmed, parsed and then applied as a whole colour through SetRgb. OnValidate takes the same
 * routes, so values written straight into the fields still reach their targets.
 */
#include "toolkit/ui/display/color_changers.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/math/color_utility.h"
#include "engine/math/mathf.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/graphic.h"
#include "toolkit/ui/type_name.h"

#include <algorithm>
#include <cctype>

namespace Kestrov::Utilities::Ui {

using engine::Color;

namespace {

// Empty text counts as blank too, since all_of is true for an empty range. The lambda takes
// unsigned char because std::isspace is undefined for negative values, which a plain char can
// hold.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Trimmed(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    // The reverse search stops at the last non-blank character and base() points one past it: "
    // #FF000080 " gives the range 2 to 11, so nine characters remain. On blank text first is the
    // end and base() the beginning, so the comparison below yields an empty string instead of an
    // inverted range.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    return first < last.base() ? std::string(first, last.base()) : std::string();
}
} // namespace

// ---- ColorChangerHelper -----------------------------------------------------------------------------

void ColorChangerHelper::Reflect(engine::TypeBuilder<ColorChangerHelper>& type) {
    using Self = ColorChangerHelper;
    type.Base<engine::Behaviour>()
        .Field("_red", &Self::_red)
        .Field("_green", &Self::_green)
        .Field("_blue", &Self::_blue)
        .Field("_alpha", &Self::_alpha)
        .Field("onColorChanged", &Self::onColorChanged)
        .Field("onColor32Changed", &Self::onColor32Changed)
        .Field("_logError", &Self::_logError)
        .Attr(engine::Header{"Debug"})
        .Method("SetHtmlColor", &Self::SetHtmlColor)
        .Property("red", &Self::red, &Self::SetRed)
        .Property("green", &Self::green, &Self::SetGreen)
        .Property("blue", &Self::blue, &Self::SetBlue)
        .Property("alpha", &Self::alpha, &Self::SetAlpha);
}

void ColorChangerHelper::Raise() {
    // Taken once, so both events carry the same colour.
    const Color colour = rgb();
    onColorChanged.Invoke(colour);
    onColor32Changed.Invoke(colour);
}

void ColorChangerHelper::SetChannel(float& channel, float value) {
    // Clamping comes before the comparison, so 1.7 on a channel already at 1 becomes 1 and raises
    // nothing.
    value = engine::Mathf::Clamp01(value);
    if (value == channel)
        return;
    // channel refers to one of the members that Raise reads through rgb(), so it must be written
    // first.
    channel = value;
    Raise();
}

// All four channels are stored before the single Raise, so listeners get one event and no
// half-updated colour. Setting the same colour again raises as well, unlike the channel setters.
void ColorChangerHelper::SetRgb(const Color& value) {
    _red = value.r;
    _green = value.g;
    _blue = value.b;
    _alpha = value.a;
    Raise();
}

void ColorChangerHelper::SetHtmlColor(const std::string& hex) {
    if (IsBlank(hex)) {
        if (_logError)
            engine::Log::Error("[" + ShortTypeName(*this) + "] Cannot parse empty color code", *this);
        return;
    }
    Color parsed;
    // The colour changes only after a successful parse, so bad text leaves the channels as they
    // were and raises no event.
    if (engine::ColorUtility::TryParseHtmlString(Trimmed(hex), parsed)) {
        SetRgb(parsed);
    } else if (_logError) {
        engine::Log::Error("[" + ShortTypeName(*this) + "] Cannot parse color code " + hex + ": Not supported format",
                           *this);
    }
}

// Setting each field to itself clamps values written without the setters: a _red of 1.7 differs
// from its clamped 1, so it is stored and raised. Fields already in range return early, which is
// why the closing Raise is needed to announce an edit such as 0.3 to 0.5.
void ColorChangerHelper::OnValidate() {
    SetRed(_red);
    SetGreen(_green);
    SetBlue(_blue);
    SetAlpha(_alpha);
    Raise();
}

// ---- StoredGradient ---------------------------------------------------------------------------------

void StoredGradient::ColorKey::Reflect(engine::TypeBuilder<ColorKey>& type) {
    type.Field("color", &ColorKey::color).Field("time", &ColorKey::time);
}

void StoredGradient::AlphaKey::Reflect(engine::TypeBuilder<AlphaKey>& type) {
    type.Field("alpha", &AlphaKey::alpha).Field("time", &AlphaKey::time);
}

void StoredGradient::Reflect(engine::TypeBuilder<StoredGradient>& type) {
    type.Field("colorKeys", &StoredGradient::colorKeys)
        .Field("alphaKeys", &StoredGradient::alphaKeys)
        .Field("mode", &StoredGradient::mode);
}

engine::Gradient StoredGradient::ToGradient() const {
    engine::Gradient gradient;
    std::vector<engine::GradientColorKey> colours;
    for (const ColorKey& key : colorKeys)
        colours.emplace_back(key.color, key.time);
    std::vector<engine::GradientAlphaKey> alphas;
    for (const AlphaKey& key : alphaKeys)
        alphas.emplace_back(key.alpha, key.time);
    // Keys the engine refuses surface as engine::Error, and the result is then a fresh default
    // gradient without the stored mode. As rgb() rebuilds the gradient on each call, the warning
    // repeats with every evaluation while the keys stay unusable.
    try {
        gradient.SetKeys(std::move(colours), std::move(alphas));
    } catch (const engine::Error& error) {
        engine::Log::Warning(std::string("[GradientColorChanger] Unusable gradient keys: ") + error.what());
        return engine::Gradient();
    }
    // Numbers other than 1 read as Blend. From stores the enum's own number, so a round trip
    // relies on Fixed being 1.
    gradient.SetMode(mode == 1 ? engine::GradientMode::Fixed : engine::GradientMode::Blend);
    return gradient;
}

void StoredGradient::From(const engine::Gradient& gradient) {
    colorKeys.clear();
    for (const engine::GradientColorKey& key : gradient.colorKeys())
        colorKeys.push_back({key.color, key.time});
    alphaKeys.clear();
    for (const engine::GradientAlphaKey& key : gradient.alphaKeys())
        alphaKeys.push_back({key.alpha, key.time});
    mode = static_cast<std::int32_t>(gradient.mode());
}

// ---- GradientColorChanger ---------------------------------------------------------------------------

void GradientColorChanger::Reflect(engine::TypeBuilder<GradientColorChanger>& type) {
    using Self = GradientColorChanger;
    type.Base<engine::Behaviour>()
        .Field("gradient", &Self::gradient)
        .Field("_evalTime", &Self::_evalTime)
        .Attr(engine::Range{0, 1})
        .Field("onColorChanged", &Self::onColorChanged)
        .Field("onColor32Changed", &Self::onColor32Changed)
        .Property("EvalTime", &Self::EvalTime, &Self::SetEvalTime);
}

void GradientColorChanger::Raise() {
    const Color colour = rgb();
    onColorChanged.Invoke(colour);
    onColor32Changed.Invoke(colour);
}

void GradientColorChanger::SetEvalTime(float value) {
    value = engine::Mathf::Clamp01(value);
    if (value == _evalTime)
        return;
    _evalTime = value;
    Raise();
}

// ---- GraphicColorChanger ----------------------------------------------------------------------------

void GraphicColorChanger::Reflect(engine::TypeBuilder<GraphicColorChanger>& type) {
    using Self = GraphicColorChanger;
    type.Base<engine::Behaviour>()
        .Field("graphic", &Self::graphic)
        .Field("_r", &Self::_r)
        .Field("_g", &Self::_g)
        .Field("_b", &Self::_b)
        .Field("_a", &Self::_a)
        .Method("SetHtmlColor", &Self::SetHtmlColor)
        .Property("red", &Self::red, &Self::SetRed)
        .Property("green", &Self::green, &Self::SetGreen)
        .Property("blue", &Self::blue, &Self::SetBlue)
        .Property("alpha", &Self::alpha, &Self::SetAlpha);
}

// Without a live graphic the channels still hold the colour, and the next Push that finds one
// delivers it.
void GraphicColorChanger::Push() {
    if (engine::Graphic* target = graphic.TryGet())
        target->SetColor(Color(_r, _g, _b, _a));
}

void GraphicColorChanger::SetRed(float value) {
    _r = engine::Mathf::Clamp01(value);
    Push();
}
void GraphicColorChanger::SetGreen(float value) {
    _g = engine::Mathf::Clamp01(value);
    Push();
}
void GraphicColorChanger::SetBlue(float value) {
    _b = engine::Mathf::Clamp01(value);
    Push();
}
void GraphicColorChanger::SetAlpha(float value) {
    _a = engine::Mathf::Clamp01(value);
    Push();
}

void GraphicColorChanger::SetRgb(const Color& value) {
    _r = value.r;
    _g = value.g;
    _b = value.b;
    _a = value.a;
    Push();
}

void GraphicColorChanger::SetHtmlColor(const std::string& hex) {
    Color parsed;
    if (!IsBlank(hex) && engine::ColorUtility::TryParseHtmlString(Trimmed(hex), parsed))
        SetRgb(parsed);
}

void GraphicColorChanger::OnValidate() {
    // Looked up first because each setter below pushes at once; a live reference is kept. Early
    // pushes may carry channels not yet clamped, while the fourth has all of them in range.
    if (!graphic.IsAlive())
        graphic = GetComponent<engine::Graphic>();
    SetRed(_r);
    SetGreen(_g);
    SetBlue(_b);
    SetAlpha(_a);
}

} // namespace Kestrov::Utilities::Ui
