#include "game/screens/screens_types.h"

#include "engine/reflect/type_registry.h"
#include "game/screens/inverted_mask_image.h"
#include "game/screens/tutorial_actions.h"
#include "game/screens/tutorial_hint_steps.h"
#include "game/screens/tutorial_object.h"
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
    registry.Register<Tutorial_DragBag>("Tutorial_DragBag");
    registry.Register<Tutorial_WeightItem>("Tutorial_WeightItem");
    registry.Register<Tutorial_ScanItem>("Tutorial_ScanItem");
    registry.Register<Tutorial_ItemToBag>("Tutorial_ItemToBag");
    registry.Register<Tutorial_ProcessCustomerPayment>("Tutorial_ProcessCustomerPayment");
    registry.Register<Tutorial_ReturnPlayerPayment>("Tutorial_ReturnPlayerPayment");
    registry.Register<Tutorial_ReturnBag>("Tutorial_ReturnBag");
    registry.Register<Tutorial_ItemToTrash>("Tutorial_ItemToTrash");
    registry.Register<Tutorial_ReturnReceiptToCustomer>("Tutorial_ReturnReceiptToCustomer");
    registry.Register<Tutorial_ClickOnWarning>("Tutorial_ClickOnWarning");
    registry.Register<TutorialObject>("TutorialObject");
    registry.Register<InvertedMaskImage>("InvertedMaskImage");
}

} // namespace Velmont
