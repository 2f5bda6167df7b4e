#pragma once
// LayoutRebuilder: one layout pass over a UI subtree (see layout_interfaces.h for the order).
//
// Choices:
// - The whole subtree is computed on every pass (no dirty marks), so the result depends only on the
//   scene as it stands: the same scene gives the same layout, frame after frame. Objects inactive in
//   the hierarchy and disabled components are skipped.
// - On one object, self controllers (fitters) run before group controllers; components otherwise in
//   component order; children in sibling order.
// - The subtree's objects and their layout components are looked up once at the start of the pass:
//   layout callbacks must not add, remove or destroy objects or components while it runs.

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    LayoutRebuilder() = delete;

    static void Rebuild(RectTransform& root);
};

} // namespace engine
