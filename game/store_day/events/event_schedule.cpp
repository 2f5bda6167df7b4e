/*
 * Turns a level's event templates into a timed list. Usable templates are given times in
 * configuration order, then the list is shuffled, cut to the day's count, and given the must-have
 * event if that did not survive. Times are drawn before the shuffle and travel with their entries.
 */
#include "game/store_day/events/event_schedule.h"

#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "foundation/collections/collection_extentions.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

engine::Ref<GameLevelEvent> EventOn(const engine::Ref<engine::SceneObject>& object) {
    return object.IsAlive() ? object->GetComponent<GameLevelEvent>() : engine::Ref<GameLevelEvent>();
}

} // namespace

EventScheduleGenerator EventScheduleGenerator::Engine() {
    return {
        [](float min, float max) { return engine::Random::Range(min, max); },
        [](std::vector<EventSpawning>& list) { Kestrov::CoreExtension::CollectionExtentions::Shuffle(list, 10, 0); }};
}

std::pair<float, float> EventGapRange(std::int32_t level) {
    // Level 7 shares the second row and level 6 the third: the rows are not in level order there.
    if (level <= 3)
        return {5.0f, 7.0f};
    if (level == 4 || level == 5 || level == 7)
        return {6.0f, 8.0f};
    if (level == 6 || level == 8 || level == 9)
        return {7.0f, 15.0f};
    if (level <= 19)
        return {10.0f, 15.0f};
    return {9.0f, 17.0f};
}

std::pair<float, float> MustHaveEventTimeRange(std::int32_t level) {
    if (level <= 9)
        return {5.0f, 7.0f};
    if (level <= 19)
        return {8.0f, 13.0f};
    return {9.0f, 15.0f};
}

std::vector<EventSpawning> BuildEventSchedule(std::int32_t level,
                                              const std::vector<engine::Ref<engine::SceneObject>>& templates,
                                              std::int32_t count, const engine::Ref<engine::SceneObject>& mustHave,
                                              const EventScheduleGenerator& generator) {
    std::vector<EventSpawning> schedule;
    const auto [gapMin, gapMax] = EventGapRange(level);
    float previousDuration = 0.0f;
    for (const engine::Ref<engine::SceneObject>& object : templates) {
        const engine::Ref<GameLevelEvent> event = EventOn(object);
        if (!event.IsAlive())
            continue;
        // A skipped template leaves previousDuration alone. At level 8, with events lasting 15 and
        // 20 seconds, the first entry gets 7 to 15 seconds and the second 15 more than its own
        // draw, so 22 to 30.
        schedule.push_back(EventSpawning{previousDuration + generator.range(gapMin, gapMax), event});
        previousDuration = event->ExpectedEventDuration();
    }

    if (generator.shuffle)
        generator.shuffle(schedule);

    // A negative count becomes 0 before the cast, which would otherwise make it huge and keep
    // everything. The cut takes entries from the front: of five entries with a count of 3, the
    // last three stay.
    const std::size_t keep = static_cast<std::size_t>(std::max(count, 0));
    if (schedule.size() > keep)
        schedule.erase(schedule.begin(), schedule.end() - static_cast<std::ptrdiff_t>(keep));

    const engine::Ref<GameLevelEvent> must = EventOn(mustHave);
    // The search runs after the cut, so a trimmed must-have event comes back with a newly drawn
    // time. The result can therefore hold one entry more than count.
    if (must.IsAlive() && std::none_of(schedule.begin(), schedule.end(),
                                       [&must](const EventSpawning& entry) { return entry.Event == must; })) {
        const auto [min, max] = MustHaveEventTimeRange(level);
        schedule.insert(schedule.begin(), EventSpawning{generator.range(min, max), must});
    }
    return schedule;
}

} // namespace Velmont::Stockvale
