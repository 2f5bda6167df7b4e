#pragma once
// Utils: the game's small static operations (number and duration texts, rounding, a clamped gaussian
// random value, safe invocation of callbacks, random positions, destroying children, setting texts and
// animator state tests).
//
// Choices:
// - ExToLower lower-cases with the invariant mapping of ASCII letters only (other bytes are kept).
//   Goods names are ASCII catalogue keys, and goods equality and the catalogue look-ups must agree
//   on every device; a culture-dependent mapping would make "ITEM" and "item" differ under a
//   Turkish culture.
// - NumberToStringFilter takes the culture as a pointer; null means the device culture.
// - JustInvoke logs a caught failure at error level with its message (what()); a failure that is
//   not an std::exception is logged as "Unknown exception". logError defaults to true.
// - Engine objects are passed as Refs (a pointer or reference converts); "missing" means unset or
//   destroyed. GetRandomPosBasedOnTransform needs a live transform (MissingReferenceError otherwise).
// - GetPhysicsSceneObjectFrom takes the collision by reference (a contact always exists) and the
//   collider as a Ref (unset or destroyed is missing).

#include "engine/base/culture.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/base/time_span.h"
#include "engine/base/value.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

#include <concepts>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class Collider2D;
class Collision2D;
class RichText;
class SceneObject;
class Text;
class Transform;
struct AnimatorStateInfo;
} // namespace engine

namespace Velmont {

class Utils {
public:
    Utils() = delete;

    // --- Texts ---

    // "1.5k", "2M", "3.1B", "999.99" in the given culture (null: the device culture).
    static std::string NumberToStringFilter(double number, const engine::Culture* culture = nullptr);
    static std::string NumberToStringFilter(float number, const engine::Culture* culture = nullptr);
    static std::string NumberToStringFilter(std::int32_t number, const engine::Culture* culture = nullptr);

    // Compact duration: "1d5m", "1m30s", "0s".
    static std::string ExToString(engine::TimeSpan span);
    // The span of the date's full tick count, formatted the same way.
    static std::string ExToString(engine::DateTime date);

    // The empty text for a missing or empty text, else the text lower-cased (see Choices).
    static std::string ExToLower(std::string_view text);
    static std::string ExToLower(const std::string* text);
    static constexpr char AsciiToLower(char c) noexcept {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    // --- Numbers ---

    // Decimals = max(0, digitAfter); with none (or a zero number) the floor; else rounded to nearest,
    // exact halves to even.
    static double RoundFraction(double number, int digitAfter);
    static float RoundFraction(float number, int digitAfter);

    // Normally distributed on the engine generator (polar method), three standard deviations per
    // half-range, clamped to [minValue, maxValue]; 32-bit float arithmetic.
    static float RandomGaussian(float minValue, float maxValue);

    template <class T>
    static T AssignValue(const T& target, const std::optional<T>& value) {
        return value.has_value() ? *value : target;
    }

    // --- Scene objects, texts and animators ---

    // World position plus half of a uniform draw in [-scale, scale] on x and on y (drawn in that
    // order from the engine generator), and z raised by the world scale's z.
    static engine::Vector3 GetRandomPosBasedOnTransform(const engine::Ref<engine::Transform>& t);
    // Detaches every child at once (the parent shows none from now on), then destroys each one that
    // was alive at the end of the frame. Nothing for a missing object.
    static void DestroyChildren(const engine::Ref<engine::Transform>& transform);
    static void DestroyChildren(const engine::Ref<engine::SceneObject>& sceneObject);

    // The colliding body's scene object when the collision has a live one, else the scene object the
    // collision reports.
    static engine::Ref<engine::SceneObject> GetPhysicsSceneObjectFrom(const engine::Collision2D& collision);
    // Unset for a missing collider; else its attached body's scene object, or its own.
    static engine::Ref<engine::SceneObject> GetPhysicsSceneObjectFrom(const engine::Ref<engine::Collider2D>& collider);

    // The value's text (none gives the empty text) on a live text component.
    static void ExSetText(const engine::Ref<engine::Text>& text, const engine::Value& value);
    static void SetText(const engine::Ref<engine::RichText>& richText, const engine::Value& value);

    // A live animator whose current state on `layer` has one of the non-empty names.
    static bool IsPlayingAnimation(const engine::Ref<engine::Animator>& animator, const std::vector<std::string>* names,
                                   int layer);
    // False for a missing list.
    static bool IsPlayingAnyAnimation(const engine::AnimatorStateInfo& state, const std::vector<std::string>* names);

    // --- Callbacks ---
    // The callback runs when it is set; anything it throws is caught and, with logError, logged.

    template <class F>
    requires std::invocable<F&>
    static void JustInvoke(F&& action, bool logError = true) {
        if (!IsSet(action))
            return;
        try {
            action();
        } catch (...) {
            LogCaught(std::current_exception(), logError);
        }
    }

    template <class F, class A>
    requires std::invocable<F&, A&>
    static void JustInvoke(F&& action, A&& args, bool logError) {
        if (!IsSet(action))
            return;
        try {
            action(args);
        } catch (...) {
            LogCaught(std::current_exception(), logError);
        }
    }

    template <class F, class A, class B>
    requires std::invocable<F&, A&, B&>
    static void JustInvoke(F&& action, A&& args, B&& args2, bool logError) {
        if (!IsSet(action))
            return;
        try {
            action(args, args2);
        } catch (...) {
            LogCaught(std::current_exception(), logError);
        }
    }

    // The function's result, or defaultValue when the function is missing or fails.
    template <class F, class R>
    requires std::invocable<F&> &&
        (!std::is_void_v<std::invoke_result_t<F&>>)&&(!std::invocable<F&, R&>)&&std::convertible_to<
            std::invoke_result_t<F&>, std::decay_t<R>> static std::decay_t<R> JustInvoke(F&& func, R&& defaultValue,
                                                                                         bool logError) {
        if (!IsSet(func))
            return std::forward<R>(defaultValue);
        try {
            return func();
        } catch (...) {
            LogCaught(std::current_exception(), logError);
        }
        return std::forward<R>(defaultValue);
    }

private:
    template <class F>
    static bool IsSet(const F& callable) {
        if constexpr (std::is_pointer_v<std::decay_t<F>> || std::is_member_pointer_v<std::decay_t<F>>)
            return callable != nullptr;
        else if constexpr (requires { static_cast<bool>(callable); })
            return static_cast<bool>(callable);
        else
            return true;
    }

    static void LogCaught(std::exception_ptr failure, bool logError);
};

} // namespace Velmont
