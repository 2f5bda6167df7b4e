/*
 * Checks how two nested groups combine for a button below them. A table of flag settings runs
 * against one hierarchy and asks the selectable for the outcome, while the second test puts the
 * static alpha and raycast queries to the button directly.
 */
#include "engine/ui/canvas/canvas_group.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/ui_types.h"
#include "engine/ui/widgets/selectable.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Canvas (outer group) > Panel (inner group) > Button (selectable).
class CanvasGroupTest : public testing::WorldFixture {
protected:
    // Registering with the engine's types proves the reflection of this library's components.
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterUiTypes(registry);
    }

    void SetUp() override {
        WorldFixture::SetUp();
        Ref<SceneObject> canvas = SceneObject::Create("Canvas");
        // The parent links matter here: walking up from the button meets the inner group first,
        // then the outer one.
        Ref<SceneObject> panel = SceneObject::Create("Panel", canvas->transform());
        _button = SceneObject::Create("Button", panel->transform());
        _outer = canvas->AddComponent<CanvasGroup>();
        _inner = panel->AddComponent<CanvasGroup>();
        _selectable = _button->AddComponent<Selectable>();
    }

    Ref<SceneObject> _button;
    Ref<CanvasGroup> _outer;
    Ref<CanvasGroup> _inner;
    Ref<Selectable> _selectable;
};

TEST_F(CanvasGroupTest, EffectiveInteractableCombinesTheGroupsAbove) {
    struct Case {
        const char* name;
        bool outer;
        bool inner;
        bool innerIgnoresParents;
        bool innerEnabled;
        bool own;
        bool expected;
    };
    // In the row where a disabled group does not end the walk, the inner group has its ignore flag
    // set but is disabled, so the flag is not read and the outer group still forbids.
    const Case cases[] = {
        {"all allow", true, true, false, true, true, true},
        {"outer group forbids", false, true, false, true, true, false},
        {"inner group ignores the outer", false, true, true, true, true, true},
        {"ignoring group forbids itself", true, false, true, true, true, false},
        {"disabled group does not count", true, false, false, false, true, true},
        {"disabled group does not end the walk", false, true, true, false, true, false},
        {"own flag off", true, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes all five settings, because the objects are shared and a value left by
        // the row before would change the outcome.
        _outer->SetInteractable(c.outer);
        _inner->SetInteractable(c.inner);
        _inner->SetIgnoreParentGroups(c.innerIgnoresParents);
        _inner->SetEnabled(c.innerEnabled);
        _selectable->SetInteractable(c.own);
        EXPECT_EQ(_selectable->IsInteractable(), c.expected);
        // Groups affect only the effective answer; the selectable's own flag must read back as it
        // was set.
        EXPECT_EQ(_selectable->interactable(), c.own);
    }
}

TEST_F(CanvasGroupTest, AlphaMultipliesAndRaycastsStopAtTheFirstBlockingGroup) {
    _outer->SetAlpha(0.5f);
    _inner->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*_button), 0.25f);
    _outer->SetBlocksRaycasts(false);
    // The inner group still blocks, so the walk goes on and the outer group's false decides.
    EXPECT_FALSE(CanvasGroup::GroupsBlockRaycasts(*_button));

    _inner->SetIgnoreParentGroups(true);
    // The walk now ends at the panel: the outer 0.5 is no longer multiplied in, and its false is
    // not reached.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*_button), 0.5f);
    EXPECT_TRUE(CanvasGroup::GroupsBlockRaycasts(*_button));

    _inner->SetAlpha(2.0f);
    // A value above the range is clamped, not refused.
    EXPECT_FLOAT_EQ(_inner->alpha(), 1.0f);
}

} // namespace
} // namespace engine
