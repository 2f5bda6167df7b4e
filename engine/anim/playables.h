#pragma once
// Animation graphs built by code: a PlayableGraph holds playables (layer mixers, animator-controller
// playables, clip playables) wired input to output, and animation outputs that bind a source playable
// to an animator; it has a time source and a playing flag. Headless nothing is evaluated: the graph is
// the wiring, which code and tests read back. The assets it plays are AnimationClip (a named length),
// RuntimeAnimatorController (an animator graph with its parameters; AnimatorOverrideController is one
// of its kinds) and AvatarMask.
//
// Choices:
// - A Playable is a handle (graph, index); it is valid while its graph lives and was not destroyed.
// - Inputs are slots of a playable: an unconnected slot reads an invalid playable and weight 0.

#include "engine/anim/animator_graph.h"
#include "engine/reflect/enum_info.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;

ENGINE_ENUM(DirectorUpdateMode, DSPClock = 0, GameTime = 1, UnscaledGameTime = 2, Manual = 3)

class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string name, float length = 1.0f);
    ~AnimationClip() override;
    float length() const noexcept { return _length; }

private:
    float _length;
};

class RuntimeAnimatorController : public Object {
public:
    explicit RuntimeAnimatorController(std::string name, AnimatorGraph graph = {});
    ~RuntimeAnimatorController() override;
    const AnimatorGraph& graph() const noexcept { return _graph; }
    const std::vector<AnimatorParameterDef>& parameters() const noexcept { return _graph.parameters; }

private:
    AnimatorGraph _graph;
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    using RuntimeAnimatorController::RuntimeAnimatorController;
};

class AvatarMask : public Object {
public:
    explicit AvatarMask(std::string name);
    ~AvatarMask() override;
};

enum class PlayableKind { None, LayerMixer, AnimatorController, AnimationClip };

namespace detail {
struct PlayableGraphData;
}

class Playable {
public:
    Playable() = default;
    bool IsValid() const;
    PlayableKind kind() const;
    int GetInputCount() const;
    void SetInputCount(int count);
    Playable GetInput(int index) const;
    float GetInputWeight(int index) const;
    void SetInputWeight(int index, float weight);
    // The controller or clip it plays.
    Ref<Object> GetAsset() const;
    friend bool operator==(const Playable& a, const Playable& b) {
        return a._graph == b._graph && a._index == b._index;
    }

private:
    friend class PlayableGraph;
    Playable(std::shared_ptr<detail::PlayableGraphData> graph, int index) : _graph(std::move(graph)), _index(index) {}
    std::shared_ptr<detail::PlayableGraphData> _graph;
    int _index = -1;
};

struct AnimationPlayableOutput {
    std::string name;
    Ref<Animator> target;
    Playable source;
};

class PlayableGraph {
public:
    PlayableGraph() = default;
    static PlayableGraph Create(std::string name = {});
    bool IsValid() const;
    void Destroy();
    DirectorUpdateMode GetTimeUpdateMode() const;
    void SetTimeUpdateMode(DirectorUpdateMode mode);
    void Play();
    bool IsPlaying() const;

    Playable CreateLayerMixer(int inputCount);
    Playable CreateControllerPlayable(const Ref<RuntimeAnimatorController>& controller);
    Playable CreateClipPlayable(const Ref<AnimationClip>& clip);
    // Connects source to input slot `input` of destination (growing nothing: the slot must exist).
    bool Connect(const Playable& source, const Playable& destination, int input, float weight = 0.0f);
    void CreateAnimationOutput(std::string name, const Ref<Animator>& target, const Playable& source);
    std::vector<AnimationPlayableOutput> Outputs() const;

private:
    std::shared_ptr<detail::PlayableGraphData> _data;
};

} // namespace engine
