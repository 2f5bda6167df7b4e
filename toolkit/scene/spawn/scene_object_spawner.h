/*
 * Declares a behaviour that turns a list of spawn settings into placed instances. Each
 * SpawningData holds one shared orientor and optional overrides for parent, position, rotation and
 * scale; GetOverride picks the live override, or else the orientor. The public spawn methods feed
 * the two private ones, SpawnEntry for listed settings and Spawn for the creation itself.
 */
#pragma once
// Spawns named entries of templates at a place given by an orientor transform, plainly or through the
// object pool. Scene data binds SpawnSceneObject to events.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrov::Utilities {

class SceneObjectSpawner : public engine::Behaviour {
public:
    // Polymorphic, but the spawner stores it by value in a vector, so members added by a derived
    // class would be sliced off there.
    class SpawningData {
    public:
        ENGINE_NESTED_ENUM(ScalingMode, MatchLocalScale = 0, ResetScale = 1)

        static void Reflect(engine::TypeBuilder<SpawningData>& type);
        virtual ~SpawningData() = default;
        // A destroyed template reads as none from then on.
        virtual void Validate();

        engine::Ref<engine::Transform> ParentOrientor() const;
        engine::Ref<engine::Transform> PositionOrientor() const;
        engine::Ref<engine::Transform> RotationOrientor() const;

        std::string name;
        engine::Ref<engine::SceneObject> target;
        // Lets this entry spawn even while the spawner is disabled or inactive.
        bool byPassComponentEnableState = false;
        engine::Ref<engine::Transform> orientorTransform;
        bool parentToOrientor = false;
        engine::Ref<engine::Transform> parentOverride;
        bool copyOrientorPosition = false;
        engine::Ref<engine::Transform> positionOverride;
        bool copyOrientorRotation = false;
        engine::Ref<engine::Transform> rotationOverride;
        ScalingMode scalingMode = ScalingMode::ResetScale;
        // Read only in MatchLocalScale mode; the default ResetScale ignores it.
        engine::Ref<engine::Transform> scaleOverride;
        bool pooled = false;
        // Used only when pooled is set; 0 means that the capacity is not touched.
        std::int32_t poolSize = 0;
    };

    SceneObjectSpawner();
    ~SceneObjectSpawner() override;
    static void Reflect(engine::TypeBuilder<SceneObjectSpawner>& type);

    const std::vector<SpawningData>& ListSpawingData() const noexcept { return _spawningData; }
    // Adding entries may reallocate the vector, so references to earlier entries do not survive
    // it.
    std::vector<SpawningData>& SpawningDataList() noexcept { return _spawningData; }

    // Every entry of that name, in list order.
    void SpawnSceneObject(const std::string& name);
    // Takes any template, listed or not, and does nothing while the spawner is disabled.
    void SpawnSceneObject(const engine::Ref<engine::SceneObject>& templ);
    void SpawnSceneObjectPoolled(const engine::Ref<engine::SceneObject>& templ);

protected:
    void OnValidate() override;

private:
    engine::Ref<engine::SceneObject> SpawnEntry(const SpawningData* entry);
    static engine::Ref<engine::SceneObject> Spawn(const engine::Ref<engine::SceneObject>& templ,
                                                  const engine::Ref<engine::Transform>& parent, bool pooled,
                                                  int poolSize = 0);
    template <class T>
    static engine::Ref<T> GetOverride(const engine::Ref<T>& baseValue, const engine::Ref<T>& overrideValue) {
        // The fallback is returned untested, so callers check the result for null.
        return overrideValue.IsAlive() ? overrideValue : baseValue;
    }

    std::vector<SpawningData> _spawningData;
};

} // namespace Kestrov::Utilities
