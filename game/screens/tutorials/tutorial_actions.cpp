/*
 * Animates the pointing hand for tutorial steps and gives the steps their shared default
 * behaviour. The hand routines are coroutines that do one frame of work, check the caller's
 * condition and then suspend until the next frame. After each suspension they test the hand again,
 * because it may have been destroyed meanwhile. Both leave the hand active when they end, so
 * hiding it is up to the caller.
 */
#include "game/screens/tutorials/tutorial_actions.h"

#include "engine/base/guid.h"
#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/drag/draggable_item_utils.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velmont::Stockvale {

namespace {

// A missing condition, or one that fails, counts as true.
bool Holds(const TutorialActions::Condition& condition) {
    return Utils::JustInvoke(condition, true, true);
}

float RealDeltaTime() {
    return engine::Time::unscaledDeltaTime();
}

// Turns an object lookup into a position; a missing function, an empty Ref and a destroyed object
// all give the zero vector.
engine::Vector3 PositionOf(const TutorialActions::ObjectFunc& object) {
    if (!object)
        return engine::Vector3();
    const engine::Ref<engine::SceneObject> sceneObject = object();
    return sceneObject.IsAlive() ? sceneObject->transform().position() : engine::Vector3();
}

} // namespace

void TutorialActions::Reflect(engine::TypeBuilder<TutorialActions>& type) {
    type.Field("_guid", &TutorialActions::_guid);
}

void TutorialActions::SetGUID(std::string value) {
    _guid = std::move(value);
}

void TutorialActions::MoveNext() {
    if (nextAction)
        nextAction();
}

void TutorialActions::ArbitraryInvokeAction() {
    Utils::JustInvoke(arbitraryAction, false);
}

void TutorialActions::SetHighlight(ElementStatus status, const std::vector<engine::Ref<engine::Object>>& objs) {
    for (const engine::Ref<engine::Object>& obj : objs)
        DraggableItemsUtils::SetHightLight(obj, status);
}

void TutorialActions::OnValidate() {
    // Both accessors are virtual, so a step that stores its identifier elsewhere is still filled
    // through its own pair.
    if (GUID().empty())
        SetGUID(engine::Guid::NewGuid().ToString("D"));
}

// The position is set before the progress grows, so the first frame shows A. At speed 2 and frames
// of 0.125 s the hand is shown at 0, 0.25, 0.5, 0.75 and 1, and the next resume ends the routine.
// With frames of 0.2 s it is shown at 0, 0.4 and 0.8 and ends there, short of B. A speed of 0
// leaves the end to the condition or to the loss of the hand.
engine::Routine TutorialActions::MoveFromAToB(engine::Ref<engine::SceneObject> handObject, PositionFunc a,
                                              PositionFunc b, float lerpSpeed, Condition additionalAction) {
    if (!handObject.IsAlive())
        co_return;
    handObject->SetActive(true);
    float t = 0.0f;
    while (true) {
        if (handObject.IsAlive()) {
            const engine::Vector3 from = a ? a() : engine::Vector3();
            const engine::Vector3 to = b ? b() : engine::Vector3();
            handObject->transform().SetPosition(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
        }
        t += lerpSpeed * RealDeltaTime();
        // Checked before the first suspension too, so a condition that is false from the start
        // ends the routine at once with the hand at A.
        if (!Holds(additionalAction))
            co_return;
        co_await engine::NextFrame{};
        // Tested after the wait, so that the last position stays on screen for a frame.
        if (t > 1.0f || !handObject.IsAlive())
            co_return;
    }
}

engine::Routine TutorialActions::MoveFromAToB(engine::Ref<engine::SceneObject> handObject, ObjectFunc a, ObjectFunc b,
                                              float lerpSpeed, Condition additionalAction) {
    PositionFunc from = [a = std::move(a)] { return PositionOf(a); };
    PositionFunc to = [b = std::move(b)] { return PositionOf(b); };
    // The arguments are now PositionFuncs, so this picks the position overload and does not call
    // itself.
    co_await MoveFromAToB(std::move(handObject), std::move(from), std::move(to), lerpSpeed,
                          std::move(additionalAction));
}

engine::Routine TutorialActions::ClickAt(engine::Ref<engine::SceneObject> handObject, PositionFunc position,
                                         engine::Vector2 minMaxScale, float time, bool repeat,
                                         Condition additionalAction) {
    if (!handObject.IsAlive())
        co_return;
    handObject->SetActive(true);
    // Progress runs from 0 to 2 in one pulse, 0 to 1 growing and 1 to 2 shrinking, so each half
    // takes half the time.
    const float half = time * 0.5f;
    const float speed = half > 0.0f ? 1.0f / half : 1.0f;
    float p = 0.0f;
    while (handObject.IsAlive()) {
        handObject->transform().SetPosition(position ? position() : engine::Vector3());
        p += speed * RealDeltaTime();
        // Wraps the progress into one pulse and folds it into a triangle. For a time of 0.5 and
        // frames of 0.125 s the progress is 0.5, 1, 1.5 and 2, the weight 0.5, 1, 0.5 and 0, and a
        // range of 1 to 1.2 gives scales of 1.1, 1.2, 1.1 and 1. A long frame that reaches 2.5
        // counts as 0.5.
        const float cycle = std::clamp(p - 2.0f * std::floor(p / 2.0f), 0.0f, 2.0f);
        const float w = 1.0f - std::fabs(cycle - 1.0f);
        const float scale = minMaxScale.x + (minMaxScale.y - minMaxScale.x) * w;
        handObject->transform().SetLocalScale(engine::Vector3(scale, scale, scale));
        if (!Holds(additionalAction))
            break;
        co_await engine::NextFrame{};
        if (!handObject.IsAlive())
            co_return;
        if (p < 2.0f)
            continue;
        if (!repeat)
            break;
        // Drops any overshoot, so each repeat starts from the smallest scale.
        p = 0.0f;
    }
    // The scale goes back to one, not to what it was before the pulse.
    if (handObject.IsAlive())
        handObject->transform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

void Tutorial_Gameplay::Reflect(engine::TypeBuilder<Tutorial_Gameplay>& type) {
    type.Base<TutorialActions>();
}

bool Tutorial_Gameplay::IsGameplayLocked() const {
    return GameManager::IsMainGameplayLocked();
}

} // namespace Velmont::Stockvale
