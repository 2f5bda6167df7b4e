/*
 * Runs the scheduler in a test world with a fixed time zone, a settable clock and a notification
 * backend that records calls. A typical test sets the clock, adds a scheduler with its slots,
 * steps the world so that Start runs, and compares the scheduled list with expected local times
 * and texts. Time zone, services and preferences are process-wide state, so the fixture sets them
 * up and puts them back around each test. Other tests hold back the permission answer or the text
 * lookups to see what happens in between.
 */
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/scene/scene_object.h"
#include "engine/services/data_folder.h"
#include "engine/services/localization.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"
#include "game/core/services/daily_notification_scheduler.h"
#include "game/core/ui/panel_world_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Base::Scripts::Runtime::Manager::Notify {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// Central European time: 1 May lies in summer time, UTC+2.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// The clock is set in UTC ticks while the tests speak of local hours, so this offset is
// subtracted; it holds for the May dates used here.
constexpr std::int64_t kSummerOffsetTicks = 2 * TimeSpan::TicksPerHour;

// Day, hour and minute of May 2024, marked as local so that it matches the kind the scheduler
// gives its fire times.
DateTime Local(int day, int hour, int minute) {
    return DateTime(2024, 5, day, hour, minute, 0, engine::DateTimeKind::Local);
}

// Each text is built without a lookup reference, so its default text is what the notification
// shows.
NotifyConfig Slot(int hour, int minute, const std::vector<std::string>& texts) {
    NotifyConfig slot;
    slot.hour = hour;
    slot.minute = minute;
    for (const std::string& text : texts)
        slot.texts.emplace_back(text);
    return slot;
}

// One line of the expected schedule; the order of a list of these matters, since it is compared by
// index.
struct Expected {
    int day; // of May 2024
    int hour;
    int minute;
    std::string text;
};

class DailyNotificationSchedulerTest : public Velmont::testing::PanelWorldTest {
protected:
    // The zone is set before the world and the services exist, so no local time is worked out in
    // the machine's own zone.
    void SetUp() override {
        _zone = std::make_unique<engine::ScopedTimeZoneForTesting>(kCentralEurope);
        PanelWorldTest::SetUp();
        engine::ResetServicesForTesting();
        engine::DataFolder::SetPathForTesting(dataFolder() / "data");
    }
    // Undone in the opposite order: the world goes first while the services still exist, and the
    // zone is restored last.
    void TearDown() override {
        PanelWorldTest::TearDown();
        engine::ResetServicesForTesting();
        _zone.reset();
    }

    // The clock stands at this local time of May 2024.
    static void LaunchAt(int day, int hour, int minute) {
        // LaunchAt(1, 10, 0) sets the clock to 08:00 UTC, which reads as 10:00 local time.
        engine::Clock::SetForTesting(DateTime(2024, 5, day, hour, minute, 0).Ticks() - kSummerOffsetTicks);
    }

    // Slots and limit are set right after the component is added and before the next step, so
    // Start already sees them.
    static engine::Ref<DailyNotificationScheduler> AddScheduler(std::vector<NotifyConfig> slots, int max = 2) {
        engine::Ref<DailyNotificationScheduler> scheduler =
            engine::SceneObject::Create("Notifications")->AddComponent<DailyNotificationScheduler>();
        scheduler->notifyConfigs = std::move(slots);
        scheduler->MaxNotificationsPerLaunch = max;
        return scheduler;
    }

    static engine::RecordingNotificationBackend& Backend() { return engine::Services::GetRecordingNotifications(); }

    static void ExpectScheduled(const std::vector<Expected>& expected) {
        const std::vector<engine::Notification> scheduled = engine::Notifications::Scheduled();
        // Asserted, not just expected, because the loop indexes both lists. A failure leaves this
        // helper only; the calling test goes on.
        ASSERT_EQ(scheduled.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const Expected& e = expected[i];
            // Ticks alone would not tell a UTC time from a local one with the same digits, so the
            // kind is checked separately.
            EXPECT_EQ(scheduled[i].fireTime.Ticks(), Local(e.day, e.hour, e.minute).Ticks());
            EXPECT_EQ(scheduled[i].fireTime.Kind(), engine::DateTimeKind::Local);
            EXPECT_EQ(scheduled[i].text, e.text);
            EXPECT_EQ(scheduled[i].title, "Tillstorm");
            EXPECT_EQ(scheduled[i].channelId, "default");
        }
    }

private:
    std::unique_ptr<engine::ScopedTimeZoneForTesting> _zone;
};

// Each case launches on 1 May and names the earliest allowed time. Slots before that time appear
// on 2 May, which is why the later slot of the day often comes first in the expected list.
TEST_F(DailyNotificationSchedulerTest, SchedulesTheEarliestSlotsNoSoonerThanSixHoursAfterLaunchOrLastQuit) {
    struct Case {
        const char* name;
        int launchHour;
        std::optional<std::string> lastQuit;
        std::vector<NotifyConfig> slots;
        int max;
        std::vector<Expected> expected;
    };
    // With a launch at 10:00 and no recent quit the limit is 16:00: noon moves to tomorrow and the
    // evening stays today.
    const std::vector<NotifyConfig> noonAndEvening = {Slot(12, 0, {"noon"}), Slot(19, 0, {"evening"})};
    // These two straddle 14:30, the limit after a quit at 08:30. Measured from the launch instead,
    // the limit would be 16:00 and both would move, as the case with the unreadable quit shows.
    const std::vector<NotifyConfig> twoAndThree = {Slot(14, 0, {"two"}), Slot(15, 0, {"three"})};
    const std::vector<Case> cases = {
        {"no stored quit: 16:00 at the earliest",
         10,
         std::nullopt,
         noonAndEvening,
         2,
         {{1, 19, 0, "evening"}, {2, 12, 0, "noon"}}},
        {"quit an hour ago: 15:00 at the earliest",
         10,
         "2024-05-01T09:00:00.0000000+02:00",
         noonAndEvening,
         2,
         {{1, 19, 0, "evening"}, {2, 12, 0, "noon"}}},
        {"quit 90 minutes ago: 14:30 at the earliest",
         10,
         "2024-05-01T08:30:00.0000000+02:00",
         twoAndThree,
         2,
         {{1, 15, 0, "three"}, {2, 14, 0, "two"}}},
        {"a quit in UTC is read as local time",
         10,
         "2024-05-01T06:30:00.0000000Z",
         twoAndThree,
         2,
         {{1, 15, 0, "three"}, {2, 14, 0, "two"}}},
        {"quit yesterday 21:00 lies more than six hours back",
         10,
         "2024-04-30T21:00:00.0000000+02:00",
         {Slot(15, 30, {"half past three"}), Slot(19, 0, {"evening"})},
         2,
         {{1, 19, 0, "evening"}, {2, 15, 30, "half past three"}}},
        {"an unreadable stored quit is ignored",
         10,
         "yesterday evening",
         twoAndThree,
         2,
         {{2, 14, 0, "two"}, {2, 15, 0, "three"}}},
        {"exactly six hours ahead is not too early",
         10,
         std::nullopt,
         {Slot(16, 0, {"four"})},
         2,
         {{1, 16, 0, "four"}}},
        {"all slots passed: the two earliest of tomorrow",
         21,
         std::nullopt,
         {Slot(8, 0, {"morning"}), Slot(12, 0, {"noon"}), Slot(20, 0, {"evening"})},
         2,
         {{2, 8, 0, "morning"}, {2, 12, 0, "noon"}}},
        {"a quit in the future moves a slot one day at most",
         10,
         "2024-05-02T06:00:00.0000000+02:00",
         {Slot(11, 0, {"eleven"}), Slot(13, 0, {"one"})},
         2,
         {{2, 11, 0, "eleven"}, {2, 13, 0, "one"}}},
        {"a slot without texts is skipped",
         10,
         std::nullopt,
         {Slot(12, 0, {}), Slot(19, 0, {"evening"})},
         2,
         {{1, 19, 0, "evening"}}},
        {"a limit of one keeps the earliest", 10, std::nullopt, noonAndEvening, 1, {{1, 19, 0, "evening"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchAt(1, c.launchHour, 0);
        // The preferences outlive a case, so a case without a quit has to remove what the one
        // before it stored.
        if (c.lastQuit)
            engine::Preferences::SetString("LastSessionTime", *c.lastQuit);
        else
            engine::Preferences::DeleteKey("LastSessionTime");
        // Each new scheduler cancels everything first, so the list checked below holds only this
        // case's notifications.
        AddScheduler(c.slots, c.max);
        Step();
        ExpectScheduled(c.expected);
    }
}

TEST_F(DailyNotificationSchedulerTest, StartRegistersTheChannelAndReplacesEarlierNotifications) {
    engine::Notifications::RegisterChannel({"old", "Old", "An earlier launch's channel"});
    // Three leftovers far ahead on 20 May; if they were not cancelled, the final list would hold
    // five entries instead of two.
    for (int id = 5; id <= 7; ++id)
        engine::Notifications::Schedule({id, "Tillstorm", "old", "old", Local(20, 12, 0)});

    LaunchAt(1, 10, 0);
    AddScheduler({Slot(12, 0, {"noon"}), Slot(19, 0, {"evening"})});
    Step();

    const std::vector<engine::NotificationChannel> channels = engine::Notifications::Channels();
    const engine::NotificationChannel expectedChannel{"default", "Notifications", "Main notifications",
                                                      engine::NotificationImportance::Default};
    // Searched for, not compared as a whole list, since the channel registered at the top may
    // still be there.
    EXPECT_NE(std::find(channels.begin(), channels.end(), expectedChannel), channels.end());
    EXPECT_EQ(Backend().PermissionRequestCount(), 1);
    EXPECT_EQ(Backend().CancelAllCount(), 1);
    EXPECT_TRUE(log().ContainsLine("Permission result: Granted"));
    ExpectScheduled({{1, 19, 0, "evening"}, {2, 12, 0, "noon"}});
}

// Goes through granted and denied in one world. Both must lead to the same schedule, because the
// answer is only logged.
TEST_F(DailyNotificationSchedulerTest, PendingPermissionWaitsAndEitherAnswerLeadsToScheduling) {
    const engine::PermissionStatus answers[] = {engine::PermissionStatus::Granted, engine::PermissionStatus::Denied};
    LaunchAt(1, 10, 0);
    for (const engine::PermissionStatus answer : answers) {
        const std::string line = "Permission result: " + std::string(engine::PermissionStatusName(answer));
        SCOPED_TRACE(line);
        // Clears what the first round scheduled; otherwise the check for an empty list during the
        // wait would fail in the second round.
        Backend().CancelAll();
        // Read after the test's own cancel, so that one is not counted as the scheduler's.
        const int cancelled = Backend().CancelAllCount();
        log().Clear();
        // Set before the component starts, since the request is made in its first frame.
        Backend().ScriptPermission(engine::PermissionStatus::Pending);

        AddScheduler({Slot(12, 0, {"noon"}), Slot(19, 0, {"evening"})});
        // Several frames show that the routine keeps waiting instead of giving up after one.
        Frames(3);
        EXPECT_EQ(Backend().CancelAllCount(), cancelled) << "nothing happens while the answer is pending";
        EXPECT_TRUE(engine::Notifications::Scheduled().empty());
        EXPECT_FALSE(log().Contains("Permission result"));

        // The routine looks at the status once per frame, so the answer takes effect only with the
        // step that follows.
        Backend().AnswerPermission(answer);
        Step();
        EXPECT_TRUE(log().ContainsLine(line));
        EXPECT_EQ(Backend().CancelAllCount(), cancelled + 1);
        ExpectScheduled({{1, 19, 0, "evening"}, {2, 12, 0, "noon"}});
    }
}

// Pins both the number and the order of random draws, which other users of the shared generator
// would notice if it changed.
TEST_F(DailyNotificationSchedulerTest, EachSlotWithTextsDrawsOnePickFromTheEngineGenerator) {
    constexpr std::int32_t kSeed = 1234;
    engine::Random::InitState(kSeed);
    // Drawn ahead with the same seed to learn the two picks; the upper bound is exclusive, so the
    // results are 0 to 2, one for each text.
    const std::int32_t first = engine::Random::Range(0, 3);
    const std::int32_t second = engine::Random::Range(0, 3);
    // Rewinds the generator so the scheduler receives the same two numbers.
    engine::Random::InitState(kSeed);

    LaunchAt(1, 10, 0);
    // The middle slot has no texts and must draw nothing; a draw there would hand the evening slot
    // the third number instead of the second.
    AddScheduler({Slot(12, 0, {"a0", "a1", "a2"}), Slot(13, 0, {}), Slot(19, 0, {"b0", "b1", "b2"})});
    Step();
    // Noon takes the first draw although it fires last, because texts are picked in configured
    // order before the sorting.
    ExpectScheduled({{1, 19, 0, "b" + std::to_string(second)}, {2, 12, 0, "a" + std::to_string(first)}});
}

// Covers a lookup that finds its entry and one whose key is absent from the table, where the
// default text is sent.
TEST_F(DailyNotificationSchedulerTest, WaitsForEachLookupAndSendsTheLocalisedOrDefaultText) {
    WriteLocalizationFile("locales.json", R"({"default": "en", "locales": [{"code": "en", "name": "English"}]})");
    WriteLocalizationFile("notify.en.json", R"({"comeback": "Your shop misses you!"})");
    engine::Localization::InitializationOperation();
    Step();
    // Asserted because the lookups below would otherwise test an uninitialised service.
    ASSERT_TRUE(engine::Localization::IsInitialized());

    LaunchAt(1, 10, 0);
    NotifyConfig noon = Slot(12, 0, {});
    noon.texts.emplace_back("Come back", engine::LocalizedStringRef("notify", "comeback"));
    NotifyConfig evening = Slot(19, 0, {});
    // The table has no entry "missing", so "Open the shop" has to come through.
    evening.texts.emplace_back("Open the shop", engine::LocalizedStringRef("notify", "missing"));
    AddScheduler({noon, evening});
    // One step gets the task past the cancelling and into its first lookup. Nothing is scheduled
    // yet, since scheduling waits until all slots are prepared.
    Step();
    EXPECT_EQ(Backend().CancelAllCount(), 1);
    EXPECT_TRUE(engine::Notifications::Scheduled().empty()) << "the lookups complete on later frames";

    // The two lookups run one after the other, so the frames have to cover both.
    Frames(4);
    ExpectScheduled({{1, 19, 0, "Open the shop"}, {2, 12, 0, "Your shop misses you!"}});
}

// Joins two launches through the preferences: the first writes the quit time, the second has to
// read it and measure from it.
TEST_F(DailyNotificationSchedulerTest, QuitStoresTheLocalTimeInRoundTripFormForTheNextLaunch) {
    // 19:30:15.1234567 UTC is 21:30:15.1234567 in summer time.
    engine::Clock::SetForTesting(DateTime(2024, 5, 1, 19, 30, 15).Ticks() + 1'234'567);
    // No slots are needed here; the component is present only for its quit handler.
    AddScheduler({});
    Step();
    world().Quit();

    engine::Preferences::ResetForTesting(); // forget the memory: read what was saved
    // All seven fractional digits and the +02:00 offset must survive, so the next launch can
    // recover the exact moment.
    EXPECT_EQ(engine::Preferences::GetString("LastSessionTime"), "2024-05-01T21:30:15.1234567+02:00");

    // Two hours later the earliest time is 03:30:15 tomorrow, six hours after the quit (and not
    // 05:30:15, six hours after the launch).
    engine::Clock::AdvanceForTesting(TimeSpan::FromHours(2));
    Backend().CancelAll();
    // It is now 23:30:15, so both times have passed and move to 2 May. There 05:00 lies after
    // 03:30:15 and stays, while 03:00 lies before it and moves on to 3 May. Measured from the
    // launch, 05:00 would have moved as well.
    AddScheduler({Slot(5, 0, {"early"}), Slot(3, 0, {"too early"})});
    Step();
    ExpectScheduled({{2, 5, 0, "early"}, {3, 3, 0, "too early"}});
}

// Calls the public method directly, skipping the routine that registers the channel, to show how a
// failure in the service ends.
TEST_F(DailyNotificationSchedulerTest, SchedulingWithoutTheChannelLogsOneErrorAndSchedulesNothing) {
    LaunchAt(1, 10, 0);
    engine::Ref<DailyNotificationScheduler> scheduler = AddScheduler({Slot(19, 0, {"evening"})});
    // Called before the first frame, so the channel is not registered yet.
    engine::Task<void> scheduling = scheduler->ScheduleAllNotificationsRespectingDelay();
    // Already done without a single frame: a text without a lookup does not suspend the task, and
    // the failure follows at once.
    ASSERT_TRUE(scheduling.IsDone());
    // The error was caught inside the task, so a caller that drops the task loses nothing but the
    // log line.
    EXPECT_FALSE(scheduling.IsFaulted());
    // Cancelling comes before the failure and is not undone.
    EXPECT_EQ(Backend().CancelAllCount(), 1);
    EXPECT_TRUE(engine::Notifications::Scheduled().empty());
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Scheduling the daily notifications failed"));
}

TEST_F(DailyNotificationSchedulerTest, SlotWithAnHourOutOfRangeEndsTheSchedulingWithOneError) {
    LaunchAt(1, 10, 0);
    // The valid slot comes first and is already prepared when the second one throws.
    AddScheduler({Slot(19, 0, {"evening"}), Slot(24, 0, {"midnight"})});
    Step();
    // Even the valid evening slot is absent, because scheduling starts only after every slot has
    // passed.
    EXPECT_TRUE(engine::Notifications::Scheduled().empty());
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
    // The message counts from zero, so [1] is the second slot.
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "notifyConfigs[1].hour is 24"));
}

} // namespace
} // namespace Base::Scripts::Runtime::Manager::Notify
