#pragma once
// Animation graphs built by code: a PlayableGraph holds playables (layer mixers, animator-controller
// playables, clip playables) wired input to output, and animation outputs that bind a source playable
// to an animator; it has a time source and a playing flag. Headless nothing is evaluated: the graph is
// the wiring, which code and tests read back. The assets it plays are AnimationClip (a named length),
// RuntimeAnimatorController (an animator graph with its parameters; AnimatorOverrideController is one
// of its kinds) and AvatarMask.
//
// Script playables carry a PlayableBehaviour (timeline clips made by a PlayableAsset): Evaluate calls
// PrepareFrame on each one that plays; exposed references are resolved by name through the graph's
// resolver (the timeline's director sets it).
//
// Choices:
// - A Playable is a handle (graph, index); it is valid while its graph lives and was not destroyed.
// - Inputs are slots of a playable: an unconnected slot reads an invalid playable and weight 0.
// - A script playable starts paused and plays from Play until Pause: the timeline that sequences the
//   clips is the caller. Without a resolver, or for an unknown name, an exposed reference gives its
//   default value.

#include "engine/anim/animator_graph.h"
#include "engine/reflect/enum_info.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;
class SceneObject;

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

enum class PlayableKind { None, LayerMixer, AnimatorController, AnimationClip, Script };

struct FrameData {
    float deltaTime = 0.0f;
};

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    virtual void PrepareFrame(const FrameData& info) { (void)info; }
};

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
    // A script playable's play state; nothing for other kinds.
    void Play();
    void Pause();
    bool IsPlaying() const;
    // A script playable's behaviour; null for another kind or another behaviour type.
    template <class T>
    T* GetBehaviour() const {
        return dynamic_cast<T*>(Behaviour());
    }
    friend bool operator==(const Playable& a, const Playable& b) {
        return a._graph == b._graph && a._index == b._index;
    }

private:
    friend class PlayableGraph;
    PlayableBehaviour* Behaviour() const;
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
    using Resolver = std::function<Ref<Object>(const std::string& exposedName)>;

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

    template <class T>
    Playable CreateScriptPlayable() {
        return AddScript(std::make_unique<T>());
    }
    void SetResolver(Resolver resolver);
    Ref<Object> Resolve(const std::string& exposedName) const;
    // PrepareFrame of every playing script playable, in order of creation.
    void Evaluate(float deltaTime);

private:
    Playable AddScript(std::unique_ptr<PlayableBehaviour> behaviour);
    std::shared_ptr<detail::PlayableGraphData> _data;
};

// A reference to a scene object's component that a clip asset names and the graph resolves.
template <class T>
struct ExposedReference {
    std::string exposedName;
    Ref<T> defaultValue;

    Ref<T> Resolve(const PlayableGraph& graph) const {
        if (!exposedName.empty()) {
            if (Ref<T> resolved = graph.Resolve(exposedName).template As<T>(); resolved.IsAlive())
                return resolved;
        }
        return defaultValue;
    }
};

// The asset of a timeline clip: makes the clip's playable when the timeline builds its graph.
class PlayableAsset : public Object {
public:
    virtual Playable CreatePlayable(PlayableGraph& graph, SceneObject& owner) = 0;
};

} // namespace engine
