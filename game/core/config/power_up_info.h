#pragma once
// PowerUpInfo: a row of the game settings' power-up list (a power-up type and its picture). The game
// reads the goods catalogue's power-up rows instead; this list is kept as configured.

#include "engine/assets/sprite.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/common/game_enums.h"

namespace Velmont::Stockvale {

class PowerUpInfo {
public:
    PowerUpInfo() = default;

    static void Reflect(engine::TypeBuilder<PowerUpInfo>& type);

    ItemPowerUpType Type() const noexcept { return _type; }
    const engine::Ref<engine::Sprite>& Sprite() const noexcept { return _sprite; }

private:
    ItemPowerUpType _type = ItemPowerUpType::None;
    engine::Ref<engine::Sprite> _sprite;
};

} // namespace Velmont::Stockvale
