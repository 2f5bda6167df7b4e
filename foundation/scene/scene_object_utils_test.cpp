/*
 * Exercises the scene object helpers on small hierarchies built afresh in each test. Most tests
 * prepare live, destroyed and asset references and compare the helpers' answers by object
 * identity, often through tables whose rows are named by a trace. Dead references are made with
 * DestroyImmediate, since an object passed to Destroy still counts as live within the frame. The
 * layer mask test is pure arithmetic and needs no world.
 */
#include "foundation/scene/scene_object_utils.h"

#include "engine/assets/material.h"
#include "engine/scene/behaviour.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace SOU = Kestrov::EngineExtension::SceneObjectUtils;
using engine::Object;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;

// A plain interface with no engine base, used to show that lookups find components by what they
// implement and that a handle to an interface still leads to the owner.
class IPing {
public:
    virtual ~IPing() = default;
    virtual int Ping() const = 0;
};

// Matches a lookup both as a class and as an IPing.
class Pinger : public engine::Behaviour, public IPing {
public:
    int Ping() const override { return 1; }
};

// Implements no interface, so an IPing lookup has to skip it.
class Plain : public engine::Behaviour {};

using SceneObjectUtilsTest = engine::testing::WorldFixture;

TEST_F(SceneObjectUtilsTest, GetSceneObjectFromFindsTheLiveOwnerOnly) {
    const Ref<SceneObject> owner = SceneObject::Create("Owner");
    const Ref<Pinger> pinger = owner->AddComponent<Pinger>();
    const Ref<SceneObject> gone = SceneObject::Create("Gone");
    // The transform handle is taken while the object is alive, since gone->transform() could not
    // be called after the destruction below.
    const Ref<Transform> goneTransform(&gone->transform());
    const Ref<Plain> goneComponent = owner->AddComponent<Plain>();
    // Freed at once, so that the handles are already dead when the table is built.
    Object::DestroyImmediate(gone);
    Object::DestroyImmediate(goneComponent);
    // A live engine object that is neither a scene object nor a component, so both casts in
    // GetSceneObjectFrom fail.
    const std::unique_ptr<engine::Material> material = Object::New<engine::Material>();
    const Ref<SceneObject> marked = SceneObject::Create("Marked");
    Object::Destroy(marked); // freed at the end of the frame; live until then

    struct Case {
        const char* name;
        SOU::ObjectArg obj;
        Ref<SceneObject> expected;
    };
    // The first five rows reach a live scene object, the next three hold handles that were set but
    // are now dead, and the last three never had a scene object behind them.
    const Case cases[] = {
        {"a scene object is its own", owner, owner},
        {"a behaviour gives its owner", pinger, owner},
        {"a transform gives its owner", &owner->transform(), owner},
        {"an interface handle gives its owner", Ref<IPing>(pinger), owner},
        {"marked for destruction, not yet freed", marked, marked},
        {"a destroyed scene object", gone, {}},
        {"the transform of a destroyed object", goneTransform, {}},
        {"a destroyed component", goneComponent, {}},
        {"an asset", material.get(), {}},
        {"an unset reference", Ref<Object>(), {}},
        {"null", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SOU::GetSceneObjectFrom(c.obj) == c.expected);
    }
}

TEST_F(SceneObjectUtilsTest, SetSceneObjectActiveSwitchesTheOwnerOfALiveComponentOnly) {
    const Ref<SceneObject> owner = SceneObject::Create("Owner");
    const Ref<Pinger> pinger = owner->AddComponent<Pinger>();
    // This component sat on the owner, so a call that still reached the owner through the dead
    // handle would show up as an inactive owner below.
    const Ref<Plain> gone = owner->AddComponent<Plain>();
    Object::DestroyImmediate(gone);
    const std::unique_ptr<engine::Material> material = Object::New<engine::Material>();

    EXPECT_FALSE(SOU::SetSceneObjectActive(gone, false));
    EXPECT_FALSE(SOU::SetSceneObjectActive(material.get(), false));
    // Both refused calls asked for false, so an owner that is still active proves that they
    // changed nothing.
    EXPECT_TRUE(owner->ActiveSelf());

    EXPECT_TRUE(SOU::SetSceneObjectActive(pinger, false));
    EXPECT_FALSE(owner->ActiveSelf());
    // The component's own enabled flag was not touched; it follows the state of its scene object,
    // and comes back with it below.
    EXPECT_FALSE(pinger->isActiveAndEnabled());
    EXPECT_TRUE(SOU::SetSceneObjectActive(owner, true));
    EXPECT_TRUE(pinger->isActiveAndEnabled());
}

TEST_F(SceneObjectUtilsTest, ComponentLookupsFindClassesAndInterfacesOnTheOwner) {
    const Ref<SceneObject> owner = SceneObject::Create("Owner");
    const Ref<Pinger> first = owner->AddComponent<Pinger>();
    // Placed between the two Pingers, so that the array test shows both the filtering and the
    // component order.
    owner->AddComponent<Plain>();
    const Ref<Pinger> second = owner->AddComponent<Pinger>();
    const Ref<Transform> transform(&owner->transform());

    EXPECT_TRUE(SOU::GetComponentOrInterfaceFrom<IPing>(transform) == first);
    EXPECT_TRUE(SOU::GetComponentFrom<Pinger>(transform) == first);
    // A Pinger is not a Transform, so GetComponentFrom passes over the object itself and searches
    // its owner.
    EXPECT_TRUE(SOU::GetComponentFrom<Transform>(first) == transform);

    const std::optional<std::vector<Ref<IPing>>> all = SOU::GetComponentsOrInterfacesFrom<IPing>(transform);
    ASSERT_TRUE(all.has_value());
    // The owner also carries a Transform and a Plain, which must not be counted.
    ASSERT_EQ(all->size(), 2u);
    EXPECT_TRUE((*all)[0] == first);
    EXPECT_TRUE((*all)[1] == second);
    // A live object without such components gives an empty array, not none.
    const std::optional<std::vector<Ref<IPing>>> none =
        SOU::GetComponentsOrInterfacesFrom<IPing>(SceneObject::Create("Empty"));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());

    // A destroyed T is still given back as itself, with no liveness test; the lookup forms give none.
    Object::DestroyImmediate(second);
    // The type test is answered by the control block, which outlives the object, so the handle
    // comes back although nothing is behind it.
    const Ref<Pinger> itself = SOU::GetComponentFrom<Pinger>(second);
    EXPECT_TRUE(itself == second);
    EXPECT_TRUE(itself.IsSet());
    EXPECT_FALSE(itself.IsAlive());
    // The owner still has the live first Pinger, but a dead component no longer leads to its
    // owner, so the search never starts.
    EXPECT_FALSE(SOU::GetComponentOrInterfaceFrom<Pinger>(second).IsSet());
    EXPECT_FALSE(SOU::GetComponentsOrInterfacesFrom<Pinger>(second).has_value());
    EXPECT_FALSE(SOU::GetComponentFrom<Pinger>(nullptr).IsSet());
}

TEST_F(SceneObjectUtilsTest, GetRectTransformGivesOnlyARectangleTransform) {
    const Ref<SceneObject> panel = SceneObject::Create("Panel");
    // The added RectTransform becomes the object's transform, which is what the helper casts; the
    // checks below compare against this very component.
    const Ref<engine::RectTransform> rect = panel->AddComponent<engine::RectTransform>();
    const Ref<Plain> onPanel = panel->AddComponent<Plain>();
    EXPECT_TRUE(SOU::GetRectTransform(onPanel) == rect);
    EXPECT_TRUE(SOU::GetRectTransform(panel) == rect);
    // A scene object made without a RectTransform has a plain Transform, so the cast fails
    // although the object is live.
    EXPECT_FALSE(SOU::GetRectTransform(SceneObject::Create("World object")).IsSet());
    EXPECT_FALSE(SOU::GetRectTransform(nullptr).IsSet());
}

TEST(SceneObjectUtilsLayerTest, IsLayerMaskReadsTheBitAsASignedValue) {
    struct Case {
        std::int32_t mask;
        int layer;
        bool expected;
    };
    // In the row with layer 35, 35 & 31 is 3, so the tested bit is 8 and the mask 8 contains it.
    // For mask -1 and layer 30 the AND is 1073741824, still positive, while layer 31 gives the
    // lowest negative value.
    const Case cases[] = {
        {-1, 31, false},       // bit 31 makes the AND negative
        {1 << 8, 8, true},     //
        {1 << 8, 7, false},    //
        {-1, 0, true},         //
        {-1, 30, true},        //
        {0, 0, false},         //
        {1 << 3, 35, true},    // the layer is taken modulo 32
        {~(1 << 5), 5, false}, //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " layer " << c.layer);
        EXPECT_EQ(SOU::IsLayerMask(c.mask, c.layer), c.expected);
    }
}

TEST_F(SceneObjectUtilsTest, NamePathsJoinTheNamesRootFirst) {
    const Ref<SceneObject> canvas = SceneObject::Create("Canvas");
    const Ref<SceneObject> panel = SceneObject::Create("Panel", canvas->transform());
    const Ref<SceneObject> button = SceneObject::Create("Button", panel->transform());
    // These handles are used again after the canvas is destroyed, so they are taken from the live
    // objects here.
    const Ref<Transform> buttonTransform(&button->transform());
    const Ref<Transform> panelTransform(&panel->transform());
    const Ref<Transform> rootTransform(&canvas->transform());

    struct Case {
        Ref<Transform> transform;
        char separator;
        bool includeRoot;
        std::string expected;
    };
    // The live root without its own name and the unset transform both give an empty text, so the
    // transform form cannot tell them apart.
    const Case cases[] = {
        {buttonTransform, ':', true, "Canvas:Panel:Button"},
        {buttonTransform, '/', false, "Panel/Button"},
        {panelTransform, ':', false, "Panel"},
        {rootTransform, ':', true, "Canvas"},
        {rootTransform, ':', false, ""},
        {Ref<Transform>(), ':', true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SOU::GetTransformNamePath(c.transform, c.separator, c.includeRoot), c.expected);
    }
    // With the defaults the separator is ':' and the root is included.
    EXPECT_EQ(SOU::GetTransformNamePath(button), std::optional<std::string>("Canvas:Panel:Button"));
    EXPECT_EQ(SOU::GetTransformNamePath(button, '.', false), std::optional<std::string>("Panel.Button"));
    // The transform's local form drops the root; the scene object's keeps it.
    EXPECT_EQ(SOU::GetTransformLocalNamePath(buttonTransform), "Panel:Button");
    EXPECT_EQ(SOU::GetTransformLocalNamePath(button), std::optional<std::string>("Canvas:Panel:Button"));

    // Destroying the root frees its descendants too, which leaves the button's handles dead. The
    // transform form then answers with an empty text and the scene object forms with none.
    Object::DestroyImmediate(canvas);
    EXPECT_EQ(SOU::GetTransformNamePath(buttonTransform), "");
    EXPECT_EQ(SOU::GetTransformNamePath(button), std::nullopt);
    EXPECT_EQ(SOU::GetTransformLocalNamePath(button), std::nullopt);
}

TEST_F(SceneObjectUtilsTest, ReturnNonNullGivesTheLastLiveOtherElseItem) {
    // One row drives both the sequence form and the form with separate arguments, so the expected
    // result is stored as an index rather than as a reference.
    struct Case {
        const char* name;
        bool itemLive;
        std::vector<bool> othersLive;
        int expected; // -1: item, else the index among the others
    };
    const Case cases[] = {
        {"b and c live: c", true, {true, true}, 1},
        {"only b live: b", true, {true, false}, 0},
        {"neither: a, even dead", false, {false, false}, -1},
        {"one other, live", true, {true}, 0},
        {"one other, dead", true, {false}, -1},
        {"three others: the last live is the middle", true, {true, true, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A dead reference is made from a real object that is then freed, not from an unset Ref,
        // so that it can still be told apart from the other references when compared.
        const auto make = [](bool live) {
            Ref<SceneObject> object = SceneObject::Create();
            if (!live)
                Object::DestroyImmediate(object);
            return object;
        };
        const Ref<SceneObject> item = make(c.itemLive);
        std::vector<Ref<SceneObject>> others;
        for (const bool live : c.othersLive)
            others.push_back(make(live));
        // With a dead item and two dead others, the result must be the item itself: it is the
        // starting choice and is never tested for life.
        const Ref<SceneObject> expected = c.expected < 0 ? item : others[static_cast<std::size_t>(c.expected)];

        // The vector is a range of references, so this picks the sequence form; the branches below
        // spell out the same elements to reach the variadic form.
        EXPECT_TRUE(SOU::ReturnNonNull(item, others) == expected);
        if (others.size() == 1) {
            EXPECT_TRUE(SOU::ReturnNonNull(item, others[0]) == expected);
        } else if (others.size() == 2) {
            EXPECT_TRUE(SOU::ReturnNonNull(item, others[0], others[1]) == expected);
        } else {
            EXPECT_TRUE(SOU::ReturnNonNull(item, others[0], others[1], others[2]) == expected);
        }
    }
    const Ref<SceneObject> item = SceneObject::Create();
    // The cast gives the null pointer a sequence type, without which the template could not deduce
    // R.
    EXPECT_TRUE(SOU::ReturnNonNull(item, static_cast<const std::vector<Ref<SceneObject>>*>(nullptr)) == item);
}

} // namespace
