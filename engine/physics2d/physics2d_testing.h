#pragma once
// Contact injection for tests: raise the callbacks of a 2D contact between two colliders without
// placing them, as a physics step would (both sides; a trigger contact when either is a trigger, else
// a solid one without contact points).
//
// An injected contact holds until EndContact2D, until either collider (or its body or scene object)
// stops taking part, and gets a stay callback in every physics step meanwhile, whatever the shapes do.
// Both colliders must be enabled and active in the hierarchy (InvalidOperationError otherwise); an
// existing contact of that pair is not entered twice.

namespace engine {
class Collider2D;
}

namespace engine::testing {

void BeginContact2D(Collider2D& a, Collider2D& b);
// Nothing when the pair has no injected contact.
void EndContact2D(Collider2D& a, Collider2D& b);

} // namespace engine::testing
