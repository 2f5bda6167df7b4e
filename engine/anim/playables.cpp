/*
 * Keeps a whole graph in one shared record, which the PlayableGraph and its Playable handles all
 * point to. The Create functions append a node and return a handle with its index; Connect then
 * stores the source's index in a slot of the destination. Nodes are not removed one by one, so an
 * index keeps its meaning until Destroy empties the record and marks it dead for every remaining
 * handle. Calls on a dead or empty handle do nothing or return a neutral value.
 */
#include "engine/anim/playables.h"

#include "engine/anim/animator.h"
#include "engine/base/error.h"

#include <utility>

namespace engine {

namespace detail {

// Copies of a PlayableGraph share this record, so a change made through one copy shows in the
// others.
struct PlayableGraphData {
    struct Node {
        PlayableKind kind = PlayableKind::None;
        Ref<Object> asset;
        std::vector<int> inputs; // node index, -1 for an empty slot
        // Runs parallel to inputs: both must have the same length, since one range check on the
        // input count guards access to either.
        std::vector<float> weights;
        std::unique_ptr<PlayableBehaviour> behaviour; // script playables
        bool playing = false;                         // script playables
    };
    std::string name;
    PlayableGraph::Resolver resolver;
    // Handles can keep the record in memory after Destroy; this flag tells them that the graph is
    // gone.
    bool alive = true;
    // The graph's own flag, set by PlayableGraph::Play. Evaluate goes by the flag of each script
    // node instead.
    bool playing = false;
    DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
    std::vector<Node> nodes;
    std::vector<AnimationPlayableOutput> outputs;
};

} // namespace detail

AnimationClip::AnimationClip(std::string name, float length) : Object(std::move(name)), _length(length) {}
AnimationClip::~AnimationClip() = default;

RuntimeAnimatorController::RuntimeAnimatorController(std::string name, AnimatorGraph graph)
    : Object(std::move(name)), _graph(std::move(graph)) {}
RuntimeAnimatorController::~RuntimeAnimatorController() = default;

AvatarMask::AvatarMask(std::string name) : Object(std::move(name)) {}
AvatarMask::~AvatarMask() = default;

bool Playable::IsValid() const {
    return _graph != nullptr && _graph->alive && _index >= 0 && static_cast<std::size_t>(_index) < _graph->nodes.size();
}

// An invalid handle gives None, so Play, Pause and IsPlaying need to test just for Script before
// they index the nodes.
PlayableKind Playable::kind() const {
    return IsValid() ? _graph->nodes[static_cast<std::size_t>(_index)].kind : PlayableKind::None;
}

// An invalid handle has 0 inputs, so the range checks of the slot methods below reject it without
// a separate validity test.
int Playable::GetInputCount() const {
    return IsValid() ? static_cast<int>(_graph->nodes[static_cast<std::size_t>(_index)].inputs.size()) : 0;
}

// Growing keeps the existing slots and adds empty ones with weight 0; shrinking drops the last
// ones with their connections. Going from 2 slots to 3 leaves slots 0 and 1 as they were and sets
// slot 2 to -1. Controller, clip and script playables start without slots, so they need this call
// before anything can be connected to them.
void Playable::SetInputCount(int count) {
    if (!IsValid() || count < 0)
        return;
    auto& node = _graph->nodes[static_cast<std::size_t>(_index)];
    node.inputs.resize(static_cast<std::size_t>(count), -1);
    node.weights.resize(static_cast<std::size_t>(count), 0.0f);
}

Playable Playable::GetInput(int index) const {
    if (index < 0 || index >= GetInputCount())
        return {};
    const int input = _graph->nodes[static_cast<std::size_t>(_index)].inputs[static_cast<std::size_t>(index)];
    return input < 0 ? Playable() : Playable(_graph, input);
}

float Playable::GetInputWeight(int index) const {
    if (index < 0 || index >= GetInputCount())
        return 0.0f;
    return _graph->nodes[static_cast<std::size_t>(_index)].weights[static_cast<std::size_t>(index)];
}

void Playable::SetInputWeight(int index, float weight) {
    if (index < 0 || index >= GetInputCount())
        return;
    _graph->nodes[static_cast<std::size_t>(_index)].weights[static_cast<std::size_t>(index)] = weight;
}

// Null for layer mixers and script playables, which are created without an asset.
Ref<Object> Playable::GetAsset() const {
    return IsValid() ? _graph->nodes[static_cast<std::size_t>(_index)].asset : Ref<Object>();
}

void Playable::Play() {
    if (kind() == PlayableKind::Script)
        _graph->nodes[static_cast<std::size_t>(_index)].playing = true;
}

void Playable::Pause() {
    if (kind() == PlayableKind::Script)
        _graph->nodes[static_cast<std::size_t>(_index)].playing = false;
}

bool Playable::IsPlaying() const {
    return kind() == PlayableKind::Script && _graph->nodes[static_cast<std::size_t>(_index)].playing;
}

// The node keeps ownership, so the pointer must not be deleted or used after the graph is
// destroyed.
PlayableBehaviour* Playable::Behaviour() const {
    return IsValid() ? _graph->nodes[static_cast<std::size_t>(_index)].behaviour.get() : nullptr;
}

// A graph made by the default constructor has no record and stays invalid; this is the way to get
// a usable one.
PlayableGraph PlayableGraph::Create(std::string name) {
    PlayableGraph graph;
    graph._data = std::make_shared<detail::PlayableGraphData>();
    graph._data->name = std::move(name);
    return graph;
}

bool PlayableGraph::IsValid() const {
    return _data != nullptr && _data->alive;
}

void PlayableGraph::Destroy() {
    if (_data) {
        // Set on the shared record, so that other copies of the graph and all handles turn invalid
        // too; the reset below drops just this copy's share.
        _data->alive = false;
        _data->nodes.clear();
        // The source of an output can hold a share of this very record, so clearing the outputs
        // also ends the record's references to itself.
        _data->outputs.clear();
    }
    _data.reset();
}

DirectorUpdateMode PlayableGraph::GetTimeUpdateMode() const {
    return IsValid() ? _data->mode : DirectorUpdateMode::GameTime;
}

void PlayableGraph::SetTimeUpdateMode(DirectorUpdateMode mode) {
    if (IsValid())
        _data->mode = mode;
}

void PlayableGraph::Play() {
    if (IsValid())
        _data->playing = true;
}

bool PlayableGraph::IsPlaying() const {
    return IsValid() && _data->playing;
}

Playable PlayableGraph::CreateLayerMixer(int inputCount) {
    if (!IsValid())
        return {};
    detail::PlayableGraphData::Node node;
    node.kind = PlayableKind::LayerMixer;
    // A negative count is treated as 0; the cast alone would turn it into a huge size.
    node.inputs.assign(static_cast<std::size_t>(std::max(inputCount, 0)), -1);
    node.weights.assign(node.inputs.size(), 0.0f);
    _data->nodes.push_back(std::move(node));
    return Playable(_data, static_cast<int>(_data->nodes.size()) - 1);
}

Playable PlayableGraph::CreateControllerPlayable(const Ref<RuntimeAnimatorController>& controller) {
    if (!IsValid())
        return {};
    _data->nodes.push_back({PlayableKind::AnimatorController, controller, {}, {}, nullptr, false});
    return Playable(_data, static_cast<int>(_data->nodes.size()) - 1);
}

Playable PlayableGraph::CreateClipPlayable(const Ref<AnimationClip>& clip) {
    if (!IsValid())
        return {};
    _data->nodes.push_back({PlayableKind::AnimationClip, clip, {}, {}, nullptr, false});
    return Playable(_data, static_cast<int>(_data->nodes.size()) - 1);
}

// Returns false and changes nothing if a handle is invalid, the slot does not exist or either
// playable belongs to another graph. The last check is needed because a slot stores a bare index,
// which would point to an unrelated node here. Connecting to a slot in use replaces its source and
// weight.
bool PlayableGraph::Connect(const Playable& source, const Playable& destination, int input, float weight) {
    if (!IsValid() || !source.IsValid() || !destination.IsValid() || source._graph != _data ||
        destination._graph != _data || input < 0 || input >= destination.GetInputCount())
        return false;
    auto& node = _data->nodes[static_cast<std::size_t>(destination._index)];
    node.inputs[static_cast<std::size_t>(input)] = source._index;
    node.weights[static_cast<std::size_t>(input)] = weight;
    return true;
}

void PlayableGraph::CreateAnimationOutput(std::string name, const Ref<Animator>& target, const Playable& source) {
    if (IsValid())
        _data->outputs.push_back({std::move(name), target, source});
}

// Returns a copy of the list: adding to it does not change the graph, but the playables in it
// still refer to the graph's own nodes.
std::vector<AnimationPlayableOutput> PlayableGraph::Outputs() const {
    return IsValid() ? _data->outputs : std::vector<AnimationPlayableOutput>();
}

Playable PlayableGraph::AddScript(std::unique_ptr<PlayableBehaviour> behaviour) {
    if (!IsValid())
        return {};
    detail::PlayableGraphData::Node node;
    node.kind = PlayableKind::Script;
    node.behaviour = std::move(behaviour);
    _data->nodes.push_back(std::move(node));
    return Playable(_data, static_cast<int>(_data->nodes.size()) - 1);
}

void PlayableGraph::SetResolver(Resolver resolver) {
    if (IsValid())
        _data->resolver = std::move(resolver);
}

// Gives a null reference if the graph is invalid or has no resolver.
Ref<Object> PlayableGraph::Resolve(const std::string& exposedName) const {
    return IsValid() && _data->resolver ? _data->resolver(exposedName) : Ref<Object>();
}

void PlayableGraph::Evaluate(float deltaTime) {
    if (!IsValid())
        return;
    const FrameData info{deltaTime};
    // By index, holding the graph: a behaviour may create playables or destroy the graph meanwhile.
    const std::shared_ptr<detail::PlayableGraphData> data = _data;
    // The size is read again on each pass, so a script playable that a behaviour creates and plays
    // during the loop gets its first frame in the same call.
    for (std::size_t i = 0; i < data->nodes.size(); ++i) {
        if (data->nodes[i].kind == PlayableKind::Script && data->nodes[i].playing)
            data->nodes[i].behaviour->PrepareFrame(info);
    }
}

} // namespace engine
