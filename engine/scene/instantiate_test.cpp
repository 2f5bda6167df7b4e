/*
 * Checks cloning against a small template: Customer at (1, 2, 3), with Body under it and Cart
 * under Body. Wiring components on Customer and Cart refer to each other's objects and to a
 * Counter outside the template, so a clone shows which references were redirected. Their callbacks
 * write to g_calls, which records what ran and in what order. Further tests cover placement,
 * component originals, unregistered types, rect layout and null originals.
 */
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Shared by all tests in the file, so SetUp clears it.
std::vector<std::string> g_calls;

// A component wired to parts of its template and to something outside it.
class Wiring : public Behaviour {
public:
    // Lists the fields a clone receives. cartAliveInAwake is left out, so a true value in a clone
    // can only come from its own Awake.
    static void Reflect(TypeBuilder<Wiring>& type) {
        type.Base<Behaviour>()
            .Field("_cart", &Wiring::_cart)
            .Field("_body", &Wiring::_body)
            .Field("_outside", &Wiring::_outside)
            .Field("_parts", &Wiring::_parts)
            .Field("_count", &Wiring::_count);
    }

    Ref<SceneObject> _cart;
    Ref<Transform> _body;
    Ref<SceneObject> _outside;
    // Holds base-class references, to check that elements of a vector are redirected as well as
    // single fields.
    std::vector<Ref<Component>> _parts;
    int _count = 0;
    bool cartAliveInAwake = false;

protected:
    void Awake() override {
        g_calls.push_back(name() + ".Awake");
        // Samples _cart while Awake runs. A reference not yet copied would be unset, and one not
        // redirected would still point into the template; both give false.
        cartAliveInAwake = _cart.IsAlive() && _cart->IsTemplate() == false;
    }
    void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
};

// Not registered: its clone keeps its defaults.
class Loose : public Behaviour {
public:
    int value = 0;
};

class InstantiateTest : public testing::WorldFixture {
protected:
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        // The string is also the name that AddComponent("Wiring") looks up. Loose is deliberately
        // not registered.
        registry.Register<Wiring>("Wiring");
    }
    void SetUp() override {
        WorldFixture::SetUp();
        g_calls.clear();
        outside = SceneObject::Create("Counter");
        prefab = SceneObject::CreateTemplate("Customer");
        // Creating an object under the template's transform makes it part of the template, so none
        // of the components added below run callbacks.
        body = SceneObject::Create("Body", prefab->transform());
        cart = SceneObject::Create("Cart", body->transform());
        wiring = prefab->AddComponent<Wiring>();
        wiring->_cart = cart;
        wiring->_body = &body->transform();
        wiring->_outside = outside;
        // One element points at a child's transform and the other at the component itself,
        // covering a reference down the tree and a self-reference.
        wiring->_parts = {Ref<Component>(&cart->transform()), Ref<Component>(wiring.TryGet())};
        wiring->_count = 3;
        // Body and Cart keep zero local positions, so they move with the root.
        prefab->transform().SetPosition({1.0f, 2.0f, 3.0f});
        cartWiring = cart->AddComponent<Wiring>();
        // Points back up to the root. When Customer is cloned the target is inside the copied
        // tree; when only Cart is cloned it is outside, and the tests use both cases.
        cartWiring->_cart = prefab;
    }

    Ref<SceneObject> outside, prefab, body, cart;
    Ref<Wiring> wiring, cartWiring;
};

TEST_F(InstantiateTest, InternalReferencesPointIntoTheCloneExternalOnesStay) {
    Ref<SceneObject> clone = Instantiate(prefab, Vector3{5.0f, 0.0f, 0.0f}, Quaternion::identity);
    ASSERT_TRUE(clone.IsAlive());
    EXPECT_EQ(clone->name(), "Customer(Clone)");
    // The original is a template but the clone is placed in the scene, so it must not count as
    // one.
    EXPECT_FALSE(clone->IsTemplate());
    EXPECT_TRUE(clone->ActiveInHierarchy());
    Transform* cloneBody = clone->transform().Find("Body");
    Transform* cloneCart = clone->transform().Find("Body/Cart");
    ASSERT_NE(cloneBody, nullptr);
    ASSERT_NE(cloneCart, nullptr);

    Ref<Wiring> copy = clone->GetComponent<Wiring>();
    EXPECT_EQ(copy->_cart, Ref<SceneObject>(&cloneCart->sceneObject()));
    EXPECT_EQ(copy->_body, Ref<Transform>(cloneBody));
    // Counter is not under Customer, so it has no clone and the reference is carried over as it
    // is.
    EXPECT_EQ(copy->_outside, outside);
    ASSERT_EQ(copy->_parts.size(), 2u);
    EXPECT_EQ(copy->_parts[0], Ref<Transform>(cloneCart));
    // The self-reference must follow the component to its copy.
    EXPECT_EQ(copy->_parts[1], copy);
    EXPECT_EQ(copy->_count, 3);
    EXPECT_EQ(cloneCart->GetComponent<Wiring>()->_cart, clone) << "a reference back up to the root";

    // The template is untouched and ran nothing; the clone's callbacks ran, depth first, before return.
    EXPECT_EQ(wiring->_cart, cart);
    EXPECT_EQ(wiring->_parts[1], wiring);
    // Body has no Wiring and adds no entry. Each object finishes Awake and OnEnable before its
    // child begins. The root already has its suffix when Awake runs, while Cart keeps its plain
    // name. The list would also contain template calls if any had run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Customer(Clone).Awake", "Customer(Clone).OnEnable", "Cart.Awake",
                                                 "Cart.OnEnable"}));
    EXPECT_TRUE(copy->cartAliveInAwake) << "fields are copied before Awake";
    EXPECT_TRUE(Vector3(5.0f, 0.0f, 0.0f) == clone->transform().position());
    EXPECT_TRUE(Vector3(1.0f, 2.0f, 3.0f) == prefab->transform().position());
}

// Holder is at (10, 0, 0) and the original at (1, 2, 3), so each rule gives a position that tells
// it apart: keeping the local place gives 1 + 10 = 11 in x, and keeping the world place gives 1.
TEST_F(InstantiateTest, PlacementFollowsTheOverloads) {
    Ref<SceneObject> holder = SceneObject::Create("Holder");
    holder->transform().SetPosition({10.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Holder is passed
        // to every case, and the first ignores it.
        Ref<SceneObject> (*make)(const Ref<SceneObject>&, Transform*);
        Vector3 world;
        bool underHolder;
    };
    const Case cases[] = {
        {"alone keeps the original's world place",
         [](const Ref<SceneObject>& p, Transform*) { return Instantiate(p); },
         {1.0f, 2.0f, 3.0f},
         false},
        {"under a parent keeps the local place",
         [](const Ref<SceneObject>& p, Transform* h) { return Instantiate(p, h); },
         {11.0f, 2.0f, 3.0f},
         true},
        {"under a parent in world space",
         [](const Ref<SceneObject>& p, Transform* h) { return Instantiate(p, h, true); },
         {1.0f, 2.0f, 3.0f},
         true},
        {"at a world position under a parent",
         [](const Ref<SceneObject>& p, Transform* h) {
             // The position is a world value, so Holder's offset of 10 must not be added.
             return Instantiate(p, Vector3{0.0f, 1.0f, 0.0f}, Quaternion::identity, h);
         },
         {0.0f, 1.0f, 0.0f},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<SceneObject> clone = c.make(prefab, &holder->transform());
        EXPECT_TRUE(c.world == clone->transform().position());
        // Comparing the result with a bool also checks that the first case is not under Holder.
        EXPECT_EQ(clone->transform().parent() == &holder->transform(), c.underHolder);
    }
}

TEST_F(InstantiateTest, AComponentCloneCopiesItsSceneObjectAndGivesTheMatchingComponent) {
    // A Ref to a component selects the template overload, which clones all of Cart but returns the
    // copy of this Wiring.
    Ref<Wiring> copy = Instantiate(cartWiring);
    ASSERT_TRUE(copy.IsAlive());
    EXPECT_NE(copy, cartWiring);
    EXPECT_EQ(copy->sceneObject().name(), "Cart(Clone)");
    // The original sits under Body, but a clone made without a parent is a root.
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->_cart, prefab) << "the template root lies outside what was cloned";
}

TEST_F(InstantiateTest, UnregisteredComponentsKeepTheirDefaultsAndAreReported) {
    // Loose is given a value other than its default, so the 0 below shows that the field was not
    // copied.
    prefab->AddComponent<Loose>()->value = 9;
    Ref<SceneObject> clone = Instantiate(prefab);
    // An unregistered component is still created; only its fields are left alone.
    ASSERT_TRUE(clone->GetComponent<Loose>().IsAlive());
    EXPECT_EQ(clone->GetComponent<Loose>()->value, 0);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "not registered"));
}

TEST_F(InstantiateTest, ComponentsAddedByTypeNameCloneThroughTheRegistry) {
    // The template already has the Wiring from SetUp, so this is the second one and its clone is
    // copies[1].
    Ref<Component> byName = prefab->AddComponent("Wiring");
    ASSERT_TRUE(byName.IsAlive());
    byName.As<Wiring>()->_count = 5;
    Ref<SceneObject> clone = Instantiate(prefab);
    std::vector<Ref<Wiring>> copies = clone->GetComponents<Wiring>();
    ASSERT_EQ(copies.size(), 2u);
    // The first Wiring has a count of 3, so 5 shows that each clone got the fields of its own
    // original.
    EXPECT_EQ(copies[1]->_count, 5);
    // An unknown type name gives an unset Ref and does not throw.
    EXPECT_FALSE(prefab->AddComponent("NoSuchType").IsSet());
}

TEST_F(InstantiateTest, RectsOfAUiTemplateLayOutInsideTheirNewParent) {
    // A screen template stretched over its parent, with a panel 30 px in from its lower-left corner
    // and a badge at that panel's lower-left: built with no parent, so its stretch had nothing to fill.
    Ref<SceneObject> screen = SceneObject::CreateTemplate("Screen");
    Ref<RectTransform> screenRect = screen->AddComponent<RectTransform>();
    screenRect->SetAnchorMin(Vector2::zero);
    screenRect->SetAnchorMax(Vector2::one);
    screenRect->SetSizeDelta(Vector2::zero);
    // With anchors and pivot all at zero, the anchored position is the offset from the parent's
    // lower-left corner to the child's, and position() reports that same corner.
    const auto corner = [](Transform& parent, const char* name, const Vector2& at, const Vector2& size) {
        Ref<RectTransform> rect = SceneObject::Create(name, parent)->AddComponent<RectTransform>();
        rect->SetAnchorMin(Vector2::zero);
        rect->SetAnchorMax(Vector2::zero);
        rect->SetPivot(Vector2::zero);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return rect;
    };
    Ref<RectTransform> panel = corner(screen->transform(), "Panel", Vector2(30.0f, 30.0f), Vector2(100.0f, 50.0f));
    corner(*panel, "Badge", Vector2::zero, Vector2(10.0f, 10.0f));

    Ref<SceneObject> host = SceneObject::Create("Host");
    Ref<RectTransform> hostRect = host->AddComponent<RectTransform>();
    hostRect->SetSizeDelta(Vector2(400.0f, 200.0f)); // centred on the origin: lower-left at (-200, -100)
    Ref<SceneObject> shown = Instantiate(screen, &host->transform(), false);
    Transform& clonedPanel = shown->transform().GetChild(0);
    // The stretched screen fills the host, so its lower-left is (-200, -100), and the panel's
    // inset of 30 brings it to (-170, -70).
    EXPECT_TRUE(clonedPanel.position() == Vector3(-170.0f, -70.0f, 0.0f)) << clonedPanel.position().x;
    // The badge has no offset, so it shares the panel's corner. That holds only if the layout
    // reaches grandchildren after their parents.
    EXPECT_TRUE(clonedPanel.GetChild(0).position() == Vector3(-170.0f, -70.0f, 0.0f));
}

TEST_F(InstantiateTest, RectsUnderASizedRectOfTheTemplateKeepTheirPlaceInAClone) {
    // A 200 x 100 area centred on the template's origin with a button 20 px in from its lower-left:
    // the clone, instantiated with no parent or at a point, has the button where the template has it.
    Ref<SceneObject> root = SceneObject::CreateTemplate("Root");
    Ref<SceneObject> area = SceneObject::Create("Area", root->transform());
    area->AddComponent<RectTransform>()->SetSizeDelta(Vector2(200.0f, 100.0f));
    Ref<RectTransform> button = SceneObject::Create("Button", area->transform())->AddComponent<RectTransform>();
    button->SetAnchorMin(Vector2::zero);
    button->SetAnchorMax(Vector2::zero);
    button->SetPivot(Vector2::zero);
    button->SetSizeDelta(Vector2(40.0f, 20.0f));
    button->SetAnchoredPosition(Vector2(20.0f, 20.0f));
    // The area's lower-left is (-100, -50), and the inset of 20 gives (-80, -30). Checking the
    // template first shows that the clones are compared with a correct layout.
    ASSERT_TRUE(button->position() == Vector3(-80.0f, -30.0f, 0.0f));

    // The temporary Ref ends with this statement, but the scene keeps the clone, so the Transform
    // reference remains usable.
    Transform& plain = Instantiate(root)->transform().GetChild(0).GetChild(0);
    EXPECT_TRUE(plain.position() == Vector3(-80.0f, -30.0f, 0.0f)) << plain.position().x;
    Transform& moved =
        Instantiate(root, Vector3(5.0f, 0.0f, 0.0f), Quaternion::identity)->transform().GetChild(0).GetChild(0);
    // The root moves by 5 in x and the button with it: -80 + 5 = -75.
    EXPECT_TRUE(moved.position() == Vector3(-75.0f, -30.0f, 0.0f)) << moved.position().x;
}

// Covers both kinds of null: a Ref that was never set, and one whose object has been destroyed.
TEST_F(InstantiateTest, ANullOriginalIsAnArgumentError) {
    EXPECT_THROW(Instantiate(Ref<SceneObject>()), ArgumentError);
    Ref<SceneObject> gone = SceneObject::Create();
    // Destroys the object at once, so gone is already dead when Instantiate receives it.
    Object::DestroyImmediate(gone);
    EXPECT_THROW(Instantiate(gone), ArgumentError);
}

} // namespace
} // namespace engine
