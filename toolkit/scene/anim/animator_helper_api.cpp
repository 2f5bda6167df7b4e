/*
 * Lets event bindings and scripts drive one animator through a single set of calls. A text call is
 * split at its last space, parsed and handed to the typed overload, which forwards to the
 * animator; a name to play is hashed and handed to the hash overload, which loops over the layers.
 * Text that can't be split or parsed changes nothing. Disabling and enabling work as a pair:
 * OnDisable fills listStates with one entry per layer, and OnEnable replays those entries and then
 * empties the list.
 */
#include "toolkit/scene/anim/animator_helper_api.h"

#include "engine/base/culture.h"
#include "engine/base/number_parse.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace Kestrov::Utilities {

namespace {

bool IsSpace(char c) {
    // std::isspace is undefined for negative values other than EOF, so where char is signed, a
    // non-ASCII byte has to pass through unsigned char first.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The name before the last space and the value after it, from a text with trailing white space removed.
std::optional<std::pair<std::string, std::string>> SplitNameValue(const std::string& data) {
    std::string text = data;
    // Trimming comes before the search, because "Speed 2 " would otherwise split at its final
    // space and leave an empty value.
    while (!text.empty() && IsSpace(text.back()))
        text.pop_back();
    // The last space is used so that names may contain spaces: "Move Speed 1.5" gives "Move Speed"
    // and "1.5". Other white space doesn't separate, so a name and value joined by a tab have no
    // split point.
    const std::size_t space = text.rfind(' ');
    // Rejects text without a space, such as "Jump", and text whose only space comes first, such as
    // " 2", which has no name.
    if (space == std::string::npos || space + 1 >= text.size() || space == 0)
        return std::nullopt;
    return std::make_pair(text.substr(0, space), text.substr(space + 1));
}

// Compares a lower-cased copy, so "True" and "FALSE" are accepted. Anything else, such as "1" or
// an empty text, gives nullopt, which keeps a failed parse apart from a parsed false.
std::optional<bool> ParseBool(const std::string& text) {
    std::string lower;
    for (const char c : text)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    return std::nullopt;
}

} // namespace

void AnimatorHelperAPI::ParameterRemap::Reflect(engine::TypeBuilder<ParameterRemap>& type) {
    type.Field("replacedName", &ParameterRemap::replacedName).Field("originalName", &ParameterRemap::originalName);
}

void AnimatorHelperAPI::Reflect(engine::TypeBuilder<AnimatorHelperAPI>& type) {
    using A = AnimatorHelperAPI;
    // The setters and play methods are overloaded, so a cast has to pick the signature to bind.
    // Setters are bound in their one-string form only, while PlayForced and PlayInAllLayers are
    // bound twice under one name, by hash and by string.
    type.Base<engine::Behaviour>()
        .Field("AnimatorComponent", &A::AnimatorComponent)
        .Field("crossFadeDuration", &A::crossFadeDuration)
        .Field("listParameters", &A::listParameters)
        .Field("keepStateAfterDisabled", &A::keepStateAfterDisabled)
        .Attr(engine::Tooltip{"Keeps the animator's state after disabled"})
        .Method("SetFloat", static_cast<void (A::*)(const std::string&)>(&A::SetFloat))
        .Method("SetInt", static_cast<void (A::*)(const std::string&)>(&A::SetInt))
        .Method("SetBool", static_cast<void (A::*)(const std::string&)>(&A::SetBool))
        .Method("PlayForced", static_cast<void (A::*)(std::int32_t)>(&A::PlayForced))
        .Method("PlayForced", static_cast<void (A::*)(const std::string&)>(&A::PlayForced))
        .Method("PlayInAllLayers", static_cast<void (A::*)(std::int32_t)>(&A::PlayInAllLayers))
        .Method("PlayInAllLayers", static_cast<void (A::*)(const std::string&)>(&A::PlayInAllLayers))
        .Method("CrossFade", &A::CrossFade)
        .Method("SetUpdateMode_Normal", &A::SetUpdateMode_Normal)
        .Method("SetUpdateMode_UpdatePhysics", &A::SetUpdateMode_UpdatePhysics)
        .Method("SetUpdateMode_UnscaledTime", &A::SetUpdateMode_UnscaledTime);
}

void AnimatorHelperAPI::SetFloat(float value, const std::string& name) {
    if (AnimatorComponent)
        AnimatorComponent->SetFloat(name, value);
}
void AnimatorHelperAPI::SetFloat(float value, std::int32_t id) {
    if (AnimatorComponent)
        AnimatorComponent->SetFloat(id, value);
}
void AnimatorHelperAPI::SetInt(std::int32_t value, const std::string& name) {
    if (AnimatorComponent)
        AnimatorComponent->SetInteger(name, value);
}
// Both arguments are integers, so swapping them compiles without complaint: here the value comes
// first and the id second, the reverse of the animator's own order.
void AnimatorHelperAPI::SetInt(std::int32_t value, std::int32_t id) {
    if (AnimatorComponent)
        AnimatorComponent->SetInteger(id, value);
}
void AnimatorHelperAPI::SetBool(bool value, const std::string& name) {
    if (AnimatorComponent)
        AnimatorComponent->SetBool(name, value);
}
void AnimatorHelperAPI::SetBool(bool value, std::int32_t id) {
    if (AnimatorComponent)
        AnimatorComponent->SetBool(id, value);
}

// Parsing follows the current culture, so the accepted decimal separator can differ between
// machines. The initial 0 is never sent in place of a value that failed to parse.
void AnimatorHelperAPI::SetFloat(const std::string& data) {
    const auto parts = SplitNameValue(data);
    float value = 0.0f;
    if (AnimatorComponent && parts && engine::TryParseFloat(parts->second, engine::Culture::Current(), value))
        SetFloat(value, parts->first);
}

void AnimatorHelperAPI::SetInt(const std::string& data) {
    const auto parts = SplitNameValue(data);
    std::int32_t value = 0;
    // "Lives 3" ends up as SetInt(3, "Lives"); the string argument selects the name overload
    // rather than the id one.
    if (AnimatorComponent && parts && engine::TryParseInt32(parts->second, engine::Culture::Current(), value))
        SetInt(value, parts->first);
}

void AnimatorHelperAPI::SetBool(const std::string& data) {
    const auto parts = SplitNameValue(data);
    if (!AnimatorComponent || !parts)
        return;
    // The condition tests whether a value was parsed, not the value itself, so "Open false" still
    // reaches SetBool with false.
    if (const std::optional<bool> value = ParseBool(parts->second))
        SetBool(*value, parts->first);
}

void AnimatorHelperAPI::SetLayerWeight(float weight, std::int32_t layer) {
    if (AnimatorComponent)
        AnimatorComponent->SetLayerWeight(layer, weight);
}

void AnimatorHelperAPI::PlayForced(const std::string& name) {
    // StringToHash is static and needs no animator, so the null check is left to the hash
    // overload.
    PlayForced(engine::Animator::StringToHash(name));
}

void AnimatorHelperAPI::PlayForced(std::int32_t nameHash) {
    if (!AnimatorComponent)
        return;
    // The explicit time of 0 starts the state from its beginning in each layer; PlayInAllLayers
    // passes no time and takes Play's default instead.
    for (int layer = 0; layer < AnimatorComponent->layerCount(); ++layer)
        AnimatorComponent->Play(nameHash, layer, 0.0f);
}

void AnimatorHelperAPI::PlayInAllLayers(const std::string& name) {
    PlayInAllLayers(engine::Animator::StringToHash(name));
}

void AnimatorHelperAPI::PlayInAllLayers(std::int32_t nameHash) {
    if (!AnimatorComponent)
        return;
    for (int layer = 0; layer < AnimatorComponent->layerCount(); ++layer)
        AnimatorComponent->Play(nameHash, layer);
}

void AnimatorHelperAPI::CrossFade(const std::string& name) {
    if (!AnimatorComponent)
        return;
    for (int layer = 0; layer < AnimatorComponent->layerCount(); ++layer)
        AnimatorComponent->CrossFade(name, crossFadeDuration, layer, 0.0f, 0.0f);
}

void AnimatorHelperAPI::SetUpdateMode_Normal() {
    if (AnimatorComponent)
        AnimatorComponent->SetUpdateMode(engine::AnimatorUpdateMode::Normal);
}
void AnimatorHelperAPI::SetUpdateMode_UpdatePhysics() {
    if (AnimatorComponent)
        AnimatorComponent->SetUpdateMode(engine::AnimatorUpdateMode::AnimatePhysics);
}
void AnimatorHelperAPI::SetUpdateMode_UnscaledTime() {
    if (AnimatorComponent)
        AnimatorComponent->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
}

void AnimatorHelperAPI::OnDisable() {
    if (!keepStateAfterDisabled || !AnimatorComponent)
        return;
    // Clearing first keeps entry i matched to layer i, which OnEnable relies on when it replays
    // the list.
    listStates.clear();
    for (int layer = 0; layer < AnimatorComponent->layerCount(); ++layer)
        listStates.push_back(AnimatorComponent->GetCurrentAnimatorStateInfo(layer));
}

void AnimatorHelperAPI::OnEnable() {
    if (keepStateAfterDisabled && AnimatorComponent) {
        // Bounded by both counts, since the animator may have a different number of layers by now:
        // with 3 saved states and 2 layers, layers 0 and 1 are replayed and the third entry is
        // dropped. Passing normalizedTime resumes a state where it was instead of restarting it.
        for (std::size_t i = 0; i < listStates.size() && static_cast<int>(i) < AnimatorComponent->layerCount(); ++i)
            AnimatorComponent->Play(listStates[i].fullPathHash, static_cast<int>(i), listStates[i].normalizedTime);
    }
    // Runs even when nothing was replayed, so saved states serve one enable at most.
    listStates.clear();
}

void AnimatorHelperAPI::OnValidate() {
    // Looks for an animator on the same object only when none is set, so one chosen from another
    // object is kept.
    if (!AnimatorComponent)
        AnimatorComponent = GetComponent<engine::Animator>();
    crossFadeDuration = std::max(crossFadeDuration, 0.0f);
}

} // namespace Kestrov::Utilities
