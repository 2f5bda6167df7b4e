#pragma once
// The checkout station's pictures: the counter behind it and a picture on each of its pieces (belt,
// scale, scanner, trash can, bag holder, bag slots), from the placeholder art in "sprites/art/".
// Each picture sits on an "Art" child of its piece, sized to the piece's area, so the station's own
// objects and their triggers are as BuildCheckoutStation made them. The bag templates get the
// catalogue's bag pictures on their skin, and AddCustomerArt gives a customer template its body.

#include "engine/scene/ref.h"

namespace Velmont::Stockvale {

class Customer;
struct CheckoutStation;

void AddCheckoutStationArt(const CheckoutStation& station);
void AddCustomerArt(const engine::Ref<Customer>& customer);

} // namespace Velmont::Stockvale
