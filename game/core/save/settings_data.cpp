/*
 * Ties the settings fields to their stored names and copies settings through the clamping setters,
 * so a copy is in range even when its source was read out of range.
 */
#include "game/core/save/settings_data.h"

#include "engine/reflect/type_builder.h"

namespace Velmont {

void SettingsData::Reflect(engine::TypeBuilder<SettingsData>& type) {
    type.Field("_sfxVolume", &SettingsData::_sfxVolume)
        .Field("_musicVolume", &SettingsData::_musicVolume)
        .Field("_vibration", &SettingsData::_vibration);
}

void SettingsData::CopyTo(SettingsData* other) const noexcept {
    if (other == nullptr)
        return;
    other->SetSFXVolume(_sfxVolume);
    other->SetMusicVolume(_musicVolume);
    other->SetVibration(_vibration);
}

float SettingsData::ClampVolume(float value) noexcept {
    // Negated because a comparison with NaN is false: NaN > 0 fails and lands here, where a plain
    // value <= 0 would let it through.
    if (!(value > 0.0f))
        return 0.0f; // also NaN
    return value < 1.0f ? value : 1.0f;
}

} // namespace Velmont
