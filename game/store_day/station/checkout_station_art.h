#pragma once
// The checkout station's pictures: the counter behind it and a picture on each of its pieces (belt,
// scale, scanner, trash can, bag holder, bag slots) and on the cash register, from the placeholder
// art in "sprites/art/".
// Each picture sits on an "Art" child of its piece, sized to the piece's area, so the station's own
// objects and their triggers are as BuildCheckoutStation made them. The bag templates get the
// catalogue's bag pictures on their skin, and AddCustomerArt gives a customer template its body.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

#include <string>

namespace engine {
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class Customer;
class ItemReceiver_Cashier;
struct CheckoutStation;

void AddCheckoutStationArt(const CheckoutStation& station);
void AddCustomerArt(const engine::Ref<Customer>& customer);
// The cash register's picture, under the customers who stand at it.
void AddCashRegisterArt(const engine::Ref<ItemReceiver_Cashier>& cashier);
// The placeholder picture "sprites/art/<picture>.png" on an "Art" child of `parent`, `size` units
// large, at the sorting order given (nothing, with the store's log line, when it cannot be loaded).
void AddPlaceholderArt(engine::Transform& parent, const std::string& picture, const engine::Vector2& size, int order);
// `sprite` on an "Art" child of `parent` at `localPosition`, scaled to `size` units, at the sorting
// order given; nothing (and an unset renderer) for an unset sprite.
engine::Ref<engine::SpriteRenderer> AddSpriteArt(engine::Transform& parent, const engine::Ref<engine::Sprite>& sprite,
                                                 const engine::Vector3& localPosition, const engine::Vector2& size,
                                                 int order);
// The placeholder picture "sprites/art/<name>.png" of the content; unset when the content has none
// (a test's own content) or PNG pictures cannot be decoded, so layouts build the same without it.
engine::Ref<engine::Sprite> PlaceholderSprite(const std::string& name);

} // namespace Velmont::Stockvale
