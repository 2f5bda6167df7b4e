/*
 * Works out how nested canvas groups combine for one object. The three static queries share one
 * upward walk, each passing a visitor that folds a group's value into a local result and says
 * whether to go on. With no enabled group on the way the starting values stand: true for both
 * flags and 1 for alpha.
 */
#include "engine/ui/canvas/canvas_group.h"

#include "engine/base/error.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Calls visit(group) for every enabled group from `object` upwards, as far as the groups let the
// walk go; stops early when visit returns false.
template <class Visit>
void WalkGroups(const SceneObject& object, Visit&& visit) {
    for (const SceneObject* current = &object; current != nullptr; current = current->Parent()) {
        bool last = false;
        for (const Ref<CanvasGroup>& group : current->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // Noted here and acted on after the loop, so the other groups on the same object are
            // still visited.
            last = last || group->ignoreParentGroups();
        }
        if (last) return;
    }
}

} // namespace

CanvasGroup::CanvasGroup() = default;
CanvasGroup::~CanvasGroup() = default;

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Base<Behaviour>()
        .Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float value) {
    // NaN needs its own test because std::clamp would let it through.
    if (std::isnan(value)) throw ArgumentOutOfRangeError("value");
    _alpha = std::clamp(value, 0.0f, 1.0f);
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& group) {
        // Plain assignment is enough: the walk stops at the first false, so no later group can
        // overwrite it.
        allowed = group.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const SceneObject& object) {
    bool blocks = true;
    WalkGroups(object, [&](const CanvasGroup& group) {
        blocks = group.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

float CanvasGroup::GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

} // namespace engine
