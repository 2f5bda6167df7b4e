/*
 * Drives notifications through their static entry on the recording backend, then on the desktop
 * backend, which is also built directly on a file in the test folder. A restart is played by
 * resetting the services and starting them again on the same folder. Tests that depend on a UTC
 * offset set the time zone first, so their results don't vary with the machine.
 */
#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/services/notifications.h"
#include "engine/services/services.h"
#include "engine/services/services_test_fixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using NotificationsTest = testing::ServicesTest;

// Central European time with its summer rule: 1 May is on summer time, UTC+2.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Registered first wherever it is used, so it is also the channel that an empty channel id
// resolves to.
const NotificationChannel kChannel{"default", "Notifications", "Main notifications", NotificationImportance::Default};

DateTime Local(int year, int month, int day, int hour, int minute) {
    return DateTime(year, month, day, hour, minute, 0, DateTimeKind::Local);
}

TEST_F(NotificationsTest, RecordingPermissionFollowsTheScript) {
    RecordingNotificationBackend& backend = Services::GetRecordingNotifications();
    EXPECT_EQ(Notifications::RequestPermission().Status(), PermissionStatus::Granted);

    backend.ScriptPermission(PermissionStatus::Pending);
    const PermissionRequest request = Notifications::RequestPermission();
    // Copied before the answer arrives, to show that the answer reaches handles already handed
    // out.
    const PermissionRequest copy = request;
    EXPECT_EQ(request.Status(), PermissionStatus::Pending);
    backend.AnswerPermission(PermissionStatus::Denied);
    EXPECT_EQ(request.Status(), PermissionStatus::Denied);
    EXPECT_EQ(copy.Status(), PermissionStatus::Denied);

    // Needed because AnswerPermission settles waiting requests but leaves the script at Pending.
    backend.ScriptPermission(PermissionStatus::Denied);
    EXPECT_EQ(Notifications::RequestPermission().Status(), PermissionStatus::Denied);
    // Counts the three calls through Notifications; copying a request adds nothing.
    EXPECT_EQ(backend.PermissionRequestCount(), 3);
    EXPECT_EQ(PermissionStatusName(PermissionStatus::Granted), "Granted");
}

TEST_F(NotificationsTest, ScheduledAreListedByFireTimeAndCancelledTogether) {
    Notifications::RegisterChannel(kChannel);
    // The later notification is scheduled first, so ids and fire times run in opposite order and a
    // list left in scheduling order would fail below.
    const int late = Notifications::Schedule({0, "Tillstorm", "Come back", "", Local(2024, 5, 2, 12, 0)});
    const int early = Notifications::Schedule({0, "Tillstorm", "Shop is open", "default", Local(2024, 5, 1, 19, 0)});
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 2);

    const std::vector<Notification> listed = Notifications::Scheduled();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (Notification{2, "Tillstorm", "Shop is open", "default", Local(2024, 5, 1, 19, 0)}));
    // An empty channel takes the registered one.
    EXPECT_EQ(listed[1], (Notification{1, "Tillstorm", "Come back", "default", Local(2024, 5, 2, 12, 0)}));

    // The same id replaces; a cancelled list frees the ids again.
    Notifications::Schedule({1, "Tillstorm", "Moved", "default", Local(2024, 5, 1, 8, 0)});
    // Id 1 moves from 2 May to 1 May 08:00, ahead of id 2 at 19:00, so it now comes first while
    // the count stays at two.
    EXPECT_EQ(Notifications::Scheduled().front().text, "Moved");
    EXPECT_EQ(Notifications::Scheduled().size(), 2u);
    Notifications::CancelAll();
    EXPECT_TRUE(Notifications::Scheduled().empty());
    EXPECT_EQ(Notifications::Schedule({0, "Tillstorm", "Again", "", Local(2024, 5, 3, 9, 0)}), 1);
}

TEST_F(NotificationsTest, FireTimesAreKeptAsLocalTimes) {
    const ScopedTimeZoneForTesting zone(kCentralEurope);
    Notifications::RegisterChannel(kChannel);
    Notifications::Schedule({0, "t", "utc", "", DateTime(2024, 5, 1, 10, 0, 0, DateTimeKind::Utc)});
    // No kind is given, so the time is unspecified and its 13 hours must survive unchanged.
    Notifications::Schedule({0, "t", "unspecified", "", DateTime(2024, 5, 1, 13, 0, 0)});
    const std::vector<Notification> listed = Notifications::Scheduled();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].text, "utc");
    EXPECT_EQ(listed[0].fireTime.Kind(), DateTimeKind::Local);
    EXPECT_EQ(listed[0].fireTime.Hour(), 12); // 10:00 UTC on summer time
    EXPECT_EQ(listed[1].fireTime.Kind(), DateTimeKind::Local);
    EXPECT_EQ(listed[1].fireTime.Hour(), 13);
}

TEST_F(NotificationsTest, RefusesWhatNoServiceCouldTake) {
    // Has to run before the channel is registered, since an empty channel id is accepted from then
    // on.
    EXPECT_THROW(Notifications::Schedule({0, "t", "no channel yet", "", Local(2024, 5, 1, 9, 0)}), ArgumentError);
    Notifications::RegisterChannel(kChannel);
    struct Case {
        const char* name;
        Notification notification;
    };
    const Case cases[] = {
        {"unknown channel", {0, "t", "x", "promotions", Local(2024, 5, 1, 9, 0)}},
        {"negative id", {-1, "t", "x", "", Local(2024, 5, 1, 9, 0)}},
        {"title not UTF-8", {0, "\xFF", "x", "", Local(2024, 5, 1, 9, 0)}},
        {"text not UTF-8", {0, "t", "\xC3", "", Local(2024, 5, 1, 9, 0)}},
    };
    // Each case has one defect and is otherwise acceptable, so a refusal can only come from that
    // defect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Notifications::Schedule(c.notification);
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.ParamName(), "notification");
        }
    }
    // A refused notification must leave no trace: every check runs before the backend's Schedule
    // is called.
    EXPECT_TRUE(Notifications::Scheduled().empty());
    EXPECT_THROW(Notifications::RegisterChannel({"", "name", "", NotificationImportance::Low}), ArgumentError);
    EXPECT_THROW(Notifications::RegisterChannel({"id", "", "", NotificationImportance::Low}), ArgumentError);
    // The two refused channels were not stored, and the valid one is intact.
    EXPECT_EQ(Notifications::Channels(), std::vector<NotificationChannel>{kChannel});
}

TEST_F(NotificationsTest, DesktopListsTheScheduleOfAnEarlierStart) {
    const ScopedTimeZoneForTesting zone(kCentralEurope);
    // Adds 1,234,567 ticks of 100 ns, or 0.1234567 s, so that a format which drops part of the
    // fraction is caught.
    const DateTime fireTime(DateTime(2024, 5, 1, 21, 30, 15, DateTimeKind::Local).Ticks() + 1'234'567,
                            DateTimeKind::Local);
    Services::Start(ServicesMode::Desktop);
    Notifications::RegisterChannel(kChannel);
    EXPECT_EQ(Notifications::RequestPermission().Status(), PermissionStatus::Granted);
    Notifications::Schedule({0, "Tillstorm", "Your shop misses you", "default", fireTime});

    // The next start: nothing in memory, the same data folder.
    ResetServicesForTesting();
    UseTestFolder();
    Services::Start(ServicesMode::Desktop);
    // No channel is registered in this start, as listing does not need one.
    const std::vector<Notification> listed = Notifications::Scheduled();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], (Notification{1, "Tillstorm", "Your shop misses you", "default", fireTime}));
    EXPECT_EQ(listed[0].fireTime.Hour(), 21);
    // Looks at the raw text: second 15 plus the added ticks gives 15.1234567, and +02:00 is the
    // summer offset of the zone set above.
    EXPECT_NE(ReadText(Folder() / "notifications.json").find("\"2024-05-01T21:30:15.1234567+02:00\""),
              std::string::npos);

    Notifications::CancelAll();
    // Another restart shows that the cancellation reached the file and not just the list in
    // memory.
    ResetServicesForTesting();
    UseTestFolder();
    Services::Start(ServicesMode::Desktop);
    EXPECT_TRUE(Notifications::Scheduled().empty());
}

TEST_F(NotificationsTest, DesktopFailedWriteKeepsTheOldSchedule) {
    // The constructor only stores the path, so the folder may be created afterwards.
    DesktopNotificationBackend first(Folder() / "n.json");
    std::filesystem::create_directories(Folder());
    first.Schedule({1, "t", "kept", "default", Local(2024, 5, 1, 9, 0)});
    // Breaks the second write partway, after the first has already put a good file in place.
    detail::FailNextAtomicWriteAfterBytesForTesting(10);
    EXPECT_THROW(first.Schedule({2, "t", "lost", "default", Local(2024, 5, 1, 10, 0)}), IoError);
    EXPECT_EQ(first.Scheduled().size(), 1u);

    // A second backend on the same path has nothing in memory, so what it lists comes from the
    // disk. This checks the file, where the line above checked the list of the first backend.
    DesktopNotificationBackend later(Folder() / "n.json");
    ASSERT_EQ(later.Scheduled().size(), 1u);
    EXPECT_EQ(later.Scheduled()[0].text, "kept");
}

TEST_F(NotificationsTest, DesktopDamagedFileIsKeptAsideWithOneWarning) {
    // One text per way to fail: broken JSON, no "notifications" array, a fire time that does not
    // parse, id 0, and an entry without its text.
    const char* damaged[] = {
        "{oops",
        "{\"list\": []}",
        "{\"notifications\": [{\"id\": 1, \"title\": \"t\", \"text\": \"x\", \"channelId\": \"default\", "
        "\"fireTime\": \"tomorrow\"}]}",
        "{\"notifications\": [{\"id\": 0, \"title\": \"t\", \"text\": \"x\", \"channelId\": \"default\", "
        "\"fireTime\": \"2024-05-01T21:30:15.0000000+02:00\"}]}",
        "{\"notifications\": [{\"id\": 1, \"title\": \"t\", \"channelId\": \"default\", "
        "\"fireTime\": \"2024-05-01T21:30:15.0000000+02:00\"}]}",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Clears the previous round's files, so an old .bad copy cannot satisfy the last check.
        std::filesystem::remove_all(Folder());
        WriteText(Folder() / "notifications.json", text);
        LogCapture log;
        DesktopNotificationBackend backend(Folder() / "notifications.json");
        // This call triggers the read, since building the backend does not open the file.
        EXPECT_TRUE(backend.Scheduled().empty());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        // Together with the count above, this proves that the warning is the only thing logged.
        EXPECT_EQ(log.Count(), 1);
        EXPECT_EQ(ReadText(Folder() / "notifications.json.bad"), text);
    }
}

} // namespace
} // namespace engine
