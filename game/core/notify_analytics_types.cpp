/*
 * Makes three game types known to the given registry under fixed string names, first making sure
 * that their engine base is there.
 */
#include "game/core/notify_analytics_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_types.h"
#include "game/core/services/daily_notification_scheduler.h"
#include "game/core/services/progress_analytics.h"

namespace Velmont {

void RegisterNotifyAndAnalyticsTypes(engine::TypeRegistry& registry) {
    // Behaviour stands for the whole set of scene types: if it is found, they are not registered
    // again.
    if (registry.Find<engine::Behaviour>() == nullptr)
        engine::RegisterSceneTypes(registry);

    using namespace Base::Scripts::Runtime::Manager::Notify;
    registry.Register<NotifyConfig>("NotifyConfig");
    registry.Register<DailyNotificationScheduler>("DailyNotificationScheduler");
    registry.Register<Stockvale::ProgressAnalytics>("ProgressAnalytics");
}

} // namespace Velmont
