#pragma once
// The start-up point of the platform services: picks, once, either the recording backends
// (headless: tests, servers, batch runs) or the desktop backends for URL opening, notifications and
// analytics.
//
// Choices:
// - A service used before Start() makes the choice headless, so a test or a tool that never starts
//   the services can never open a browser or write notification and analytics files by accident.
// - The backends are built on first use, so the desktop ones resolve the data folder only when a
//   service that needs it is first used (after the app's main has set the command line).
// - ResetServicesForTesting() drops the backends and resets the static state of this library
//   (preferences, data folder, command line), so each test starts from a clean start-up.

#include "engine/services/fwd.h"

#include <string_view>

namespace engine {

enum class ServicesMode { Headless, Desktop };

std::string_view ServicesModeName(ServicesMode mode) noexcept;

class Services {
public:
    // InvalidOperationError when the choice is already made (by Start or by a use before it).
    static void Start(ServicesMode mode);
    static bool IsStarted();
    // The mode chosen; makes the choice headless when none was made.
    static ServicesMode Mode();

    // The backends of the chosen mode; the references stay valid until ResetServicesForTesting.
    static UrlOpenerBackend& GetUrlOpener();
    static NotificationBackend& GetNotificationBackend();
    static AnalyticsBackend& GetAnalyticsBackend();

    // The recording backends, for tests to read and script. InvalidOperationError unless headless.
    static RecordingUrlOpener& GetRecordingUrlOpener();
    static RecordingNotificationBackend& GetRecordingNotifications();
    static RecordingAnalyticsBackend& GetRecordingAnalytics();
};

// Drops the backends and the choice, and resets Preferences, DataFolder and Application (without
// saving anything). For test fixtures.
void ResetServicesForTesting();

} // namespace engine
