/*
 * Turns a list of layers into a playable graph that lives while the component is enabled. OnEnable
 * calls Rebuild, which drops the old graph, makes the mixer and output and lets SetUpLayer connect
 * a playable per usable layer; OnDisable drops it all again. Changes to the list or to a layer's
 * target reach the graph only at the next Rebuild, while the update mode is also passed to a live
 * graph. A layer and its animator refer to each other, through the layer list on one side and the
 * owner on the other.
 */
#include "toolkit/scene/anim/advanced_animator.h"

#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

#include <algorithm>

namespace Kestrov::Utilities::Animation {

// The range attribute belongs to the field named just before it. The owner is not among the bound
// fields; SetUpLayer sets it again.
void LayerProperties::Reflect(engine::TypeBuilder<LayerProperties>& type) {
    type.Field("_name", &LayerProperties::_name)
        .Field("_targetPlayable", &LayerProperties::_targetPlayable)
        .Field("_weight", &LayerProperties::_weight)
        .Attr(engine::Range{0, 1})
        .Field("_mute", &LayerProperties::_mute)
        .Field("_addictive", &LayerProperties::_addictive)
        .Field("_avatarMask", &LayerProperties::_avatarMask);
}

// Reflect binds the raw field, so a value can arrive without SetWeight; clamping on read turns a
// stored -2 into 0.
float LayerProperties::weight() {
    _weight = std::clamp(_weight, 0.0f, 1.0f);
    return _weight;
}

void LayerProperties::SetWeight(float value) {
    _weight = std::clamp(value, 0.0f, 1.0f);
}

bool LayerProperties::solo() const {
    return _advancedAnim && _advancedAnim->soloLayer().get() == this;
}

void LayerProperties::SetSolo(bool value) {
    if (_advancedAnim)
        _advancedAnim->SetLayerSolo(shared_from_this(), value);
}

void LayerProperties::SetOwner(const engine::Ref<AdvancedAnimator>& value) {
    if (value == _advancedAnim)
        return;
    // Taken before the erase, because the list entry may be the last other reference and the layer
    // would be destroyed in the middle of this method.
    const std::shared_ptr<LayerProperties> self = shared_from_this();
    if (_advancedAnim)
        std::erase(_advancedAnim->listLayers(), self);
    _advancedAnim = value;
    if (_advancedAnim)
        _advancedAnim->listLayers().push_back(self);
}

void AdvancedAnimator::Reflect(engine::TypeBuilder<AdvancedAnimator>& type) {
    type.Base<engine::Behaviour>()
        .Field("_animator", &AdvancedAnimator::_animator)
        .Field("_updateMode", &AdvancedAnimator::_updateMode)
        .Field("listLayers", &AdvancedAnimator::_listLayers)
        .Method("Rebuild", &AdvancedAnimator::Rebuild);
}

void AdvancedAnimator::SetUpdateMode(engine::DirectorUpdateMode value) {
    _updateMode = value;
    if (_graph.IsValid() && _graph.GetTimeUpdateMode() != value)
        _graph.SetTimeUpdateMode(value);
}

// The pointer leads into the map, so it must not be kept across a Rebuild or a disable. Null means
// the layer has no playable in the current graph.
const AdvancedAnimator::PlayableManager* AdvancedAnimator::LayerPlayable(const LayerProperties& layer) const {
    const auto found = dictLayerPlayable.find(&layer);
    return found == dictLayerPlayable.end() ? nullptr : &found->second;
}

void AdvancedAnimator::DestroyGraph() {
    _graph.Destroy();
    // The mixer and the map hold handles into the destroyed graph, so they are reset with it;
    // leftover map keys would also make SetUpLayer skip those layers on the next build.
    _layerMixer = engine::Playable();
    dictLayerPlayable.clear();
}

void AdvancedAnimator::Rebuild() {
    DestroyGraph();
    _graph = engine::PlayableGraph::Create();
    _layerMixer = _graph.CreateLayerMixer(static_cast<int>(_listLayers.size()));
    _graph.CreateAnimationOutput("Animation Output", _animator, _layerMixer);
    for (std::size_t i = 0; i < _listLayers.size(); ++i)
        SetUpLayer(_listLayers[i], static_cast<int>(i));
    _graph.SetTimeUpdateMode(_updateMode);
    _graph.Play();
}

void AdvancedAnimator::SetUpLayer(const std::shared_ptr<LayerProperties>& layer, int index) {
    // A missing entry leaves its mixer input empty, so input numbers keep matching list positions.
    // A layer listed twice is connected at its first position only.
    if (!layer || dictLayerPlayable.contains(layer.get()) || !_graph.IsValid() || !_layerMixer.IsValid())
        return;
    // Assigned directly because the layer is already listed: SetOwner could append it again and
    // reallocate the list that Rebuild is walking and that this reference points into.
    layer->_advancedAnim = engine::Ref<AdvancedAnimator>(this);
    PlayableManager manager;
    if (const auto controller = layer->_targetPlayable.As<engine::RuntimeAnimatorController>()) {
        manager.playable = _graph.CreateControllerPlayable(controller);
        manager.listParam = controller->parameters();
    } else if (const auto clip = layer->_targetPlayable.As<engine::AnimationClip>()) {
        manager.playable = _graph.CreateClipPlayable(clip);
    } else {
        return;
    }
    if (_layerMixer.GetInputCount() < index + 1)
        _layerMixer.SetInputCount(index + 1);
    _graph.Connect(manager.playable, _layerMixer, index, 0.0f);
    dictLayerPlayable[layer.get()] = std::move(manager);
}

void AdvancedAnimator::SetLayerSolo(const std::shared_ptr<LayerProperties>& layer, bool solo) {
    if (!layer)
        return;
    // Setting a solo layer replaces the previous one; clearing works only for the layer that holds
    // it, so switching off another layer changes nothing.
    if (solo) {
        _soloLayer = layer;
    } else if (_soloLayer == layer) {
        _soloLayer.reset();
    }
}

void AdvancedAnimator::SetLayerSolo(int index, bool solo) {
    if (index >= 0 && static_cast<std::size_t>(index) < _listLayers.size())
        SetLayerSolo(_listLayers[static_cast<std::size_t>(index)], solo);
}

void AdvancedAnimator::OnEnable() {
    Rebuild();
}

void AdvancedAnimator::OnDisable() {
    DestroyGraph();
}

} // namespace Kestrov::Utilities::Animation
