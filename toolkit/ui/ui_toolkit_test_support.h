#pragma once
// Test helpers of the UI toolkit: a world with the engine's render and UI types, the foundation's and
// the toolkit's, and pointer event records made by hand.

#include "engine/physics2d/physics2d_types.h"
#include "engine/physics3d/physics3d_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "toolkit/binding/binding_types.h"
#include "toolkit/ui/ui_toolkit_types.h"

namespace Kestrov::Utilities::Ui::testing {

class UiToolkitFixture : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        engine::RegisterRenderTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::RegisterPhysics2DTypes(registry);
        engine::RegisterPhysics3DTypes(registry);
        RegisterFoundationTypes(registry);
        RegisterBindingTypes(registry);
        RegisterUiToolkitTypes(registry);
    }

    static engine::PointerEventData Pointer(int id, engine::Vector2 position) {
        engine::PointerEventData data;
        data.pointerId = id;
        data.position = position;
        return data;
    }
};

} // namespace Kestrov::Utilities::Ui::testing
