/*
 * Creates instances from named entries or directly from a template, then places them.
 * SpawnSceneObject by name goes through SpawnEntry, which checks the entry, calls Spawn and
 * afterwards applies position, rotation and scale in that order. The overloads that take a
 * template call Spawn directly, so they use no parent and no placement. Spawn is the one place
 * that chooses between plain instantiation and the shared object pool.
 */
#include "toolkit/scene/spawn/scene_object_spawner.h"

#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "toolkit/scene/pooling/object_pooling.h"

namespace Kestrov::Utilities {

using Data = SceneObjectSpawner::SpawningData;

void Data::Reflect(engine::TypeBuilder<Data>& type) {
    // The FormerName attribute belongs to the field registered just before it, orientorTransform,
    // so the two must stay together.
    type.Field("name", &Data::name)
        .Field("target", &Data::target)
        .Field("byPassComponentEnableState", &Data::byPassComponentEnableState)
        .Field("orientorTransform", &Data::orientorTransform)
        .Attr(engine::FormerName{"orientatorTransform"})
        .Field("parentToOrientor", &Data::parentToOrientor)
        .Field("parentOverride", &Data::parentOverride)
        .Field("copyOrientorPosition", &Data::copyOrientorPosition)
        .Field("positionOverride", &Data::positionOverride)
        .Field("copyOrientorRotation", &Data::copyOrientorRotation)
        .Field("rotationOverride", &Data::rotationOverride)
        .Field("scalingMode", &Data::scalingMode)
        .Field("scaleOverride", &Data::scaleOverride)
        .Field("pooled", &Data::pooled)
        .Field("poolSize", &Data::poolSize);
}

void Data::Validate() {
    // IsSet without IsAlive means that the reference still points at a destroyed object; a
    // reference that was never set is left as it is.
    if (target.IsSet() && !target.IsAlive())
        target.Reset();
}

// In this and the next two methods a destroyed override counts as missing, and the shared
// orientorTransform takes its place. The result may still be empty.
engine::Ref<engine::Transform> Data::ParentOrientor() const {
    return parentOverride.IsAlive() ? parentOverride : orientorTransform;
}
engine::Ref<engine::Transform> Data::PositionOrientor() const {
    return positionOverride.IsAlive() ? positionOverride : orientorTransform;
}
engine::Ref<engine::Transform> Data::RotationOrientor() const {
    return rotationOverride.IsAlive() ? rotationOverride : orientorTransform;
}

SceneObjectSpawner::SceneObjectSpawner() = default;
SceneObjectSpawner::~SceneObjectSpawner() = default;

void SceneObjectSpawner::Reflect(engine::TypeBuilder<SceneObjectSpawner>& type) {
    type.Base<engine::Behaviour>()
        .Field("_spawningData", &SceneObjectSpawner::_spawningData)
        .Method("SpawnSceneObject",
                static_cast<void (SceneObjectSpawner::*)(const std::string&)>(&SceneObjectSpawner::SpawnSceneObject))
        .Method("SpawnSceneObject", static_cast<void (SceneObjectSpawner::*)(const engine::Ref<engine::SceneObject>&)>(
                                        &SceneObjectSpawner::SpawnSceneObject))
        .Method("SpawnSceneObjectPoolled", &SceneObjectSpawner::SpawnSceneObjectPoolled);
}

void SceneObjectSpawner::SpawnSceneObject(const std::string& name) {
    // Without this, an empty name would match the entries that were left unnamed.
    if (name.empty())
        return;
    // By index: a spawned object's callbacks may change the list.
    for (std::size_t i = 0; i < _spawningData.size(); ++i) {
        if (_spawningData[i].name == name)
            SpawnEntry(&_spawningData[i]);
    }
}

void SceneObjectSpawner::SpawnSceneObject(const engine::Ref<engine::SceneObject>& templ) {
    // There is no entry here, so nothing can bypass the enabled check as
    // byPassComponentEnableState does in SpawnEntry.
    if (templ && isActiveAndEnabled())
        Spawn(templ, {}, false);
}

void SceneObjectSpawner::SpawnSceneObjectPoolled(const engine::Ref<engine::SceneObject>& templ) {
    if (templ && isActiveAndEnabled())
        Spawn(templ, {}, true);
}

engine::Ref<engine::SceneObject> SceneObjectSpawner::SpawnEntry(const SpawningData* entry) {
    // The bypass flag lifts only the enabled check; a missing target still yields an empty result.
    if (entry == nullptr || !entry->target || (!isActiveAndEnabled() && !entry->byPassComponentEnableState))
        return {};
    const SpawningData data = *entry; // the spawn may run callbacks that change the list
    const engine::Ref<engine::Transform> parent = GetOverride(data.orientorTransform, data.parentOverride);
    // The parent is passed only with parentToOrientor, so a parentOverride has no effect while
    // that flag is off.
    const engine::Ref<engine::SceneObject> instance = Spawn(
        data.target, data.parentToOrientor ? parent : engine::Ref<engine::Transform>(), data.pooled, data.poolSize);
    if (!instance)
        return instance;
    engine::Transform& placed = instance->transform();
    // Position and rotation are written in world space after parenting, so the parent's own
    // transform does not shift them. With the flag off or no live source, the instance keeps the
    // placement that Spawn gave it.
    if (const auto from = GetOverride(data.orientorTransform, data.positionOverride); data.copyOrientorPosition && from)
        placed.SetPosition(from->position());
    if (const auto from = GetOverride(data.orientorTransform, data.rotationOverride); data.copyOrientorRotation && from)
        placed.SetRotation(from->rotation());
    // Both modes write the local scale, so a parent still multiplies it: a template scale of 2
    // under a parent of scale 3 shows as 6.
    if (data.scalingMode == SpawningData::ScalingMode::ResetScale) {
        // Callbacks during the spawn may have destroyed the template, so it is tested again.
        if (data.target)
            placed.SetLocalScale(data.target->transform().localScale());
    } else if (data.scalingMode == SpawningData::ScalingMode::MatchLocalScale) {
        if (const auto from = GetOverride(data.orientorTransform, data.scaleOverride))
            placed.SetLocalScale(from->localScale());
    }
    return instance;
}

engine::Ref<engine::SceneObject> SceneObjectSpawner::Spawn(const engine::Ref<engine::SceneObject>& templ,
                                                           const engine::Ref<engine::Transform>& parent, bool pooled,
                                                           int poolSize) {
    if (!templ)
        return {};
    if (!pooled) {
        // The last argument, false, keeps the template's local placement and reads it in the
        // parent's space.
        if (engine::Transform* under = parent.TryGet())
            return engine::Instantiate(templ, under, false);
        return engine::Instantiate(templ);
    }
    const engine::Ref<Pooling::ObjectPooling> pool = Pooling::ObjectPooling::Instance();
    const engine::Ref<engine::SceneObject> instance = pool->Spawn(templ, true);
    // A poolSize of zero or less leaves the pool's present capacity alone.
    if (poolSize > 0)
        pool->SetPoolCapacility(templ, poolSize);
    // Unlike the plain path, this keeps the world placement. An empty parent gives null here,
    // which detaches the instance from any parent it had.
    if (instance)
        instance->transform().SetParent(parent.TryGet(), true);
    return instance;
}

void SceneObjectSpawner::OnValidate() {
    for (SpawningData& entry : _spawningData)
        entry.Validate();
}

} // namespace Kestrov::Utilities
