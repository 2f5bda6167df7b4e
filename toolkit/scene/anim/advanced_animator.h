#pragma once
// Builds an animation graph for an animator from a list of layers, each fed by an animator
// controller or an animation clip: one layer mixer with an input per layer, an output "Animation
// Output" bound to the animator, and a playable per layer connected to its mixer input.
//
// Choices:
// - Layers are held by shared_ptr (a list entry may be missing); each knows its owner.
// - Weight, mute, solo, additive and mask are stored and the solo layer is tracked, but the mixer's
//   inputs stay at weight 0 and nothing changes per frame: how they reach the mixer is not settled yet.

#include "engine/anim/animator.h"
#include "engine/anim/playables.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kestrov::Utilities::Animation {

class AdvancedAnimator;

class LayerProperties : public std::enable_shared_from_this<LayerProperties> {
public:
    static void Reflect(engine::TypeBuilder<LayerProperties>& type);

    const std::string& name() const noexcept { return _name; }
    void SetName(std::string value) { _name = std::move(value); }
    const engine::Ref<engine::Object>& targetPlayable() const noexcept { return _targetPlayable; }
    void SetTargetPlayable(const engine::Ref<engine::Object>& value) { _targetPlayable = value; }
    // Kept in [0, 1]; reading writes the clamped value back.
    float weight();
    void SetWeight(float value);
    bool mute() const noexcept { return _mute; }
    void SetMute(bool value) noexcept { _mute = value; }
    bool addictive() const noexcept { return _addictive; }
    void SetAddictive(bool value) noexcept { _addictive = value; }
    const engine::Ref<engine::AvatarMask>& avatarMask() const noexcept { return _avatarMask; }
    void SetAvatarMask(const engine::Ref<engine::AvatarMask>& value) { _avatarMask = value; }
    bool solo() const;
    void SetSolo(bool value);
    const engine::Ref<AdvancedAnimator>& owner() const noexcept { return _advancedAnim; }
    // Moves the layer from the current owner's list to the new owner's.
    void SetOwner(const engine::Ref<AdvancedAnimator>& value);

private:
    friend class AdvancedAnimator;
    engine::Ref<AdvancedAnimator> _advancedAnim;
    std::string _name;
    engine::Ref<engine::Object> _targetPlayable;
    float _weight = 1.0f;
    bool _mute = false;
    bool _addictive = false;
    engine::Ref<engine::AvatarMask> _avatarMask;
};

class AdvancedAnimator : public engine::Behaviour {
public:
    struct PlayableManager {
        engine::Playable playable;
        std::vector<engine::AnimatorParameterDef> listParam;
    };

    static void Reflect(engine::TypeBuilder<AdvancedAnimator>& type);

    const engine::Ref<engine::Animator>& animatorComponent() const noexcept { return _animator; }
    void SetAnimatorComponent(const engine::Ref<engine::Animator>& animator) { _animator = animator; }
    engine::DirectorUpdateMode updateMode() const noexcept { return _updateMode; }
    void SetUpdateMode(engine::DirectorUpdateMode value);
    std::vector<std::shared_ptr<LayerProperties>>& listLayers() noexcept { return _listLayers; }
    const engine::PlayableGraph& graph() const noexcept { return _graph; }
    const engine::Playable& layerMixer() const noexcept { return _layerMixer; }
    const PlayableManager* LayerPlayable(const LayerProperties& layer) const;
    const std::shared_ptr<LayerProperties>& soloLayer() const noexcept { return _soloLayer; }

    void Rebuild();
    void SetLayerSolo(const std::shared_ptr<LayerProperties>& layer, bool solo);
    void SetLayerSolo(int index, bool solo);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DestroyGraph();
    void SetUpLayer(const std::shared_ptr<LayerProperties>& layer, int index);

    engine::Ref<engine::Animator> _animator;
    engine::DirectorUpdateMode _updateMode = engine::DirectorUpdateMode::GameTime;
    std::vector<std::shared_ptr<LayerProperties>> _listLayers;
    std::map<const LayerProperties*, PlayableManager> dictLayerPlayable;
    engine::PlayableGraph _graph;
    engine::Playable _layerMixer;
    std::shared_ptr<LayerProperties> _soloLayer;
};

} // namespace Kestrov::Utilities::Animation
