#pragma once
// Forward declarations of engine/services.

namespace engine {

class Application;
class DataFolder;
class Preferences;

class UrlOpenerBackend;
class RecordingUrlOpener;
class DesktopUrlOpener;

enum class NotificationImportance;
enum class PermissionStatus;
struct NotificationChannel;
struct Notification;
class PermissionRequest;
class NotificationBackend;
class RecordingNotificationBackend;
class DesktopNotificationBackend;
class Notifications;

class AnalyticsValue;
struct AnalyticsParameter;
enum class AnalyticsEventKind;
struct AnalyticsEvent;
class AnalyticsBackend;
class RecordingAnalyticsBackend;
class DesktopAnalyticsBackend;
class Analytics;

enum class ServicesMode;
class Services;

} // namespace engine
