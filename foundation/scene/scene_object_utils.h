#pragma once
// Helpers over the scene object, components and transform behind any engine object.
//
// - "Live" is Ref::IsAlive: the reference was given an object that has not been freed (an object
//   marked by Destroy stays live until the end of the frame). Every function takes any Ref, pointer
//   or reference to an engine object (engine::detail::ObjectArg) and answers none, false, an empty
//   text or the value unchanged for one that is not live, as stated per function.
// - "None" is an unset Ref for objects, std::nullopt for texts and arrays (kept apart from an empty
//   text or an empty array).
// - IsLayerMask takes the mask's 32-bit value; the engine has no layer-mask type.
// - ReturnNonNull takes any number of further references (the original's fixed forms of one to three
//   are this one variadic template) or a sequence of them; a missing sequence (null pointer) gives
//   item.

#include "engine/scene/object.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

namespace Kestrov::EngineExtension::SceneObjectUtils {

using ObjectArg = engine::detail::ObjectArg;

// obj itself when it is a live scene object, the scene object that owns it when it is a live
// component; none otherwise (not live, or an asset).
engine::Ref<engine::SceneObject> GetSceneObjectFrom(ObjectArg obj);

// Sets the active flag of GetSceneObjectFrom(obj); false, changing nothing, when there is none.
bool SetSceneObjectActive(ObjectArg obj, bool active);

// The first component that is a T (a component class or an interface a component implements) on
// obj's scene object; none when obj is not live or has no scene object.
template <class T>
engine::Ref<T> GetComponentOrInterfaceFrom(ObjectArg obj) {
    const engine::Ref<engine::SceneObject> sceneObject = GetSceneObjectFrom(obj);
    if (!sceneObject)
        return {};
    return sceneObject->GetComponent<T>();
}

// obj itself when it is (or, destroyed, was) a T, without a liveness test; otherwise as
// GetComponentOrInterfaceFrom.
template <class T>
engine::Ref<T> GetComponentFrom(ObjectArg obj) {
    if (engine::detail::ControlBlock* block = obj.Block(); block != nullptr && block->IsA<T>())
        return engine::Ref<T>::FromBlock(block);
    return GetComponentOrInterfaceFrom<T>(obj);
}

// Every component that is a T, in component order; none when obj is not live or has no scene object.
template <class T>
std::optional<std::vector<engine::Ref<T>>> GetComponentsOrInterfacesFrom(ObjectArg obj) {
    const engine::Ref<engine::SceneObject> sceneObject = GetSceneObjectFrom(obj);
    if (!sceneObject)
        return std::nullopt;
    return sceneObject->GetComponents<T>();
}

// The transform of obj's scene object when it is a RectTransform; none otherwise.
engine::Ref<engine::RectTransform> GetRectTransform(ObjectArg obj);

// (mask AND (1 << (layer mod 32))) > 0 as a signed 32-bit value: bit 31 is never reported.
bool IsLayerMask(std::int32_t mask, int layer);

// The names from the root (or from below it) down to the transform, joined by separator; the empty
// text for a transform that is not live.
std::string GetTransformNamePath(const engine::Ref<engine::Transform>& transform, char separator = ':',
                                 bool includeRoot = true);
// As above for the object's transform; none for an object that is not live.
std::optional<std::string> GetTransformNamePath(const engine::Ref<engine::SceneObject>& sceneObject,
                                                char separator = ':', bool includeRoot = true);
// The path without the root.
std::string GetTransformLocalNamePath(const engine::Ref<engine::Transform>& transform);
// Unlike the transform form, the path with the root (the same as GetTransformNamePath(sceneObject)).
std::optional<std::string> GetTransformLocalNamePath(const engine::Ref<engine::SceneObject>& sceneObject);

namespace detail {

template <class U, class T>
concept RefTo = std::convertible_to<const U&, engine::Ref<T>>;

template <class R, class T>
concept RangeOfRefsTo =
    std::ranges::input_range<const R&> && std::convertible_to<std::ranges::range_reference_t<const R&>, engine::Ref<T>>;

} // namespace detail

// The last live one of items, in their order; else item, which is never tested.
template <class T, detail::RefTo<T> First, detail::RefTo<T>... Rest>
engine::Ref<T> ReturnNonNull(const engine::Ref<T>& item, const First& first, const Rest&... rest) {
    engine::Ref<T> choice = item;
    const auto take = [&choice](const engine::Ref<T>& candidate) {
        if (candidate.IsAlive())
            choice = candidate;
    };
    take(first);
    (take(rest), ...);
    return choice;
}

template <class T, detail::RangeOfRefsTo<T> R>
engine::Ref<T> ReturnNonNull(const engine::Ref<T>& item, const R* items) {
    engine::Ref<T> choice = item;
    if (items == nullptr)
        return choice;
    for (auto&& candidate : *items) {
        const engine::Ref<T> ref = candidate;
        if (ref.IsAlive())
            choice = ref;
    }
    return choice;
}

template <class T, detail::RangeOfRefsTo<T> R>
engine::Ref<T> ReturnNonNull(const engine::Ref<T>& item, const R& items) {
    return ReturnNonNull(item, &items);
}

} // namespace Kestrov::EngineExtension::SceneObjectUtils
