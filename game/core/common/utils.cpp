/*
 * Turns numbers and durations into short texts, rounds values, draws random values and positions,
 * and works on scene objects, text components and animators. The functions keep no state of their
 * own, but the random ones advance the shared engine generator, so the number and order of their
 * draws affect whatever draws next. Apart from GetRandomPosBasedOnTransform, functions given a Ref
 * test it with TryGet() first and do nothing, or return an empty or false result, when the object
 * is missing.
 */
#include "game/core/common/utils.h"

#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/base/number_format.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"

#include <cmath>

namespace Velmont {

// The unit is chosen from the magnitude, so negatives scale too: -2500000 passes the 1e6 test,
// becomes -2.5 and gets "M". The choice comes before formatting, so 999999 stays in thousands as
// 999.999. The largest limit is tested first because a smaller one would also accept larger
// numbers.
std::string Utils::NumberToStringFilter(double number, const engine::Culture* culture) {
    const engine::Culture& use = culture != nullptr ? *culture : engine::Culture::Current();
    const double magnitude = std::abs(number);
    if (magnitude >= 1e9)
        return engine::FormatNumber(number / 1e9, "0.#", use) + "B";
    if (magnitude >= 1e6)
        return engine::FormatNumber(number / 1e6, "0.#", use) + "M";
    if (magnitude >= 1e3)
        return engine::FormatNumber(number / 1e3, "0.#", use) + "k";
    return engine::FormatNumber(number, "0.##", use);
}

std::string Utils::NumberToStringFilter(float number, const engine::Culture* culture) {
    return NumberToStringFilter(static_cast<double>(number), culture);
}

// A double holds each 32-bit integer exactly, and taking the magnitude there avoids the overflow
// of negating the smallest one.
std::string Utils::NumberToStringFilter(std::int32_t number, const engine::Culture* culture) {
    return NumberToStringFilter(static_cast<double>(number), culture);
}

std::string Utils::ExToString(engine::TimeSpan span) {
    std::string text;
    if (span.Days() > 0)
        text += engine::Format("{0}d", span.Days());
    if (span.Hours() > 0)
        text += engine::Format("{0}h", span.Hours());
    if (span.Minutes() > 0)
        text += engine::Format("{0}m", span.Minutes());
    // A span under a minute always shows its seconds, so zero reads "0s" and negatives keep their sign.
    if (span.Seconds() > 0 || span < engine::TimeSpan(0, 0, 60))
        text += engine::Format("{0}s", span.Seconds());
    return text;
}

std::string Utils::ExToString(engine::DateTime date) {
    return ExToString(engine::TimeSpan(date.Ticks()));
}

std::string Utils::ExToLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = AsciiToLower(c);
    return lowered;
}

std::string Utils::ExToLower(const std::string* text) {
    return text != nullptr ? ExToLower(std::string_view(*text)) : std::string();
}

// With digitAfter 1, 2.25 scales to 22.5, rounds to the even 22 and returns 2.2, while 2.75 gives
// 28 and then 2.8. Without decimals the result is the floor, so 2.9 gives 2 and -1.5 gives -2.
double Utils::RoundFraction(double number, int digitAfter) {
    const int decimals = digitAfter > 0 ? digitAfter : 0;
    if (decimals == 0 || number == 0.0)
        return std::floor(number);
    const double scale = std::pow(10.0, decimals);
    const double scaled = number * scale;
    // Beyond double's range of exact scaling the number has no digits left to round.
    if (!std::isfinite(scale) || !std::isfinite(scaled))
        return number;
    return engine::RoundHalfEven(scaled) / scale;
}

float Utils::RoundFraction(float number, int digitAfter) {
    return static_cast<float>(RoundFraction(static_cast<double>(number), digitAfter));
}

float Utils::RandomGaussian(float minValue, float maxValue) {
    float u = 0.0f;
    float s = 0.0f;
    // Draws points in the square from -1 to 1 until one falls inside the unit circle. A zero s is
    // drawn again because log(s) / s has no usable value there. Each round takes two values from
    // the generator, so how far it advances varies from call to call.
    do {
        u = 2.0f * engine::Random::Value() - 1.0f;
        const float v = 2.0f * engine::Random::Value() - 1.0f;
        s = u * u + v * v;
    } while (s >= 1.0f || s == 0.0f);
    // For bounds 0 and 6 the mean is 3 and the standard deviation is (6 - 3) / 3 = 1. s lies below
    // 1, so its logarithm is negative and the square root is real.
    const float mean = (minValue + maxValue) / 2.0f;
    const float result = mean + (maxValue - mean) / 3.0f * u * std::sqrt(-2.0f * std::log(s) / s);
    // Clamp as the engine does: the lower bound is tested first.
    if (result < minValue)
        return minValue;
    if (result > maxValue)
        return maxValue;
    return result;
}

engine::Vector3 Utils::GetRandomPosBasedOnTransform(const engine::Ref<engine::Transform>& t) {
    const engine::Vector3 scale = t->lossyScale();
    const engine::Vector3 position = t->position();
    // Separate statements fix the draw order as x then y; written as constructor arguments, the
    // order would be unspecified.
    const float r1 = engine::Random::Range(-scale.x, scale.x);
    const float r2 = engine::Random::Range(-scale.y, scale.y);
    return engine::Vector3(position.x + r1 / 2.0f, position.y + r2 / 2.0f, position.z + scale.z);
}

void Utils::DestroyChildren(const engine::Ref<engine::Transform>& transform) {
    engine::Transform* parent = transform.TryGet();
    if (parent == nullptr)
        return;
    // The children are collected first because DetachChildren() empties the parent. Detaching is
    // needed because Destroy() waits for the end of the frame, and until then the parent would
    // still count them.
    std::vector<engine::Ref<engine::SceneObject>> children;
    for (int i = 0; i < parent->childCount(); ++i)
        children.emplace_back(&parent->GetChild(i).sceneObject());
    parent->DetachChildren();
    for (const engine::Ref<engine::SceneObject>& child : children)
        engine::Object::Destroy(child);
}

void Utils::DestroyChildren(const engine::Ref<engine::SceneObject>& sceneObject) {
    if (engine::SceneObject* object = sceneObject.TryGet())
        DestroyChildren(engine::Ref<engine::Transform>(&object->transform()));
}

engine::Ref<engine::SceneObject> Utils::GetPhysicsSceneObjectFrom(const engine::Collision2D& collision) {
    if (const engine::Rigidbody2D* body = collision.rigidbody().TryGet())
        return engine::Ref<engine::SceneObject>(&body->sceneObject());
    return collision.sceneObject();
}

engine::Ref<engine::SceneObject> Utils::GetPhysicsSceneObjectFrom(const engine::Ref<engine::Collider2D>& collider) {
    const engine::Collider2D* c = collider.TryGet();
    if (c == nullptr)
        return {};
    if (const engine::Rigidbody2D* body = c->attachedRigidbody().TryGet())
        return engine::Ref<engine::SceneObject>(&body->sceneObject());
    return engine::Ref<engine::SceneObject>(&c->sceneObject());
}

void Utils::ExSetText(const engine::Ref<engine::Text>& text, const engine::Value& value) {
    if (engine::Text* component = text.TryGet())
        component->SetText(value.ToString());
}

void Utils::SetText(const engine::Ref<engine::RichText>& richText, const engine::Value& value) {
    if (engine::RichText* component = richText.TryGet())
        component->SetText(value.ToString());
}

bool Utils::IsPlayingAnimation(const engine::Ref<engine::Animator>& animator, const std::vector<std::string>* names,
                               int layer) {
    const engine::Animator* component = animator.TryGet();
    if (component == nullptr)
        return false;
    return IsPlayingAnyAnimation(component->GetCurrentAnimatorStateInfo(layer), names);
}

bool Utils::IsPlayingAnyAnimation(const engine::AnimatorStateInfo& state, const std::vector<std::string>* names) {
    if (names == nullptr)
        return false;
    // An empty name is skipped since it would match a state that has no name.
    for (const std::string& name : *names) {
        if (!name.empty() && state.IsName(name))
            return true;
    }
    return false;
}

void Utils::LogCaught(std::exception_ptr failure, bool logError) {
    if (!logError)
        return;
    // Throwing the held exception again lets the handlers below tell its type. failure must not be
    // null; JustInvoke meets this by passing std::current_exception() from inside a catch block.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    } catch (...) {
        engine::Log::Error("Unknown exception");
    }
}

} // namespace Velmont
