#pragma once
// Local notifications: channels, the permission request, one-time notifications scheduled at a
// local date and time, listing and cancelling them; a recording backend and the desktop backend.
//
// Choices:
// - Notifications is the entry the game calls: it checks its arguments and forwards to the backend
//   of Services. Backends see checked values only.
// - A notification with id 0 gets the smallest positive id not scheduled; scheduling an
//   id that is already scheduled replaces it, as phone services do. An empty channel id means the
//   first registered channel; a channel must be registered before it is used.
// - Fire times are kept as local times: a UTC time is converted, an unspecified one is taken as local.
// - Scheduled() lists by fire time, then id. Nothing fires on its own: delivery belongs to a phone.
// - Recording backend: a permission request takes the status the test scripted (Granted unless
//   scripted otherwise); Pending keeps it waiting until the test answers it.
// - Desktop backend: permission is granted at once; channels live for the run; the scheduled
//   notifications are kept in "notifications.json" in the data folder (fire times in the round-trip
//   form "O"), rewritten atomically on every change, so a later start lists them. A damaged file is
//   moved aside with one warning and the list starts empty.

#include "engine/base/date_time.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NotificationImportance { Low, Default, High };

enum class PermissionStatus { Pending, Granted, Denied };

// "Pending", "Granted", "Denied".
std::string_view PermissionStatusName(PermissionStatus status) noexcept;

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
    int id = 0;
    std::string title;
    std::string text;
    std::string channelId;
    DateTime fireTime;
};

// Field-wise equality; the fire time by ticks and kind (DateTime's own equality ignores the kind).
bool operator==(const Notification& a, const Notification& b) noexcept;

// A cheap handle on a permission request; copies share the request. The backend answers it; the
// game reads Status() (once per frame while Pending).
class PermissionRequest {
public:
    PermissionRequest() : PermissionRequest(PermissionStatus::Pending) {}
    explicit PermissionRequest(PermissionStatus status);
    PermissionStatus Status() const noexcept;
    // For backends.
    void Answer(PermissionStatus status) noexcept;

private:
    std::shared_ptr<std::atomic<PermissionStatus>> _status;
};

class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    // Replaces a channel with the same id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::vector<NotificationChannel> Channels() const = 0;
    virtual PermissionRequest RequestPermission() = 0;
    // Replaces a notification with the same id.
    virtual void Schedule(const Notification& notification) = 0;
    // In any order; Notifications sorts.
    virtual std::vector<Notification> Scheduled() const = 0;
    virtual void CancelAll() = 0;
};

class RecordingNotificationBackend final : public NotificationBackend {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    std::vector<NotificationChannel> Channels() const override;
    PermissionRequest RequestPermission() override;
    void Schedule(const Notification& notification) override;
    std::vector<Notification> Scheduled() const override;
    void CancelAll() override;

    // The status later requests get at once (Pending: they wait for AnswerPermission).
    void ScriptPermission(PermissionStatus status);
    // Answers every request still pending.
    void AnswerPermission(PermissionStatus status);
    int PermissionRequestCount() const;
    int CancelAllCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<NotificationChannel> _channels;
    std::vector<Notification> _scheduled;
    PermissionStatus _scripted = PermissionStatus::Granted;
    std::vector<PermissionRequest> _pending;
    int _requestCount = 0;
    int _cancelAllCount = 0;
};

class DesktopNotificationBackend final : public NotificationBackend {
public:
    static constexpr std::string_view kFileName = "notifications.json";

    // The list is read from `file` on first use.
    explicit DesktopNotificationBackend(std::filesystem::path file);
    void RegisterChannel(const NotificationChannel& channel) override;
    std::vector<NotificationChannel> Channels() const override;
    PermissionRequest RequestPermission() override;
    // IoError when the file cannot be written; the list in memory and on disk then stay as they were.
    void Schedule(const Notification& notification) override;
    std::vector<Notification> Scheduled() const override;
    void CancelAll() override;

private:
    void EnsureLoaded() const;
    void Write(const std::vector<Notification>& scheduled) const;

    mutable std::mutex _mutex;
    std::filesystem::path _file;
    std::vector<NotificationChannel> _channels;
    mutable bool _loaded = false;
    mutable std::vector<Notification> _scheduled;
};

class Notifications {
public:
    // ArgumentError ("channel") for an empty id or name, or a text that is not valid UTF-8.
    static void RegisterChannel(const NotificationChannel& channel);
    static std::vector<NotificationChannel> Channels();
    static PermissionRequest RequestPermission();
    // Returns the id. ArgumentOutOfRangeError ("notification") for a negative id; ArgumentError
    // ("notification") for a channel that is not registered (or none registered for an empty one)
    // or a text that is not valid UTF-8.
    static int Schedule(Notification notification);
    // By fire time, then id.
    static std::vector<Notification> Scheduled();
    static void CancelAll();
};

} // namespace engine
