/*
 * Lets headers name the service types by pointer or reference without including their definitions.
 * The scoped enums are declared without a base, which fixes int as their underlying type, so their
 * definitions have to agree.
 */
#pragma once
// Forward declarations of engine/services.

namespace engine {

class Application;
struct CommandLineOptions;
class CommandLine;
class DataFolder;
class DataFolderLock;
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
