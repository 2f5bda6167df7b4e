#pragma once
// Registration of the daily notifications' and the progress analytics' types of game_core:
// "NotifyConfig", "DailyNotificationScheduler" and "ProgressAnalytics".
//
// The components name engine::Behaviour as their base, so the engine's scene types must be in the
// registry first; when they are not, this registers them too. The slots' texts are
// StringWithLocalization values, registered with the panel types.

namespace engine {
class TypeRegistry;
}

namespace Velmont {

void RegisterNotifyAndAnalyticsTypes(engine::TypeRegistry& registry);

} // namespace Velmont
