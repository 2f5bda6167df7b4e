#pragma once
// RandomEventInfo: a random level event of the level database: the event's template and the level
// from which it may happen.
//
// The template is held as the scene object the content names ({"$asset": key}); the level's event
// schedule finds the event component on it and compares templates by identity.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

#include <cstdint>
#include <utility>

namespace Velmont::Stockvale {

class RandomEventInfo {
public:
    static constexpr std::int32_t kDefaultStartAtLevel = 8;

    RandomEventInfo() = default;

    static void Reflect(engine::TypeBuilder<RandomEventInfo>& type);

    const engine::Ref<engine::SceneObject>& Event() const noexcept { return _event; }
    void SetEvent(engine::Ref<engine::SceneObject> event) { _event = std::move(event); }
    std::int32_t StartAtLevel() const noexcept { return _startAtLevel; }
    void SetStartAtLevel(std::int32_t level) noexcept { _startAtLevel = level; }

private:
    engine::Ref<engine::SceneObject> _event;
    std::int32_t _startAtLevel = kDefaultStartAtLevel;
};

} // namespace Velmont::Stockvale
