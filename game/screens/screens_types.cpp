#include "game/screens/screens_types.h"

#include "engine/reflect/type_registry.h"
#include "game/screens/fire_event_tutorials.h"
#include "game/screens/tutorial_actions.h"
#include "game/screens/tutorial_types.h"
#include "game/store_day/item_mover.h"
#include "game/store_day/store_day_types.h"

namespace Velmont {

void RegisterScreensTypes(engine::TypeRegistry& registry) {
    using namespace Stockvale;
    if (registry.Find<ItemMover>() == nullptr)
        RegisterStoreDayTypes(registry);

    registry.RegisterEnum<TutorialType>("TutorialType");
    registry.RegisterEnum<TutorialTargetObject>("TutorialTargetObject");
    registry.RegisterEnum<TutorialAction>("TutorialAction");
    registry.Register<TutorialNodeBehaviour>("TutorialNodeBehaviour");
    registry.Register<TutorialActions>("TutorialActions");
    registry.Register<Tutorial_Gameplay>("Tutorial_Gameplay");

    // The fire event's hint steps live here, on the tutorial base.
    InstallFireEventHints();
}

} // namespace Velmont
