#pragma once
// Timeline playables, as far as clip assets need them: a PlayableGraph owns the behaviours that
// PlayableAssets create for their clips, resolves exposed references by name for them, and, each time
// it is evaluated, calls PrepareFrame on the behaviour of every clip that plays.
//
// Choices:
// - A Playable is a handle (an index into its graph); the graph owns the behaviours.
// - Resolution goes through a function the owner of the graph sets (the timeline's director); without
//   one, or for an unknown name, an exposed reference gives its default value.
// - Clips play from Play until Pause; the timeline that sequences them is the caller.

#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

struct FrameData {
    float deltaTime = 0.0f;
};

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    virtual void PrepareFrame(const FrameData& info) { (void)info; }
};

struct Playable {
    int index = -1;
    bool IsValid() const noexcept { return index >= 0; }
};

class PlayableGraph {
public:
    using Resolver = std::function<Ref<Object>(const std::string& exposedName)>;

    template <class T>
    Playable Create() {
        _entries.push_back(Entry{std::make_unique<T>(), false});
        return Playable{static_cast<int>(_entries.size()) - 1};
    }
    // Null for an invalid handle or one of another type.
    template <class T>
    T* GetBehaviour(Playable playable) const {
        if (playable.index < 0 || playable.index >= static_cast<int>(_entries.size()))
            return nullptr;
        return dynamic_cast<T*>(_entries[static_cast<std::size_t>(playable.index)].behaviour.get());
    }

    void SetResolver(Resolver resolver) { _resolver = std::move(resolver); }
    Ref<Object> Resolve(const std::string& exposedName) const {
        return _resolver ? _resolver(exposedName) : Ref<Object>();
    }

    void Play(Playable playable);
    void Pause(Playable playable);
    bool IsPlaying(Playable playable) const;
    // PrepareFrame of every playing clip, in order of creation.
    void Evaluate(float deltaTime);

private:
    struct Entry {
        std::unique_ptr<PlayableBehaviour> behaviour;
        bool playing = false;
    };
    std::vector<Entry> _entries;
    Resolver _resolver;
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
