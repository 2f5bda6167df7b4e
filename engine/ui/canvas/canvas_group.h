#pragma once
// CanvasGroup: the alpha, interactivity and raycast blocking of a UI subtree.
//
// Choices:
// - The effective values of an object come from the groups on it and on its ancestors, walking up:
//   interaction and raycast blocking are allowed only while no group on the way says no, alpha is
//   the product of the groups' alphas. A group with ignoreParentGroups ends the walk after its own
//   object. Disabled groups do not count.
// - Computed on each call (no cache), so a change anywhere up the hierarchy is seen at once.
// - Alpha is clamped to 0..1; NaN is ArgumentOutOfRangeError("value").

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Behaviour {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    static void Reflect(TypeBuilder<CanvasGroup>& type);

    float alpha() const noexcept { return _alpha; }
    void SetAlpha(float value);
    bool interactable() const noexcept { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const noexcept { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const noexcept { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Whether the groups on `object` and above let its controls be used.
    static bool GroupsAllowInteraction(const SceneObject& object);
    // Whether the groups on `object` and above let pointer hits reach its graphics.
    static bool GroupsBlockRaycasts(const SceneObject& object);
    // The product of the alphas of the groups on `object` and above.
    static float GroupAlpha(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
