#pragma once
// SettingsData: the player's settings record (the settings file holds one): sound-effect and music
// volumes and the vibration flag.
//
// The volume setters clamp to 0..1 (NaN is taken as 0, since it has no place in that range); values
// read from a file are taken as they are, so a stored 3 stays 3 until written through a setter.

#include "engine/reflect/fwd.h"

namespace Velmont {

class SettingsData {
public:
    SettingsData() = default;

    static void Reflect(engine::TypeBuilder<SettingsData>& type);

    float SFXVolume() const noexcept { return _sfxVolume; }
    void SetSFXVolume(float value) noexcept { _sfxVolume = ClampVolume(value); }
    float MusicVolume() const noexcept { return _musicVolume; }
    void SetMusicVolume(float value) noexcept { _musicVolume = ClampVolume(value); }
    bool Vibration() const noexcept { return _vibration; }
    void SetVibration(bool value) noexcept { _vibration = value; }

    // Both volumes (clamped) and the flag; nothing for a null target.
    void CopyTo(SettingsData* other) const noexcept;

private:
    static float ClampVolume(float value) noexcept;

    float _sfxVolume = 1.0f;
    float _musicVolume = 1.0f;
    bool _vibration = true;
};

} // namespace Velmont
