#pragma once
// The records and enumerations of the tutorial framework: what the idle-hint runner hands a step
// (TutorialHelperObjects), the focus hole and the reminder texts a step asks for, the kinds of
// targets and hand actions, and the data-driven target selector TutorialNodeBehaviour, which picks
// the first registered checkout object of its kind.
//
// The runner (TutorialObject) is built on top of this file; here it is only named.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/common/game_enums.h"
#include "game/core/common/goods_item.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Object;
class SceneObject;
} // namespace engine

namespace Velmont::Stockvale {

class TutorialObject;

ENGINE_ENUM(TutorialType, Gameplay = 0, UI = 1)

ENGINE_ENUM(TutorialTargetObject, None = 0, Item = 1, ItemNotYetScanned = 2, ItemNotYetWeight = 3, ItemNotYetInBag = 4,
            Payment = 10, PaymentDone = 11, Scanner = 20, Bag = 30, BagHolder = 31, BagSlot = 32, BagDraggable = 33,
            Cashier = 40, ScaleWeight = 50, Customer = 60)

ENGINE_ENUM(TutorialAction, None = 0, Tap = 1, Drag = 2)

struct TutorialHelperObjects {
    // The runner that started the step.
    engine::Ref<TutorialObject> tutorialObject;
    // The first time the step's GUID was recorded as shown.
    bool firstTime = false;
    // The runner's UI hand for UI steps, its world hand otherwise.
    engine::Ref<engine::SceneObject> handObject;
};

// The focus hole; the runner calls the functions every frame while the focus is set.
struct FocusSettings {
    std::function<engine::Vector3()> getScreenPosition;
    std::function<engine::Vector2()> getSizeDelta;
    std::function<engine::Vector2()> getPivot;
};

struct ReminderSettings {
    // Present: a bubble at this world point; absent: the screen-wide text panel.
    std::optional<engine::Vector3> worldPosition;
    std::string text;
    // The tap-to-continue layer is to be shown.
    bool allowTapOnScreen = false;
    // Real seconds before the tap-to-continue layer shows; 0 or less: at once.
    float tapOnScreenTime = 0.0f;
};

class TutorialNodeBehaviour {
public:
    static void Reflect(engine::TypeBuilder<TutorialNodeBehaviour>& type);

    Velmont::Stockvale::TutorialTargetObject TargetTutorialObject() const noexcept { return _targetTutorialObject; }
    void SetTargetTutorialObject(Velmont::Stockvale::TutorialTargetObject value) noexcept {
        _targetTutorialObject = value;
    }
    const GoodsItem& TargetGoodsItem() const noexcept { return _targetGoodsItem; }
    void SetTargetGoodsItem(GoodsItem value) { _targetGoodsItem = std::move(value); }
    PaymentType TargetPaymentType() const noexcept { return _targetPaymentType; }
    void SetTargetPaymentType(PaymentType value) noexcept { _targetPaymentType = value; }
    TutorialAction Action() const noexcept { return _action; }
    void SetAction(TutorialAction value) noexcept { _action = value; }

    // The object the selector points at now, or none.
    engine::Ref<engine::Object> TargetObject() const;

private:
    Velmont::Stockvale::TutorialTargetObject _targetTutorialObject = TutorialTargetObject::None;
    GoodsItem _targetGoodsItem;
    PaymentType _targetPaymentType = PaymentType::None;
    TutorialAction _action = TutorialAction::None;
};

} // namespace Velmont::Stockvale
