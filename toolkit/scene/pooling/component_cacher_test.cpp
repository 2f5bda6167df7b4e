/*
 * Tests the component cacher: when a query creates one, how exact and inherited lookups differ,
 * how the cache modes treat components added later, and when created callbacks fire. SpecialProbe
 * derives from Probe, which gives lookups and callbacks a base and a derived class to tell apart.
 * Callbacks made by Record append to the fixture's heard list, so its size counts announcements.
 * The cacher registry and the callback list are static, so the expected counts rely on each test
 * starting with both empty.
 */
#include "engine/render/camera.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/object_delegate.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/pooling/component_cacher.h"
#include "toolkit/scene/scene_test_fixture.h"

#include <vector>

namespace {

using engine::Component;
using engine::Ref;
using engine::SceneObject;
using Kestrov::testing::Probe;
using Kestrov::Utilities::Pooling::ComponentCacheMode;
using Kestrov::Utilities::Pooling::ComponentCacher;
using Kestrov::Utilities::Pooling::ComponentType;

class SpecialProbe : public Probe {
public:
    // ComponentType::IsDerivedFrom follows registered bases, so a callback registered for
    // SpecialProbe can match a plain Probe only through this link.
    static void Reflect(engine::TypeBuilder<SpecialProbe>& type) { type.Base<Probe>(); }
};

// A behaviour to bind callbacks to; destroying it is how a test turns a registered callback into a
// dead one.
class Listener : public engine::Behaviour {};

class ComponentCacherTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        SceneToolkitFixture::RegisterTypes(registry);
        registry.Register<SpecialProbe>("SpecialProbe");
    }
    // Two calls with the same target and name give callbacks that compare equal although their
    // lambdas are separate, so a test can register a duplicate or unregister with a freshly built
    // one. The lambda captures the fixture, so a callback must not be invoked after the test ends.
    ComponentCacher::OnComponentCreated Record(const Ref<engine::Object>& target, const char* name = "Heard") {
        return engine::BindDelegate<void(const Ref<Component>&)>(
            name, target, [this](const Ref<Component>& c) { heard.push_back(c); });
    }
    std::vector<Ref<Component>> heard;
};

TEST_F(ComponentCacherTest, TemplatesAreAnsweredWithoutACacher) {
    const Ref<SceneObject> templ = SceneObject::CreateTemplate("Template");
    const Ref<Probe> probe = templ->AddComponent<Probe>();
    // QueryComponent answers a template with a plain GetComponent before it reaches GetCacher, so
    // the default autoCreate has no effect here.
    EXPECT_EQ(ComponentCacher::QueryComponent<Probe>(templ), probe);
    EXPECT_FALSE(templ->GetComponent<ComponentCacher>().IsSet());
    EXPECT_EQ(ComponentCacher::CacheCount(), 0);
}

TEST_F(ComponentCacherTest, QueryWithoutAutoCreateFindsNoCacher) {
    const Ref<SceneObject> object = SceneObject::Create("Plain");
    object->AddComponent<Probe>();
    // This must come first: the next query adds a cacher, which would then answer even with
    // autoCreate off.
    EXPECT_FALSE(ComponentCacher::QueryComponent<Probe>(object, false).IsSet());
    EXPECT_TRUE(ComponentCacher::QueryComponent<Probe>(object).IsSet());
    EXPECT_EQ(ComponentCacher::CacheCount(), 1);
    EXPECT_EQ(ComponentCacher::GetCacher(object, false), object->GetComponent<ComponentCacher>());
}

TEST_F(ComponentCacherTest, ExactTypesAreIndexedAndInheritedLookupsWalkThePairs) {
    const Ref<SceneObject> object = SceneObject::Create("Holder");
    const Ref<SpecialProbe> special = object->AddComponent<SpecialProbe>();
    const Ref<ComponentCacher> cacher = ComponentCacher::GetCacher(object);
    EXPECT_EQ(cacher->AcquireComponent<SpecialProbe>(false), special);
    // Only the exact class SpecialProbe is a key in the index, so a lookup of Probe without
    // inheritance stops there; the next one walks the pairs and casts.
    EXPECT_FALSE(cacher->AcquireComponent<Probe>(false).IsSet());
    EXPECT_EQ(cacher->AcquireComponent<Probe>(true), special);
}

TEST_F(ComponentCacherTest, LateComponentsAreFoundOnDemandOnly) {
    struct Case {
        ComponentCacheMode mode;
        bool includeInherited;
        bool found;
    };
    // Only OnDemand falls back to the scene object after the pairs fail. The second case still
    // finds nothing, because a lookup without inheritance returns before that fallback.
    for (const Case c :
         {Case{ComponentCacheMode::OnDemand, true, true}, Case{ComponentCacheMode::OnDemand, false, false},
          Case{ComponentCacheMode::OnAwake, true, false}, Case{ComponentCacheMode::DesignOnly, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const Ref<SceneObject> object = SceneObject::Create("Holder");
        // Kept inactive while the mode is set, so that the cacher wakes with the mode under test
        // instead of the default OnDemand.
        object->SetActive(false);
        object->AddComponent<ComponentCacher>()->SetComponentCacheMode(c.mode);
        object->SetActive(true);
        const Ref<ComponentCacher> cacher = ComponentCacher::GetCacher(object);
        const Ref<Probe> late = object->AddComponent<Probe>();
        EXPECT_EQ(cacher->AcquireComponent<Probe>(c.includeInherited).IsSet(), c.found);
        if (c.found) { // now indexed under the requested type
            EXPECT_EQ(cacher->AcquireComponent<Probe>(false), late);
        }
        // An explicit recache must pick up the late probe in each of the modes, including those
        // whose lookup missed it.
        cacher->RecacheAll();
        EXPECT_EQ(cacher->AcquireComponent<Probe>(false), late);
    }
}

TEST_F(ComponentCacherTest, TypedSlotsRefillOnDemandOrOutsidePlay) {
    const Ref<SceneObject> object = SceneObject::Create("Eye");
    object->SetActive(false);
    const Ref<ComponentCacher> cacher = object->AddComponent<ComponentCacher>();
    cacher->SetComponentCacheMode(ComponentCacheMode::OnAwake);
    object->SetActive(true);
    const Ref<engine::Camera> camera = object->AddComponent<engine::Camera>();
    // While playing in OnAwake mode the slot is not refilled, so it stays empty although the
    // camera exists.
    EXPECT_FALSE(cacher->CameraComponent().IsSet());
    engine::PlayMode::SetPlayingForTesting(false);
    EXPECT_EQ(cacher->CameraComponent(), camera);
}

TEST_F(ComponentCacherTest, CreatedCallbacksHearMatchingTypesOnceEachAndDropDeadOwners) {
    const Ref<Listener> owner = SceneObject::Create("Owner")->AddComponent<Listener>();
    ComponentCacher::RegisterComponentCreatedEvent(&ComponentType::Of<Probe>(), Record(owner));
    ComponentCacher::RegisterComponentCreatedEvent(&ComponentType::Of<Probe>(), Record(owner));
    EXPECT_EQ(ComponentCacher::ComponentCreatedEventCount(), 1);
    const Ref<SceneObject> object = SceneObject::Create("Holder");
    const Ref<SpecialProbe> special = object->AddComponent<SpecialProbe>();
    // Making the cacher indexes the probe already on the object, which gives the first
    // announcement.
    const Ref<ComponentCacher> cacher = ComponentCacher::GetCacher(object);
    EXPECT_EQ(heard, std::vector<Ref<Component>>{special}); // a base-type callback hears the derived one
    cacher->RebuildDictionary();
    EXPECT_EQ(heard.size(), 2u); // every rebuild announces again

    // The callback stays registered until the next rebuild finds its target destroyed, so heard
    // stays at 2 and the count falls to 0.
    engine::Object::DestroyImmediate(owner);
    cacher->RebuildDictionary();
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(ComponentCacher::ComponentCreatedEventCount(), 0);
}

TEST_F(ComponentCacherTest, DerivedTypeCallbackHearsBaseComponents) {
    ComponentCacher::RegisterComponentCreatedEvent(&ComponentType::Of<SpecialProbe>(), Record(nullptr));
    const Ref<SceneObject> object = SceneObject::Create("Holder");
    const Ref<Probe> probe = object->AddComponent<Probe>();
    ComponentCacher::GetCacher(object);
    EXPECT_EQ(heard, std::vector<Ref<Component>>{probe});
    // This overload takes no component type; it matches by the callback's name and target alone.
    ComponentCacher::UnRegisterComponentCreatedEvent(Record(nullptr));
    EXPECT_EQ(ComponentCacher::ComponentCreatedEventCount(), 0);
}

TEST_F(ComponentCacherTest, DestroyedComponentsAreCleanedOnLookupAndCachersLeaveWithTheirObject) {
    const Ref<SceneObject> object = SceneObject::Create("Holder");
    const Ref<SpecialProbe> special = object->AddComponent<SpecialProbe>();
    const Ref<ComponentCacher> cacher = ComponentCacher::GetCacher(object);
    engine::Object::DestroyImmediate(special);
    // Probe is not a key, so the lookup walks the pairs, meets the destroyed SpecialProbe and runs
    // CleanUp before returning empty.
    EXPECT_FALSE(cacher->AcquireComponent<Probe>().IsSet());
    EXPECT_FALSE(cacher->AcquireComponent<SpecialProbe>(false).IsSet());
    const Ref<Probe> added = cacher->AddComponentAndCache<Probe>();
    EXPECT_EQ(cacher->AcquireComponent<Probe>(false), added);
    engine::Object::DestroyImmediate(object);
    EXPECT_EQ(ComponentCacher::CacheCount(), 0);
}

} // namespace
