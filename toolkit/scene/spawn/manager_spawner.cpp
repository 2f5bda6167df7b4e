/*
 * Instantiates templates from a list of entries when the spawner reaches the moment that an entry
 * names. Awake, OnEnable, Start and the argument-free DoSpawn pass their moment to
 * DoSpawn(SpawnOn), which filters the list and hands matching entries to SpawnEntry. Persistent
 * entries share one process-wide map from template id to instance, so a second spawner with the
 * same template creates nothing while the first instance lives. Start ends by dropping the entries
 * that are not Custom.
 */
#include "toolkit/scene/spawn/manager_spawner.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"
#include "engine/services/application.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace Kestrov::Utilities {

namespace {

// By the template's instance id, which outlives the entries' references to it.
std::unordered_map<std::uint32_t, engine::Ref<engine::SceneObject>>& PersistentInstances() {
    static std::unordered_map<std::uint32_t, engine::Ref<engine::SceneObject>> instances;
    return instances;
}

} // namespace

// The templ member is registered under the key "template", a C++ keyword that cannot name a
// member.
void ManagerSpawner::SpawnOptions::Reflect(engine::TypeBuilder<SpawnOptions>& type) {
    type.Field("entryName", &SpawnOptions::entryName)
        .Field("template", &SpawnOptions::templ)
        .Field("spawnOn", &SpawnOptions::spawnOn)
        .Field("clearReferencesAfterSpawn", &SpawnOptions::clearReferencesAfterSpawn)
        .Field("persitent", &SpawnOptions::persitent)
        .Field("keepAcrossScenes", &SpawnOptions::keepAcrossScenes)
        .Field("attachToThis", &SpawnOptions::attachToThis)
        .Field("parentingKeepWorldPosition", &SpawnOptions::parentingKeepWorldPosition)
        .Field("spawnInBatchMode", &SpawnOptions::spawnInBatchMode)
        .Field("onSpawned", &SpawnOptions::onSpawned);
}

void ManagerSpawner::SpawnOptions::Validate() {
    // SpawnEntry reads keepAcrossScenes only in its persistent branch, so the flag would do
    // nothing without this.
    if (keepAcrossScenes)
        persitent = true;
    entryName.GenerateHash();
}

ManagerSpawner::ManagerSpawner() = default;
ManagerSpawner::~ManagerSpawner() = default;

void ManagerSpawner::Reflect(engine::TypeBuilder<ManagerSpawner>& type) {
    type.Base<engine::Behaviour>()
        .Field("listSpawnable", &ManagerSpawner::_listSpawnable)
        .Method("DoSpawn", static_cast<void (ManagerSpawner::*)()>(&ManagerSpawner::DoSpawn));
}

// Forgets the instances without destroying them, so the next persistent spawn of a template makes
// a new one.
void ManagerSpawner::ResetStatics() {
    PersistentInstances().clear();
}

engine::Ref<engine::SceneObject> ManagerSpawner::PersistentInstanceOf(const engine::Ref<engine::SceneObject>& templ) {
    // Uses find rather than operator[] so that a lookup adds no empty entry.
    const auto found = PersistentInstances().find(templ.InstanceId());
    return found == PersistentInstances().end() ? engine::Ref<engine::SceneObject>() : found->second;
}

bool ManagerSpawner::IsBatchMode() {
    try {
        const std::vector<std::string> args = engine::Application::GetCommandLineArgs();
        return std::find(args.begin(), args.end(), "-batchmode") != args.end();
    } catch (const std::exception& error) {
        // A failed read counts as not batch mode, so entries with spawnInBatchMode off then spawn
        // too.
        engine::Log::Error(std::string("Cannot access environment args: ") + error.what());
        return false;
    }
}

void ManagerSpawner::SpawnEntry(SpawnOptions& entry) {
    const engine::Ref<engine::SceneObject> templ = entry.templ;
    try {
        engine::Ref<engine::SceneObject> created;
        if (entry.persitent) {
            // operator[] adds an empty reference for a template not seen before. A destroyed
            // instance also tests false, so both cases lead to a new instance.
            engine::Ref<engine::SceneObject>& stored = PersistentInstances()[templ.InstanceId()];
            if (!stored) {
                stored = engine::Instantiate(templ);
                created = stored;
                if (entry.keepAcrossScenes)
                    engine::Object::DontDestroyOnLoad(created);
            }
        } else {
            created = engine::Instantiate(templ);
        }
        // created stays empty when a live persistent instance was found, so that one is neither
        // reparented nor announced again.
        if (created) {
            if (entry.attachToThis)
                created->transform().SetParent(&transform(), entry.parentingKeepWorldPosition);
            entry.onSpawned.Invoke(created);
        }
    } catch (const std::exception& error) {
        // The exception ends here, so one failing entry does not stop the entries after it.
        engine::Log::Error(engine::Format("[{0}] Cannot properly instantiate {1}: {2}", "ManagerSpawner",
                                          engine::LogContextName(templ), error.what()),
                           *this);
    }
}

void ManagerSpawner::DoSpawn(SpawnOn moment) {
    const bool batchMode = IsBatchMode();
    // By index: onSpawned listeners may change the list.
    for (std::size_t i = 0; i < _listSpawnable.size(); ++i) {
        if (_listSpawnable[i].spawnOn != moment)
            continue;
        if (_listSpawnable[i].templ && (_listSpawnable[i].spawnInBatchMode || !batchMode))
            SpawnEntry(_listSpawnable[i]);
        // Entries skipped by batch mode are cleared too. The index is tested again because a
        // listener may have shortened the list.
        if (i < _listSpawnable.size() && _listSpawnable[i].clearReferencesAfterSpawn) {
            _listSpawnable[i].templ.Reset();
            _listSpawnable[i].onSpawned = OnObjectSpawn();
        }
    }
    // Drops map entries whose instance was destroyed, or was never made because Instantiate threw.
    std::erase_if(PersistentInstances(), [](const auto& item) { return !item.second.IsAlive(); });
}

void ManagerSpawner::DoSpawn() {
    DoSpawn(SpawnOn::Custom);
}

void ManagerSpawner::Awake() {
    DoSpawn(SpawnOn::Awake);
}

void ManagerSpawner::OnEnable() {
    DoSpawn(SpawnOn::OnEnable);
}

void ManagerSpawner::Start() {
    DoSpawn(SpawnOn::Start);
    // With these entries gone, enabling the object again after Start spawns nothing.
    std::erase_if(_listSpawnable, [](const SpawnOptions& entry) { return entry.spawnOn != SpawnOn::Custom; });
}

void ManagerSpawner::OnValidate() {
    for (SpawnOptions& entry : _listSpawnable)
        entry.Validate();
}

} // namespace Kestrov::Utilities
