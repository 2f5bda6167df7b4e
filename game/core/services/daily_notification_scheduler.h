#pragma once
// DailyNotificationScheduler: at every start of its scene, registers the notification channel, asks
// for permission (waiting frame by frame while the answer is pending), cancels what an earlier
// launch scheduled and schedules at most MaxNotificationsPerLaunch one-time notifications at the
// configured times of day, none earlier than MinDelay from now, or from the last quit when that
// lies less than MinDelay back.
// When the application quits it stores the local time under "LastSessionTime" in the round-trip
// form "O" and saves the preferences at once.
//
// Choices:
// - The scheduling works on a copy of the slots taken when it starts, so it never reads the
//   component after its first wait and goes on safely if the component is destroyed meanwhile.
// - The stored quit time is read with the lenient date parser (which takes the "O" form and the
//   plain ISO forms); a UTC time ("Z") is converted to local time, one without a zone is taken as
//   local. "Six hours after the last quit" is computed as quit + MinDelay, which equals
//   now + (MinDelay - elapsed) without the span arithmetic that could overflow.
// - Any failure while scheduling (of the notification service, the preferences store or a lookup,
//   or a slot whose hour or minute is out of range) ends the scheduling there with one error in
//   the log; notifications already cancelled stay cancelled and nothing is scheduled.
// - Notifications go to the channel "default" explicitly and take ids from the service.

#include "engine/base/date_time.h"
#include "engine/base/time_span.h"
#include "engine/reflect/fwd.h"
#include "engine/runtime/task.h"
#include "engine/scene/behaviour.h"
#include "engine/services/notifications.h"
#include "game/core/ui/string_with_localization.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Base::Scripts::Runtime::Manager::Notify {

// One daily slot: its time of day and the texts one of which its notification shows.
struct NotifyConfig {
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::vector<Velmont::StringWithLocalization> texts;

    static void Reflect(engine::TypeBuilder<NotifyConfig>& type);
};

// One prepared notification: its title and text, and when it fires (once).
class Noti {
public:
    engine::Notification noti;
    engine::DateTime when;
};

class DailyNotificationScheduler : public engine::Behaviour {
public:
    static constexpr engine::TimeSpan MinDelay{6 * engine::TimeSpan::TicksPerHour};
    static constexpr std::string_view kLastSessionTimeKey = "LastSessionTime";
    static constexpr std::string_view kChannelId = "default";
    static constexpr std::string_view kChannelName = "Notifications";
    static constexpr std::string_view kChannelDescription = "Main notifications";

    DailyNotificationScheduler();
    ~DailyNotificationScheduler() override;

    static void Reflect(engine::TypeBuilder<DailyNotificationScheduler>& type);

    // Starts the scheduling; nobody needs to await it (it never faults: failures are logged).
    engine::Task<void> ScheduleAllNotificationsRespectingDelay();

    std::int32_t MaxNotificationsPerLaunch = 2;
    std::vector<NotifyConfig> notifyConfigs;

protected:
    void Start() override;
    void OnApplicationQuit() override;

private:
    engine::Routine StartupRoutine();
};

} // namespace Base::Scripts::Runtime::Manager::Notify
