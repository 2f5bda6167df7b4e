/*
 * Turns configured times of day into one-time notifications. Start launches a routine that
 * registers the channel, waits for the permission answer and then starts a separate task. That
 * task cancels the old notifications, prepares one candidate for each slot with texts, sorts the
 * candidates by time and schedules the earliest. The quit handler stores the time from which the
 * next launch measures its delay, so the two launches are linked only through the preferences.
 */
#include "game/core/services/daily_notification_scheduler.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/application.h"
#include "engine/services/preferences.h"
#include "foundation/random/engine_random_helper.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace Base::Scripts::Runtime::Manager::Notify {

namespace {

using engine::DateTime;

// The earliest time a notification of this launch may fire.
DateTime MinFireTime(const DateTime& now) {
    DateTime minFireTime = now + DailyNotificationScheduler::MinDelay;
    const std::string key(DailyNotificationScheduler::kLastSessionTimeKey);
    if (!engine::Preferences::HasKey(key))
        return minFireTime;
    std::optional<DateTime> lastQuit = DateTime::TryParse(engine::Preferences::GetString(key));
    if (!lastQuit)
        return minFireTime;
    // The subtraction below needs both times on the same clock, and now is local. With an offset
    // of two hours, 06:30 UTC becomes 08:30 before it is compared.
    if (lastQuit->Kind() == engine::DateTimeKind::Utc)
        lastQuit = lastQuit->ToLocalTime();
    // Launch at 10:00 after a quit at 08:30: 90 minutes is under six hours, so the earliest time
    // drops from 16:00 to 14:30. An older quit leaves it at 16:00.
    if (now - *lastQuit < DailyNotificationScheduler::MinDelay)
        minFireTime = *lastQuit + DailyNotificationScheduler::MinDelay;
    return minFireTime;
}

// Slots set in code bypass the range check that reading scene data applies.
void CheckTimeOfDay(const NotifyConfig& config, std::size_t slot) {
    // The index counts every configured slot, also those without texts, so the message points at
    // the entry in the scene data.
    const std::string name = "notifyConfigs[" + std::to_string(slot) + "]";
    if (config.hour < 0 || config.hour > 23)
        throw engine::ArgumentOutOfRangeError("hour", name + ".hour is " + std::to_string(config.hour) +
                                                          ", not an hour of 0 to 23");
    if (config.minute < 0 || config.minute > 59)
        throw engine::ArgumentOutOfRangeError("minute", name + ".minute is " + std::to_string(config.minute) +
                                                            ", not a minute of 0 to 59");
}

// The parameters are taken by value because a coroutine keeps them in its frame across each wait;
// a reference to the component's list could dangle by then.
engine::Task<void> ScheduleAll(std::vector<NotifyConfig> configs, std::int32_t maxCount) {
    try {
        engine::Notifications::CancelAll();
        const DateTime now = DateTime::Now();
        const DateTime minFireTime = MinFireTime(now);

        // Candidates are gathered first and scheduled after the loop, so a slot that throws leaves
        // nothing scheduled, and the limit can pick by time instead of by configured order.
        std::vector<Noti> prepared;
        for (std::size_t slot = 0; slot < configs.size(); ++slot) {
            NotifyConfig& config = configs[slot];
            if (config.texts.empty())
                continue;
            CheckTimeOfDay(config, slot);
            DateTime fireTime(now.Year(), now.Month(), now.Day(), config.hour, config.minute, 0,
                              engine::DateTimeKind::Local);
            // A time of day already passed means tomorrow: at 21:00 the 08:00 slot moves to the
            // next day.
            if (fireTime < now)
                fireTime = fireTime.AddDays(1);
            // Tested after the shift above, so a slot may move twice. Each shift is a single day,
            // not a loop until the minimum is reached.
            if (fireTime < minFireTime)
                fireTime = fireTime.AddDays(1);

            Velmont::StringWithLocalization text =
                Kestrov::EngineExtension::EngineRandomHelper::RandomInSet(config.texts);
            // The text is polled only after this wait. Slots are looked up one after another, so
            // the random picks are drawn in configured order.
            co_await text.GetLocalizedText();

            Noti noti;
            noti.noti.title = std::string(engine::Application::ProductName());
            noti.noti.text = text.PollTextValue();
            noti.noti.channelId = std::string(DailyNotificationScheduler::kChannelId);
            noti.when = fireTime;
            prepared.push_back(std::move(noti));
        }

        // Stable, so slots with the same time keep their configured order when the limit cuts the
        // list.
        std::stable_sort(prepared.begin(), prepared.end(),
                         [](const Noti& a, const Noti& b) { return a.when < b.when; });
        // The sign is tested before the cast, since a negative limit would become a huge unsigned
        // number; zero or less schedules nothing.
        const std::size_t count = maxCount > 0 ? std::min(prepared.size(), static_cast<std::size_t>(maxCount)) : 0;
        for (std::size_t i = 0; i < count; ++i) {
            engine::Notification notification = std::move(prepared[i].noti);
            notification.fireTime = prepared[i].when;
            engine::Notifications::Schedule(std::move(notification));
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Scheduling the daily notifications failed: ") + error.what());
    }
}

} // namespace

void NotifyConfig::Reflect(engine::TypeBuilder<NotifyConfig>& type) {
    type.Field("hour", &NotifyConfig::hour)
        .Attr(engine::Range{0, 23})
        .Field("minute", &NotifyConfig::minute)
        .Attr(engine::Range{0, 59})
        .Field("texts", &NotifyConfig::texts);
}

DailyNotificationScheduler::DailyNotificationScheduler() = default;
DailyNotificationScheduler::~DailyNotificationScheduler() = default;

void DailyNotificationScheduler::Reflect(engine::TypeBuilder<DailyNotificationScheduler>& type) {
    using Self = DailyNotificationScheduler;
    type.Base<engine::Behaviour>()
        .Field("MaxNotificationsPerLaunch", &Self::MaxNotificationsPerLaunch)
        .Field("notifyConfigs", &Self::notifyConfigs);
}

engine::Task<void> DailyNotificationScheduler::ScheduleAllNotificationsRespectingDelay() {
    return ScheduleAll(notifyConfigs, MaxNotificationsPerLaunch);
}

void DailyNotificationScheduler::Start() {
    StartRoutine(StartupRoutine());
}

// The channel is registered first because scheduling into an unregistered channel fails.
engine::Routine DailyNotificationScheduler::StartupRoutine() {
    engine::Notifications::RegisterChannel(
        {std::string(kChannelId), std::string(kChannelName), std::string(kChannelDescription)});
    const engine::PermissionRequest request = engine::Notifications::RequestPermission();
    // The loop ends on either answer; a denial is logged and scheduling still follows.
    while (request.Status() == engine::PermissionStatus::Pending)
        co_await engine::NextFrame{};
    engine::Log::Info("Permission result: " + std::string(engine::PermissionStatusName(request.Status())));
    // The routine ends here without waiting for the task, which catches and logs standard
    // exceptions itself.
    ScheduleAllNotificationsRespectingDelay().Forget();
}

void DailyNotificationScheduler::OnApplicationQuit() {
    engine::Preferences::SetString(kLastSessionTimeKey, engine::DateTime::Now().ToString("O"));
    engine::Preferences::Save();
}

} // namespace Base::Scripts::Runtime::Manager::Notify
