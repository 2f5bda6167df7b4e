/*
 * Passes a handle's state questions on to its bag and adapts pick-up and put-down to it. Picking
 * up switches the solid colliders off; putting down looks for a receiver, discards an open bag
 * nobody took and switches the colliders on again.
 */
#include "game/store_day/items/draggable_bag.h"

#include "engine/physics2d/collider2d.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"

namespace Velmont::Stockvale {

void DraggableBag::Reflect(engine::TypeBuilder<DraggableBag>& type) {
    type.Base<DraggableItem>()
        .Field("_parentBag", &DraggableBag::_parentBag)
        .Field("_listColliders2D", &DraggableBag::_listColliders2D);
}

bool DraggableBag::IsBagDragged() const {
    return _parentBag.IsAlive() && _parentBag->IsBagDragged();
}

bool DraggableBag::IsBagOpenned() const {
    return _parentBag.IsAlive() && _parentBag->IsBagOpenned();
}

bool DraggableBag::IsBagClosed() const {
    return _parentBag.IsAlive() && _parentBag->IsBagClosed();
}

// Switches the collider's whole scene object, children included. Triggers are left out, so the
// handle's own trigger can still find receivers during the carry.
void DraggableBag::SetSolidCollidersActive(bool active) {
    for (const engine::Ref<engine::Collider2D>& collider : _listColliders2D) {
        if (collider.IsAlive() && !collider->isTrigger())
            collider->sceneObject().SetActive(active);
    }
}

void DraggableBag::OnItemPickUp() {
    DraggableItem::OnItemPickUp();
    SetSolidCollidersActive(false);
}

void DraggableBag::OnItemPutDown() {
    TryDropToReceiver();
    SetIsPickedUp(false);
    // Must come after the drop attempt, which decides whether there is a holding receiver. A bag
    // that is not open stays where it was dropped.
    if (!HoldingReceiver().IsSet() && IsBagOpenned())
        engine::Object::Destroy(sceneObject());
    SetSolidCollidersActive(true);
}

void DraggableBag::OnValidate() {
    DraggableItem::OnValidate();
    _listColliders2D = GetComponentsInChildren<engine::Collider2D>(true);
    _parentBag = GetComponent<IBagState>();
}

} // namespace Velmont::Stockvale
