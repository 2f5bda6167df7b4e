/*
 * Checks channels and notifications, settles each notification's id, channel and local fire time,
 * and passes the result to the backend that Services supplies. A channel has to be registered
 * before a notification can use it, so RegisterChannel comes before Schedule. The recording
 * backend holds everything in memory and lets a test decide the permission answers. The desktop
 * backend reads its JSON file before it first touches the schedule and rewrites the whole list on
 * each change. Both backends guard their lists with a mutex and replace entries by id through the
 * same helper.
 */
#include "engine/base/utf8.h"
#include "engine/services/notifications.h"

#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/services/services.h"
#include "engine/services/store_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

DateTime AsLocal(const DateTime& time) {
    switch (time.Kind()) {
    case DateTimeKind::Local:
        return time;
    case DateTimeKind::Utc:
        return time.ToLocalTime();
    case DateTimeKind::Unspecified:
        // Only the kind changes, not the clock reading: an unspecified 13:00 becomes 13:00 local,
        // whereas a UTC time above is shifted by the zone's offset.
        return DateTime::SpecifyKind(time, DateTimeKind::Local);
    }
    return time;
}

// A replaced item keeps its place in the list. For channels this matters: registering the first
// channel again leaves it first, so it stays the default for notifications without a channel.
template <class List, class Item, class Key>
void ReplaceOrAppend(List& list, const Item& item, Key key) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const Item& each) { return key(each) == key(item); });
    if (found != list.end()) {
        *found = item;
    } else {
        list.push_back(item);
    }
}

void Upsert(std::vector<Notification>& list, const Notification& notification) {
    ReplaceOrAppend(list, notification, [](const Notification& n) { return n.id; });
}

Json ToJson(const std::vector<Notification>& scheduled) {
    // Starts as an explicit array so that an empty schedule is written as [] and not null, which
    // Parse would refuse as a missing list.
    Json list = Json::array();
    for (const Notification& notification : scheduled) {
        Json entry;
        entry["id"] = notification.id;
        entry["title"] = notification.title;
        entry["text"] = notification.text;
        entry["channelId"] = notification.channelId;
        // The round-trip form keeps the fraction of a second and the offset, so the time read back
        // equals the one scheduled.
        entry["fireTime"] = notification.fireTime.ToString("O");
        list.push_back(std::move(entry));
    }
    Json document;
    document["notifications"] = std::move(list);
    return document;
}

// A missing key and a value of the wrong type both give null, so callers need one test for either.
// The pointer refers into the object passed in and is valid only while that lives.
const Json* Member(const Json& object, const char* key, bool (Json::*isKind)() const noexcept) {
    const auto found = object.find(key);
    return found != object.end() && ((*found).*isKind)() ? &*found : nullptr;
}

// The list held by the file's text, or the reason it cannot be used.
std::optional<std::vector<Notification>> Parse(const std::string& text, std::string& reason) {
    // With exceptions off, malformed text yields a discarded value, which is turned into a reason
    // below.
    const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) {
        reason = document.is_discarded() ? "not valid JSON" : "not a JSON object";
        return std::nullopt;
    }
    const Json* list = Member(document, "notifications", &Json::is_array);
    if (list == nullptr) {
        reason = "no \"notifications\" array";
        return std::nullopt;
    }
    std::vector<Notification> scheduled;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        // Set before the checks so that every early return in this round carries the entry's
        // index. After a success the text is left over, and EnsureLoaded reads it only when no
        // list came back.
        reason = "entry " + std::to_string(i) + " is not a valid notification";
        if (!entry.is_object())
            return std::nullopt;
        const Json* id = Member(entry, "id", &Json::is_number_integer);
        const Json* title = Member(entry, "title", &Json::is_string);
        const Json* body = Member(entry, "text", &Json::is_string);
        const Json* channel = Member(entry, "channelId", &Json::is_string);
        const Json* fireTime = Member(entry, "fireTime", &Json::is_string);
        if (id == nullptr || title == nullptr || body == nullptr || channel == nullptr || fireTime == nullptr)
            return std::nullopt;
        // Compared as signed 64-bit values: an id written as a huge unsigned number is refused too.
        const std::int64_t idValue =
            id->is_number_unsigned() && id->get<std::uint64_t>() > INT64_MAX ? -1 : id->get<std::int64_t>();
        // Zero is refused because it asks Schedule to pick an id and so is never stored. The upper
        // bound must be tested before the cast: 4294967297 would otherwise narrow to 1 and pass
        // for another notification.
        if (idValue <= 0 || idValue > std::numeric_limits<int>::max())
            return std::nullopt;
        const std::optional<DateTime> time = DateTime::TryParseRoundTrip(fireTime->get<std::string>());
        if (!time)
            return std::nullopt;
        // Going through Upsert keeps ids unique even if the file repeats one; the later entry wins
        // and takes the earlier one's place.
        Upsert(scheduled, Notification{static_cast<int>(idValue), title->get<std::string>(), body->get<std::string>(),
                                       channel->get<std::string>(), AsLocal(*time)});
    }
    return scheduled;
}

// The text is escaped in the message because it may hold the very bytes that failed the check.
void CheckText(const std::string& text, const char* what, const char* parameter) {
    if (!IsValidUtf8(text))
        throw ArgumentError(std::string("The ") + what + " '" + detail::EscapeForLog(text) + "' is not valid UTF-8.",
                            parameter);
}

} // namespace

std::string_view PermissionStatusName(PermissionStatus status) noexcept {
    switch (status) {
    case PermissionStatus::Pending:
        return "Pending";
    case PermissionStatus::Granted:
        return "Granted";
    case PermissionStatus::Denied:
        return "Denied";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

bool operator==(const Notification& a, const Notification& b) noexcept {
    return a.id == b.id && a.title == b.title && a.text == b.text && a.channelId == b.channelId &&
           a.fireTime.Ticks() == b.fireTime.Ticks() && a.fireTime.Kind() == b.fireTime.Kind();
}

// The status lives in a shared atomic, so an answer given through one copy shows in all of them,
// and Status can be read on another thread without a lock.
PermissionRequest::PermissionRequest(PermissionStatus status)
    : _status(std::make_shared<std::atomic<PermissionStatus>>(status)) {}

PermissionStatus PermissionRequest::Status() const noexcept {
    return _status->load();
}

void PermissionRequest::Answer(PermissionStatus status) noexcept {
    _status->store(status);
}

// Recording backend.

void RecordingNotificationBackend::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(_mutex);
    ReplaceOrAppend(_channels, channel, [](const NotificationChannel& c) { return c.id; });
}

std::vector<NotificationChannel> RecordingNotificationBackend::Channels() const {
    std::lock_guard lock(_mutex);
    return _channels;
}

PermissionRequest RecordingNotificationBackend::RequestPermission() {
    std::lock_guard lock(_mutex);
    ++_requestCount;
    PermissionRequest request(_scripted);
    // The stored copy shares its status with the one returned, which is how AnswerPermission later
    // reaches the caller. A request already answered needs no keeping.
    if (_scripted == PermissionStatus::Pending)
        _pending.push_back(request);
    return request;
}

void RecordingNotificationBackend::Schedule(const Notification& notification) {
    std::lock_guard lock(_mutex);
    Upsert(_scheduled, notification);
}

std::vector<Notification> RecordingNotificationBackend::Scheduled() const {
    std::lock_guard lock(_mutex);
    return _scheduled;
}

void RecordingNotificationBackend::CancelAll() {
    std::lock_guard lock(_mutex);
    ++_cancelAllCount;
    _scheduled.clear();
}

// Affects later requests only; those already waiting change through AnswerPermission.
void RecordingNotificationBackend::ScriptPermission(PermissionStatus status) {
    std::lock_guard lock(_mutex);
    _scripted = status;
}

void RecordingNotificationBackend::AnswerPermission(PermissionStatus status) {
    std::lock_guard lock(_mutex);
    for (PermissionRequest& request : _pending)
        request.Answer(status);
    // Answering with Pending settles nothing, so the requests stay in the list for a later answer.
    if (status != PermissionStatus::Pending)
        _pending.clear();
}

int RecordingNotificationBackend::PermissionRequestCount() const {
    std::lock_guard lock(_mutex);
    return _requestCount;
}

int RecordingNotificationBackend::CancelAllCount() const {
    std::lock_guard lock(_mutex);
    return _cancelAllCount;
}

// Desktop backend.

DesktopNotificationBackend::DesktopNotificationBackend(std::filesystem::path file) : _file(std::move(file)) {
    if (_file.empty())
        throw ArgumentError("The notifications file path is empty.", "file");
}

// Channels stay in memory and the file is not touched, so after a restart the loaded notifications
// can name channels that are not registered yet.
void DesktopNotificationBackend::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(_mutex);
    ReplaceOrAppend(_channels, channel, [](const NotificationChannel& c) { return c.id; });
}

std::vector<NotificationChannel> DesktopNotificationBackend::Channels() const {
    std::lock_guard lock(_mutex);
    return _channels;
}

PermissionRequest DesktopNotificationBackend::RequestPermission() {
    return PermissionRequest(PermissionStatus::Granted);
}

void DesktopNotificationBackend::Schedule(const Notification& notification) {
    std::lock_guard lock(_mutex);
    // Loading must come first: otherwise the write below would replace the file with a list that
    // lacks the earlier entries.
    EnsureLoaded();
    std::vector<Notification> next = _scheduled;
    Upsert(next, notification);
    // Written from a copy and taken over only afterwards. If Write throws, _scheduled still
    // matches the file.
    Write(next);
    _scheduled = std::move(next);
}

std::vector<Notification> DesktopNotificationBackend::Scheduled() const {
    std::lock_guard lock(_mutex);
    EnsureLoaded();
    return _scheduled;
}

void DesktopNotificationBackend::CancelAll() {
    std::lock_guard lock(_mutex);
    // Loads even though the list is about to be dropped, so that a damaged file is set aside
    // before Write replaces it.
    EnsureLoaded();
    Write({});
    _scheduled.clear();
}

// The caller must already hold _mutex, which is not recursive. It is const, with mutable members
// behind it, because Scheduled also triggers the load.
void DesktopNotificationBackend::EnsureLoaded() const {
    if (_loaded)
        return;
    _scheduled.clear();
    if (FileExists(_file)) {
        // This reason stands when the file exists but its text cannot be obtained; Parse
        // overwrites it when it refuses the text.
        std::string reason = "it cannot be read";
        std::optional<std::vector<Notification>> parsed;
        if (const std::optional<std::string> text = ReadWholeFile(_file))
            parsed = Parse(*text, reason);
        if (parsed) {
            _scheduled = std::move(*parsed);
        } else {
            detail::SetAsideDamagedFile(_file, "Notifications", reason, "no notifications are listed");
        }
    }
    // Set last, so an exception above leaves the load to be tried again. A missing or damaged file
    // counts as loaded too, with an empty list.
    _loaded = true;
}

void DesktopNotificationBackend::Write(const std::vector<Notification>& scheduled) const {
    CreateDirectories(_file.parent_path());
    // dump throws on strings that are not valid UTF-8, so the checks in Notifications also keep
    // the file writable.
    WriteWholeFileAtomic(_file, ToJson(scheduled).dump(2) + '\n');
}

// The entry the game calls.

void Notifications::RegisterChannel(const NotificationChannel& channel) {
    // An empty id could never be selected, since an empty channelId in a notification stands for
    // the first channel.
    if (channel.id.empty())
        throw ArgumentError("The notification channel has an empty id.", "channel");
    if (channel.name.empty())
        throw ArgumentError("The notification channel has an empty name.", "channel");
    CheckText(channel.id, "channel id", "channel");
    CheckText(channel.name, "channel name", "channel");
    CheckText(channel.description, "channel description", "channel");
    Services::GetNotificationBackend().RegisterChannel(channel);
}

std::vector<NotificationChannel> Notifications::Channels() {
    return Services::GetNotificationBackend().Channels();
}

PermissionRequest Notifications::RequestPermission() {
    return Services::GetNotificationBackend().RequestPermission();
}

// Takes its argument by value because it fills in the channel, the local time and the id before
// handing it on.
int Notifications::Schedule(Notification notification) {
    if (notification.id < 0)
        throw ArgumentOutOfRangeError("notification",
                                      "A notification id must not be negative. (Parameter 'notification')");
    CheckText(notification.title, "notification title", "notification");
    CheckText(notification.text, "notification text", "notification");
    NotificationBackend& backend = Services::GetNotificationBackend();
    const std::vector<NotificationChannel> channels = backend.Channels();
    if (notification.channelId.empty()) {
        if (channels.empty())
            throw ArgumentError("No notification channel is registered for a notification without a channel.",
                                "notification");
        // Takes the channel registered earliest. The channel id needs no UTF-8 check here, because
        // it must equal one that RegisterChannel has checked.
        notification.channelId = channels.front().id;
    } else if (std::none_of(channels.begin(), channels.end(),
                            [&](const NotificationChannel& c) { return c.id == notification.channelId; })) {
        throw ArgumentError("The notification channel '" + detail::EscapeForLog(notification.channelId) +
                                "' is not registered.",
                            "notification");
    }
    notification.fireTime = AsLocal(notification.fireTime);
    // Picks the lowest gap: with 1, 2 and 4 scheduled the new id is 3, and with nothing scheduled
    // it is 1.
    if (notification.id == 0) {
        std::set<int> used;
        for (const Notification& scheduled : backend.Scheduled())
            used.insert(scheduled.id);
        int id = 1;
        while (used.count(id) != 0)
            ++id;
        notification.id = id;
    }
    backend.Schedule(notification);
    return notification.id;
}

std::vector<Notification> Notifications::Scheduled() {
    std::vector<Notification> scheduled = Services::GetNotificationBackend().Scheduled();
    // Ticks can be compared directly because the stored times are all local. Ids are unique within
    // a backend, so the tie-break leaves no two entries in an undefined order.
    std::sort(scheduled.begin(), scheduled.end(), [](const Notification& a, const Notification& b) {
        if (a.fireTime.Ticks() != b.fireTime.Ticks())
            return a.fireTime.Ticks() < b.fireTime.Ticks();
        return a.id < b.id;
    });
    return scheduled;
}

void Notifications::CancelAll() {
    Services::GetNotificationBackend().CancelAll();
}

} // namespace engine
