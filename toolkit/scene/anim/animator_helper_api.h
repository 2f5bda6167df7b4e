#pragma once
// Bindable operations on one animator: parameters by name, by id or by a text holding a name, a space
// and a value; a layer's weight; playing or cross-fading a state in every layer; the update mode; and
// keeping each layer's state across a disable. Every operation does nothing without a live animator.

#include "engine/anim/animator.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "toolkit/scene/events/animator_name_hash_pair.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrov::Utilities {

class AnimatorHelperAPI : public engine::Behaviour {
public:
    struct ParameterRemap {
        AnimatorNameHashPair replacedName;
        AnimatorNameHashPair originalName;
        static void Reflect(engine::TypeBuilder<ParameterRemap>& type);
    };

    static void Reflect(engine::TypeBuilder<AnimatorHelperAPI>& type);

    void SetFloat(float value, const std::string& name);
    void SetFloat(float value, std::int32_t id);
    void SetInt(std::int32_t value, const std::string& name);
    void SetInt(std::int32_t value, std::int32_t id);
    void SetBool(bool value, const std::string& name);
    void SetBool(bool value, std::int32_t id);
    void SetFloat(const std::string& data);
    void SetInt(const std::string& data);
    void SetBool(const std::string& data);
    void SetLayerWeight(float weight, std::int32_t layer);
    void PlayForced(const std::string& name);
    void PlayForced(std::int32_t nameHash);
    void PlayInAllLayers(const std::string& name);
    void PlayInAllLayers(std::int32_t nameHash);
    void CrossFade(const std::string& name);
    void SetUpdateMode_Normal();
    void SetUpdateMode_UpdatePhysics();
    void SetUpdateMode_UnscaledTime();

    float CrossFadeDuration() const noexcept { return crossFadeDuration; }
    void SetCrossFadeDuration(float value) noexcept { crossFadeDuration = value < 0.0f ? 0.0f : value; }
    const std::vector<engine::AnimatorStateInfo>& SavedStates() const noexcept { return listStates; }

    engine::Ref<engine::Animator> AnimatorComponent;
    std::vector<ParameterRemap> listParameters;
    bool keepStateAfterDisabled = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    float crossFadeDuration = 0.5f;
    std::vector<engine::AnimatorStateInfo> listStates;
};

} // namespace Kestrov::Utilities
