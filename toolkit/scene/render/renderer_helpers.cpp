/*
 * Copies named records into a property block that a renderer then receives, picks a list entry to
 * match the current screen size, and reads or writes particle emission settings through
 * null-checked references. Sending takes two steps: a Prepare method fills the block from its
 * list, then a Send method hands the whole block to the active renderer. The block is shared by
 * all the value kinds and is cleared only when the renderer changes. The resolution check polls on
 * Update and acts only on a size that differs from the last one seen. Member names are bound for
 * reflection as string literals, so renaming a member leaves its reflected name as it was.
 */
#include "toolkit/scene/render/renderer_helpers.h"

#include "engine/input/display.h"
#include "engine/input/screen.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities {

using Sender = PerRendererDataSender;

// Binds both _value and _array whatever _isArray says, so the half not in use keeps its content
// when the flag is switched.
void Sender::FloatBlock::Reflect(engine::TypeBuilder<FloatBlock>& type) {
    type.Field("_name", &FloatBlock::_name)
        .Field("_isArray", &FloatBlock::_isArray)
        .Field("_value", &FloatBlock::_value)
        .Field("_array", &FloatBlock::_array);
}
void Sender::IntBlock::Reflect(engine::TypeBuilder<IntBlock>& type) {
    type.Field("_name", &IntBlock::_name).Field("_value", &IntBlock::_value);
}
void Sender::Vector4Block::Reflect(engine::TypeBuilder<Vector4Block>& type) {
    type.Field("_name", &Vector4Block::_name)
        .Field("_isArray", &Vector4Block::_isArray)
        .Field("_value", &Vector4Block::_value)
        .Field("_array", &Vector4Block::_array);
}
void Sender::ColorBlock::Reflect(engine::TypeBuilder<ColorBlock>& type) {
    type.Field("_name", &ColorBlock::_name).Field("_value", &ColorBlock::_value);
}
void Sender::TextureBlock::Reflect(engine::TypeBuilder<TextureBlock>& type) {
    type.Field("_name", &TextureBlock::_name).Field("_value", &TextureBlock::_value);
}
void Sender::RangeBlock::Reflect(engine::TypeBuilder<RangeBlock>& type) {
    type.Field("_name", &RangeBlock::_name).Field("_value", &RangeBlock::_value);
}
// Orders the pair so that x <= y holds afterwards: (5, 2) is stored as (2, 5), and (2, 5) stays as
// it is.
void Sender::RangeBlock::SetValue(engine::Vector2 value) {
    _value = engine::Vector2(std::min(value.x, value.y), std::max(value.x, value.y));
}

// Binds the Send methods by name but not the Prepare methods, which fill the block without sending
// it. The block itself is not a field either: it is working state, rebuilt from the lists.
void Sender::Reflect(engine::TypeBuilder<Sender>& type) {
    type.Base<engine::Behaviour>()
        .Field("_activeRenderer", &Sender::_activeRenderer)
        .Field("_listFloatBlocks", &Sender::_listFloatBlocks)
        .Field("_listIntBlocks", &Sender::_listIntBlocks)
        .Field("_listVector4Blocks", &Sender::_listVector4Blocks)
        .Field("_listColorBlocks", &Sender::_listColorBlocks)
        .Field("_listTextureBlock", &Sender::_listTextureBlock)
        .Method("SendAllFloat", &Sender::SendAllFloat)
        .Method("SendAllInt", &Sender::SendAllInt)
        .Method("SendAllVector", &Sender::SendAllVector)
        .Method("SendAllColor", &Sender::SendAllColor)
        .Method("SendAllTexture", &Sender::SendAllTexture)
        .Method("SendAll", &Sender::SendAll);
}

// Setting the renderer already in use returns early and keeps the prepared values. A different one
// starts with a cleared block and receives nothing until the next Send call, so choose the
// renderer before calling a Prepare method directly.
void Sender::SetActiveRender(const engine::Ref<engine::Renderer>& renderer) {
    if (renderer == _activeRenderer)
        return;
    _activeRenderer = renderer;
    // Clears the block but keeps the object, so HasBlock() stays true after a change of renderer.
    if (block)
        block->Clear();
}

// Creates the block on first use. Each Prepare method comes through here even when its list is
// empty, which is what lets the Send methods dereference the optional without a check.
engine::MaterialPropertyBlock& Sender::PropertyBlock() {
    if (!block)
        block.emplace();
    return *block;
}

void Sender::PrepareAllFloat() {
    engine::MaterialPropertyBlock& target = PropertyBlock();
    for (const FloatBlock& entry : _listFloatBlocks) {
        // The flag alone decides which member is sent; the other one is ignored even if it is
        // filled.
        if (entry._isArray) {
            target.SetFloatArray(entry._name, entry._array);
        } else {
            target.SetFloat(entry._name, entry._value);
        }
    }
}

void Sender::PrepareAllInt() {
    engine::MaterialPropertyBlock& target = PropertyBlock();
    for (const IntBlock& entry : _listIntBlocks)
        target.SetInt(entry._name, entry._value);
}

// Works like PrepareAllFloat, with _isArray choosing between the single vector and the array for
// each entry.
void Sender::PrepareAllVector() {
    engine::MaterialPropertyBlock& target = PropertyBlock();
    for (const Vector4Block& entry : _listVector4Blocks) {
        if (entry._isArray) {
            target.SetVectorArray(entry._name, entry._array);
        } else {
            target.SetVector(entry._name, entry._value);
        }
    }
}

void Sender::PrepareAllColor() {
    engine::MaterialPropertyBlock& target = PropertyBlock();
    for (const ColorBlock& entry : _listColorBlocks)
        target.SetColor(entry._name, entry._value);
}

void Sender::PrepareAllTexture() {
    engine::MaterialPropertyBlock& target = PropertyBlock();
    for (const TextureBlock& entry : _listTextureBlock)
        target.SetTexture(entry._name, entry._value);
}

// Shared body of the single-kind Send methods. Prepare is a template argument, so each
// instantiation calls one fixed member function.
template <void (Sender::*Prepare)()>
void Sender::SendOne() {
    // Tested before preparing, so without a renderer the block is neither created nor changed.
    if (!_activeRenderer)
        return;
    (this->*Prepare)();
    // Hands over the whole block, not just the kind prepared above. The dereference relies on
    // Prepare having called PropertyBlock().
    _activeRenderer->SetPropertyBlock(*block);
}

void Sender::SendAllFloat() {
    SendOne<&Sender::PrepareAllFloat>();
}
void Sender::SendAllInt() {
    SendOne<&Sender::PrepareAllInt>();
}
void Sender::SendAllVector() {
    SendOne<&Sender::PrepareAllVector>();
}
void Sender::SendAllColor() {
    SendOne<&Sender::PrepareAllColor>();
}
void Sender::SendAllTexture() {
    SendOne<&Sender::PrepareAllTexture>();
}

// Fills the block from all five lists and hands it over once, where calling the five single-kind
// methods would hand it over five times.
void Sender::SendAll() {
    if (!_activeRenderer)
        return;
    PrepareAllColor();
    PrepareAllFloat();
    PrepareAllInt();
    PrepareAllVector();
    PrepareAllTexture();
    _activeRenderer->SetPropertyBlock(*block);
}

// Outside play mode, fills an empty reference from the component's own object. A reference that is
// already set is never replaced, and going through SetActiveRender keeps the block in step with
// the renderer.
void Sender::OnValidate() {
    if (!engine::PlayMode::IsPlaying() && !_activeRenderer)
        SetActiveRender(GetComponent<engine::Renderer>());
}

// ResolutionDetection

std::string ResolutionDetection::ResolutionDetail::ToString() const {
    return _resolution.ToString();
}

void ResolutionDetection::ResolutionDetail::Reflect(engine::TypeBuilder<ResolutionDetail>& type) {
    type.Field("_resolution", &ResolutionDetail::_resolution).Field("_onMatched", &ResolutionDetail::_onMatched);
}

void ResolutionDetection::Reflect(engine::TypeBuilder<ResolutionDetection>& type) {
    type.Base<engine::Behaviour>()
        .Field("_displayIndex", &ResolutionDetection::_displayIndex)
        .Field("_matchMode", &ResolutionDetection::_matchMode)
        .Field("_listResolutions", &ResolutionDetection::_listResolutions);
}

// Compares the current size with the stored one and, on a change, invokes the event of one entry
// chosen by _matchMode. The stored size starts at 0x0, so the first update with a real size also
// counts as a change.
void ResolutionDetection::Update() {
    engine::Vector2Int current(engine::Screen::width(), engine::Screen::height());
    // An index outside the range of displays, including the default -1, leaves the screen size
    // read above in place.
    if (_displayIndex >= 0 && _displayIndex < engine::Display::displayCount())
        current = engine::Display::RenderingSize(_displayIndex);
    if (current.x == resolution.x && current.y == resolution.y)
        return;
    // Stored before the empty check, so entries added later are not matched until the size changes
    // again.
    resolution = current;
    if (_listResolutions.empty())
        return;
    // Sorts the component's own list in place by width plus height, so callers holding indices
    // into it may find them moved. Entries with equal sums keep their relative order.
    std::stable_sort(_listResolutions.begin(), _listResolutions.end(), [](const auto& a, const auto& b) {
        return a._resolution.x + a._resolution.y < b._resolution.x + b._resolution.y;
    });
    // Widened to 64 bits before multiplying: 40000x40000 gives 3,200,000,000, which does not fit a
    // 32-bit int.
    const auto squared = [](engine::Vector2Int v) {
        return static_cast<std::int64_t>(v.x) * v.x + static_cast<std::int64_t>(v.y) * v.y;
    };
    const std::int64_t target = squared(current);
    int lo = -1, hi = -1;
    // lo ends at the last entry not larger than the target and hi at the first larger one. With
    // 1280x720 and 1920x1080 listed and 1600x900 current, the squares are 2156800 and 4852800
    // against 3370000, so lo is 0 and hi is 1.
    for (int i = 0; i < static_cast<int>(_listResolutions.size()); ++i) {
        const std::int64_t size = squared(_listResolutions[static_cast<std::size_t>(i)]._resolution);
        if (size <= target)
            lo = i;
        if (size > target && hi < 0)
            hi = i;
    }
    // When every entry is larger than the current size, lo is still -1 and becomes the first
    // entry.
    lo = std::max(lo, 0);
    hi = std::max(hi, 0);
    const auto distance = [&](int index) {
        const engine::Vector2Int& r = _listResolutions[static_cast<std::size_t>(index)]._resolution;
        return std::sqrt(static_cast<double>(squared(engine::Vector2Int(r.x - current.x, r.y - current.y))));
    };
    int chosen = 0;
    switch (_matchMode) {
    case ComparisionMode::Nearest:
        // The strict comparison gives a tie to hi. At 1600x900, both 1280x720 and 1920x1080 differ
        // by 320 and 180, so 1920x1080 is chosen.
        chosen = distance(lo) < distance(hi) ? lo : hi;
        break;
    case ComparisionMode::Floor:
        chosen = lo;
        break;
    case ComparisionMode::Ceil:
        chosen = hi;
        break;
    // A mode value outside the enumeration raises no event, though the new size is already stored.
    default:
        return;
    }
    ResolutionDetail& entry = _listResolutions[static_cast<std::size_t>(chosen)];
    // Listeners receive the entry's configured resolution, not the measured one.
    entry.OnMatch().Invoke(entry._resolution);
}

// Particle modules

namespace ParticlesSystemHelper {

void ParticleSystemExposedModules::Reflect(engine::TypeBuilder<ParticleSystemExposedModules>& type) {
    type.Base<engine::Behaviour>()
        .Field("_activeParticleSystem", &ParticleSystemExposedModules::_activeParticleSystem)
        .Field("_listOtherParticleSystem", &ParticleSystemExposedModules::_listOtherParticleSystem);
}

// Fills an empty main reference outside play mode, then calls the subclass hook in either mode, so
// the hook already sees the filled reference.
void ParticleSystemExposedModules::OnValidate() {
    if (!engine::PlayMode::IsPlaying() && !_activeParticleSystem)
        _activeParticleSystem = GetComponent<engine::ParticleSystem>();
    OnValidateEvent();
}

void ParticleEmissionModuleExposed::Reflect(engine::TypeBuilder<ParticleEmissionModuleExposed>& type) {
    type.Base<ParticleSystemExposedModules>()
        .Property("EnableEmission", &ParticleEmissionModuleExposed::EnableEmission,
                  &ParticleEmissionModuleExposed::SetEnableEmission)
        .Property("RateOverLifeTimeFloat", &ParticleEmissionModuleExposed::RateOverLifeTimeFloat,
                  &ParticleEmissionModuleExposed::SetRateOverLifeTimeFloat)
        .Property("RateOverDistanceFloat", &ParticleEmissionModuleExposed::RateOverDistanceFloat,
                  &ParticleEmissionModuleExposed::SetRateOverDistanceFloat);
}

// Reads false both when emission is off and when no system is assigned.
bool ParticleEmissionModuleExposed::EnableEmission() const {
    return _activeParticleSystem && _activeParticleSystem->emission().enabled;
}

void ParticleEmissionModuleExposed::SetEnableEmission(bool value) {
    if (_activeParticleSystem)
        _activeParticleSystem->emission().enabled = value;
}

float ParticleEmissionModuleExposed::RateOverLifeTimeFloat() const {
    return _activeParticleSystem ? _activeParticleSystem->emission().rateOverTime.constant() : 0.0f;
}

// Writes the constant to the main system and then to the listed ones. The list is still processed
// when the main reference is empty, and empty list slots are skipped.
void ParticleEmissionModuleExposed::SetRateOverLifeTimeFloat(float value) {
    if (_activeParticleSystem)
        _activeParticleSystem->emission().rateOverTime.SetConstant(value);
    for (const auto& system : _listOtherParticleSystem) {
        if (system)
            system->emission().rateOverTime.SetConstant(value);
    }
}

float ParticleEmissionModuleExposed::RateOverDistanceFloat() const {
    return _activeParticleSystem ? _activeParticleSystem->emission().rateOverDistance.constant() : 0.0f;
}

// Follows the same path as SetRateOverLifeTimeFloat, but on the rate per distance travelled.
void ParticleEmissionModuleExposed::SetRateOverDistanceFloat(float value) {
    if (_activeParticleSystem)
        _activeParticleSystem->emission().rateOverDistance.SetConstant(value);
    for (const auto& system : _listOtherParticleSystem) {
        if (system)
            system->emission().rateOverDistance.SetConstant(value);
    }
}

} // namespace ParticlesSystemHelper

} // namespace Kestrov::Utilities
