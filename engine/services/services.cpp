/*
 * Holds the single choice between headless and desktop services and builds each backend to match
 * it on first request. The mode is set by Start() or by the first call that needs it, and then
 * stays until ResetServicesForTesting(). The plain getters build under the lock and return a
 * reference to an object the state owns; the recording getters go through them and then check the
 * type. Start() therefore has to come before any other use except IsStarted().
 */
#include "engine/services/services.h"

#include "engine/base/error.h"
#include "engine/services/analytics.h"
#include "engine/services/application.h"
#include "engine/services/data_folder.h"
#include "engine/services/notifications.h"
#include "engine/services/preferences.h"
#include "engine/services/url_opener.h"

#include <memory>
#include <mutex>
#include <optional>

namespace engine {

namespace {

struct ServicesState {
    std::mutex mutex;
    // Empty means that no choice was made yet, which is the only state Start() accepts.
    std::optional<ServicesMode> mode;
    std::unique_ptr<UrlOpenerBackend> urlOpener;
    std::unique_ptr<NotificationBackend> notifications;
    std::unique_ptr<AnalyticsBackend> analytics;
};

ServicesState& State() {
    static ServicesState state;
    return state;
}

// The caller must hold state.mutex. Asking is itself a choice: an empty mode becomes headless here
// for good, so a later Start() throws.
ServicesMode ChosenMode(ServicesState& state) {
    if (!state.mode)
        state.mode = ServicesMode::Headless;
    return *state.mode;
}

template <class Recording, class Base>
Recording& RequireRecording(Base& backend, std::string_view what) {
    // Tests the object itself, not the mode. The message can read *mode without a check because
    // the backend comes from a getter, and building it has set the mode.
    auto* recording = dynamic_cast<Recording*>(&backend);
    if (recording == nullptr)
        throw InvalidOperationError("The " + std::string(what) + " backend is not the recording one (mode " +
                                    std::string(ServicesModeName(*State().mode)) + ").");
    return *recording;
}

} // namespace

std::string_view ServicesModeName(ServicesMode mode) noexcept {
    switch (mode) {
    case ServicesMode::Headless:
        return "Headless";
    case ServicesMode::Desktop:
        return "Desktop";
    }
    // Reached only for a number cast to the enum that matches neither mode. With no default label,
    // compilers can warn when a new mode lacks its case.
    return "Unknown";
}

void Services::Start(ServicesMode mode) {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.mode)
        throw InvalidOperationError("The services were already started in mode " +
                                    std::string(ServicesModeName(*state.mode)) + ".");
    state.mode = mode;
}

bool Services::IsStarted() {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    // Also true when Mode() or a getter made the choice without Start().
    return state.mode.has_value();
}

ServicesMode Services::Mode() {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    return ChosenMode(state);
}

UrlOpenerBackend& Services::GetUrlOpener() {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    // The mode is asked only when the backend has to be built; later calls return the same object.
    if (!state.urlOpener) {
        if (ChosenMode(state) == ServicesMode::Desktop) {
            state.urlOpener = std::make_unique<DesktopUrlOpener>();
        } else {
            state.urlOpener = std::make_unique<RecordingUrlOpener>();
        }
    }
    return *state.urlOpener;
}

NotificationBackend& Services::GetNotificationBackend() {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.notifications) {
        if (ChosenMode(state) == ServicesMode::Desktop) {
            // The path is worked out before the pointer is assigned. If that throws, the backend
            // stays unset and the next call tries again, but the mode remains chosen.
            state.notifications =
                std::make_unique<DesktopNotificationBackend>(DataFolder::File(DesktopNotificationBackend::kFileName));
        } else {
            state.notifications = std::make_unique<RecordingNotificationBackend>();
        }
    }
    return *state.notifications;
}

AnalyticsBackend& Services::GetAnalyticsBackend() {
    ServicesState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.analytics) {
        if (ChosenMode(state) == ServicesMode::Desktop) {
            state.analytics =
                std::make_unique<DesktopAnalyticsBackend>(DataFolder::File(DesktopAnalyticsBackend::kFileName));
        } else {
            state.analytics = std::make_unique<RecordingAnalyticsBackend>();
        }
    }
    return *state.analytics;
}

RecordingUrlOpener& Services::GetRecordingUrlOpener() {
    // Takes no lock here: GetUrlOpener() locks the mutex itself, and a std::mutex must not be
    // locked twice by one thread.
    return RequireRecording<RecordingUrlOpener>(GetUrlOpener(), "URL opener");
}

RecordingNotificationBackend& Services::GetRecordingNotifications() {
    return RequireRecording<RecordingNotificationBackend>(GetNotificationBackend(), "notification");
}

RecordingAnalyticsBackend& Services::GetRecordingAnalytics() {
    return RequireRecording<RecordingAnalyticsBackend>(GetAnalyticsBackend(), "analytics");
}

void ResetServicesForTesting() {
    {
        // The inner scope ends before the other resets, so this lock is not held while Preferences
        // takes its own.
        ServicesState& state = State();
        std::lock_guard lock(state.mutex);
        state.urlOpener.reset();
        state.notifications.reset();
        state.analytics.reset();
        // Mode and backends must go together: a backend kept from the old mode would still be
        // returned after Start() chose the other one.
        state.mode.reset();
    }
    Preferences::ResetForTesting();
    DataFolder::ResetForTesting();
    Application::ResetForTesting();
}

} // namespace engine
