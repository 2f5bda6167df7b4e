#pragma once
// MapObject: a point in the scene where events can place things, with the kind of event it serves,
// whether it lies in the checkout area and its level.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "game/core/common/singleton_object.h"

#include <cstdint>

namespace Velmont::Stockvale {

// Numbered one after another, not as bits.
ENGINE_ENUM(SupportEvents, None = 0, Fire = 1, IntrusiveAnimal = 2, Pet = 3, Dirt = 4, Machine = 5, Scale = 6, Sort = 7)

class MapObject : public SingletonObject<MapObject> {
public:
    static void Reflect(engine::TypeBuilder<MapObject>& type);

    SupportEvents Events() const noexcept { return _events; }
    void SetEvents(SupportEvents value) noexcept { _events = value; }
    bool IsInPlayArea() const noexcept { return _isInPlayArea; }
    void SetIsInPlayArea(bool value) noexcept { _isInPlayArea = value; }
    std::int32_t Level() const noexcept { return _level; }
    void SetLevel(std::int32_t value) noexcept { _level = value; }

private:
    SupportEvents _events = SupportEvents::None;
    bool _isInPlayArea = false;
    std::int32_t _level = 0;
};

} // namespace Velmont::Stockvale
