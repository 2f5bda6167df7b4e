#pragma once
// A fresh world with the 3D physics', the foundation's and the scene toolkit's types registered, plus a small
// registered behaviour ("Probe") that tests use as a template's component.

#include "engine/physics3d/physics3d_types.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/testing/world_fixture.h"
#include "foundation/foundation_types.h"
#include "toolkit/scene/scene_types.h"

#include <string>
#include <vector>

namespace Kestrov::testing {

class Probe : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Probe>& type) {
        type.Base<engine::Behaviour>().Field("value", &Probe::value);
    }
    int value = 0;
};

class SceneToolkitFixture : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        engine::RegisterPhysics3DTypes(registry);
        RegisterFoundationTypes(registry);
        RegisterSceneToolkitTypes(registry);
        registry.Register<Probe>("Probe");
    }
};

} // namespace Kestrov::testing
