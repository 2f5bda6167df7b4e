#pragma once
// Creates manager objects from templates at a chosen moment of its own life cycle (wake, enable, first
// frame, or on request), keeps at most one live instance of each persistent template across the
// process, and skips chosen entries when the process runs in batch mode ("-batchmode" among the
// command-line arguments).

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/events/animator_name_hash_pair.h"

#include <vector>

namespace Kestrov::Utilities {

class ManagerSpawner : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(SpawnOn, Awake = 0, OnEnable = 1, Start = 2, Custom = 3)
    class OnObjectSpawn : public engine::SceneEvent<engine::Ref<engine::SceneObject>> {};

    class SpawnOptions {
    public:
        static void Reflect(engine::TypeBuilder<SpawnOptions>& type);
        // keepAcrossScenes implies persitent; the label's hash is made again.
        void Validate();

        AnimatorNameHashPair entryName;
        engine::Ref<engine::SceneObject> templ;
        SpawnOn spawnOn = SpawnOn::Start;
        bool clearReferencesAfterSpawn = true;
        bool persitent = false;
        bool keepAcrossScenes = false;
        bool attachToThis = false;
        bool parentingKeepWorldPosition = false;
        bool spawnInBatchMode = true;
        OnObjectSpawn onSpawned;
    };

    ManagerSpawner();
    ~ManagerSpawner() override;
    static void Reflect(engine::TypeBuilder<ManagerSpawner>& type);

    std::vector<SpawnOptions>& listSpawnable() noexcept { return _listSpawnable; }

    void DoSpawn(SpawnOn moment);
    void DoSpawn();

    // The live persistent instance of a template, if any.
    static engine::Ref<engine::SceneObject> PersistentInstanceOf(const engine::Ref<engine::SceneObject>& templ);
    static void ResetStatics();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnValidate() override;

private:
    static bool IsBatchMode();
    void SpawnEntry(SpawnOptions& entry);

    std::vector<SpawnOptions> _listSpawnable;
};

} // namespace Kestrov::Utilities
