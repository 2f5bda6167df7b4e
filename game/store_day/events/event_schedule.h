#pragma once
// The day's random-event schedule: built once at the level's set-up from the events the level
// database allows for the day's level, shuffled, trimmed to the day's event count, with the day's
// must-have event in front. Each entry's time is the gap drawn for it plus the expected duration of
// the event appended before it, so the schedule leaves room for the previous event; the level counts
// the first entry down only while no event is alive.
//
// The draws come from a generator (the engine's by default) so that a schedule can be scripted.

#include "engine/scene/ref.h"
#include "game/store_day/events/game_level_event.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Velmont::Stockvale {

struct EventScheduleGenerator {
    // A float drawn uniformly from [min, max].
    std::function<float(float, float)> range;
    // Reorders the schedule.
    std::function<void(std::vector<EventSpawning>&)> shuffle;

    // The engine's generator; the shuffle is CollectionExtentions::Shuffle with count 10 and seed 0.
    static EventScheduleGenerator Engine();
};

// The closed range of the gap before an event, by day level.
std::pair<float, float> EventGapRange(std::int32_t level);
// The closed range of the time before a must-have event that the trim left out, by day level.
std::pair<float, float> MustHaveEventTimeRange(std::int32_t level);

// `templates` in configuration order (missing ones and those without an event are skipped);
// `count` entries at most stay, then `mustHave` (none: nothing) is put in front unless present.
std::vector<EventSpawning> BuildEventSchedule(std::int32_t level,
                                              const std::vector<engine::Ref<engine::SceneObject>>& templates,
                                              std::int32_t count, const engine::Ref<engine::SceneObject>& mustHave,
                                              const EventScheduleGenerator& generator);

} // namespace Velmont::Stockvale
