#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/physics2d_test_support.h"
#include "engine/physics2d/physics2d_testing.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A kinematic trigger item (made first, so its collider has the lower id and its side runs first)
// and a receiver collider standing alone, both unit boxes.
class TriggerContactTest : public testing::Physics2DFixture {
protected:
    void SetUp() override {
        Physics2DFixture::SetUp();
        _item = Make("Item", 5.0f, 0.0f);
        _body = _item->AddComponent<Rigidbody2D>();
        _body->SetBodyType(RigidbodyType2D::Kinematic);
        _itemCollider = _item->AddComponent<BoxCollider2D>();
        _itemCollider->SetIsTrigger(true);
        _receiver = Make("Receiver", 0.0f, 0.0f);
        _receiverCollider = _receiver->AddComponent<BoxCollider2D>();
    }

    void MoveItemTo(float x) { _item->transform().SetPosition(Vector3(x, 0.0f, 0.0f)); }

public: // for the case tables' lambdas
    Ref<SceneObject> _item;
    Ref<Rigidbody2D> _body;
    Ref<BoxCollider2D> _itemCollider;
    Ref<SceneObject> _receiver;
    Ref<BoxCollider2D> _receiverCollider;
};

// Box2D itself makes no contact between a kinematic and a static body; the trigger must still fire.
TEST_F(TriggerContactTest, KinematicTriggerMovedByTransformEntersStaysAndExits) {
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());

    MoveItemTo(0.5f); // overlaps the receiver by half a unit
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Receiver", "Receiver enter Item"));
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item stay Receiver", "Receiver stay Item"));

    MoveItemTo(1.1f); // a 0.1 gap
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item exit Receiver", "Receiver exit Item"));
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    // The transform stays where it was put: a kinematic body does not drift.
    EXPECT_FLOAT_EQ(_item->transform().position().x, 1.1f);
}

// The step keeps what it found while nothing moves; every kind of change is still seen after a quiet
// spell: the shape, the trigger flag, a parent's move, the body's own move, and a disabled body.
TEST_F(TriggerContactTest, ChangesAfterQuietStepsAreSeen) {
    const Ref<SceneObject> holder = Make("Holder", 0.0f, 0.0f);
    _receiver->transform().SetParent(&holder->transform());
    MoveItemTo(1.2f); // a 0.2 gap
    struct Case {
        const char* what;
        std::function<void(TriggerContactTest&)> change;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"receiver grown",
         [](TriggerContactTest& t) { t._receiverCollider->SetSize(Vector2(2.0f, 1.0f)); },
         {"Item enter Receiver", "Receiver enter Item"}},
        {"receiver shrunk",
         [](TriggerContactTest& t) { t._receiverCollider->SetSize(Vector2(1.0f, 1.0f)); },
         {"Item exit Receiver", "Receiver exit Item"}},
        {"receiver's parent moved",
         [](TriggerContactTest& t) { t._receiver->transform().parent()->SetPosition(Vector3(0.5f, 0.0f, 0.0f)); },
         {"Item enter Receiver", "Receiver enter Item"}},
        {"item no trigger",
         [](TriggerContactTest& t) { t._itemCollider->SetIsTrigger(false); },
         {"Item exit Receiver", "Receiver exit Item"}},
        {"item a trigger again",
         [](TriggerContactTest& t) { t._itemCollider->SetIsTrigger(true); },
         {"Item enter Receiver", "Receiver enter Item"}},
        {"body moved away",
         [](TriggerContactTest& t) { t._body->SetPosition(Vector2(3.0f, 0.0f)); },
         {"Item exit Receiver", "Receiver exit Item"}},
        {"item's offset back over it",
         [](TriggerContactTest& t) { t._itemCollider->SetOffset(Vector2(-2.0f, 0.0f)); },
         {"Item enter Receiver", "Receiver enter Item"}},
        {"body not simulated",
         [](TriggerContactTest& t) { t._body->SetSimulated(false); },
         {"Item exit Receiver", "Receiver exit Item"}},
        {"body simulated",
         [](TriggerContactTest& t) { t._body->SetSimulated(true); },
         {"Item enter Receiver", "Receiver enter Item"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i)
            Step();
        TakeLog();
        c.change(*this);
        Step();
        EXPECT_EQ(TakeLog(), c.log);
    }
    // A collider that comes or goes in a quiet spell is met, or no longer met, by the trigger.
    for (int i = 0; i < 3; ++i)
        Step();
    TakeLog();
    const Ref<SceneObject> newcomer = Make("Newcomer", 1.5f, 0.0f); // over the item's outline
    newcomer->AddComponent<BoxCollider2D>();
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Item enter Newcomer", "Newcomer enter Item", "Item stay Receiver",
                                                   "Receiver stay Item"}));
    Step();
    TakeLog();
    Object::DestroyImmediate(newcomer.TryGet());
    EXPECT_THAT(TakeLog(), ::testing::Contains("Item exit Newcomer")) << "its exits ran as it went";
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Item stay Receiver", "Receiver stay Item"}));
}

TEST_F(TriggerContactTest, TwoStaticCollidersNeverTouch) {
    _body->SetBodyType(RigidbodyType2D::Static);
    MoveItemTo(0.0f);
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    _body->SetBodyType(RigidbodyType2D::Kinematic);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Receiver", "Receiver enter Item"));
}

TEST_F(TriggerContactTest, IgnoredLayersGetNoContacts) {
    _item->SetLayer(9);
    _receiver->SetLayer(10);
    Physics2D::IgnoreLayerCollision(10, 9);
    const Ref<SceneObject> ground = Make("Ground", 20.0f, -1.0f);
    ground->SetLayer(9);
    ground->AddComponent<BoxCollider2D>()->SetSize(Vector2(10.0f, 1.0f));
    const Ref<SceneObject> crate = Make("Crate", 20.0f, 0.0f); // resting on the ground
    crate->SetLayer(10);
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>();

    MoveItemTo(0.5f);
    Run(0.5);
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_LT(crate->transform().position().y, -0.5f); // fell into the ground
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 10));
    EXPECT_THROW(Physics2D::IgnoreLayerCollision(32, 0), ArgumentOutOfRangeError);

    Physics2D::IgnoreLayerCollision(9, 10, false);
    Step();
    const std::vector<std::string> log = TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Item enter Receiver");
    EXPECT_EQ(log[1], "Receiver enter Item");
}

// Each way of leaving ends the contact on both sides, once, with the collider still readable.
TEST_F(TriggerContactTest, ContactEndsWhenAColliderItsBodyOrItsObjectLeaves) {
    struct Case {
        const char* name;
        std::function<void(TriggerContactTest&)> leave;
        bool atOnce; // before the frame ends
    };
    const Case cases[] = {
        {"collider disabled", [](TriggerContactTest& t) { t._itemCollider->SetEnabled(false); }, true},
        {"item deactivated", [](TriggerContactTest& t) { t._item->SetActive(false); }, true},
        {"body not simulated", [](TriggerContactTest& t) { t._body->SetSimulated(false); }, true},
        {"receiver disabled", [](TriggerContactTest& t) { t._receiverCollider->SetEnabled(false); }, true},
        {"collider destroyed now", [](TriggerContactTest& t) { Object::DestroyImmediate(t._itemCollider); }, true},
        {"collider destroyed", [](TriggerContactTest& t) { Object::Destroy(t._itemCollider); }, false},
        {"item destroyed", [](TriggerContactTest& t) { Object::Destroy(t._item); }, false},
        // Without its body the collider stands alone: static against static.
        {"body destroyed", [](TriggerContactTest& t) { Object::Destroy(t._body); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MoveItemTo(0.5f);
        Step();
        TakeLog();

        c.leave(*this);
        if (c.atOnce) {
            EXPECT_THAT(TakeLog(), ElementsAre("Item exit Receiver", "Receiver exit Item"));
            Step();
            EXPECT_THAT(TakeLog(), IsEmpty());
        } else {
            EXPECT_THAT(TakeLog(), IsEmpty());
            Step(); // the physics step still sees the pair; the destroy comes at the end of the frame
            EXPECT_THAT(TakeLog(), ElementsAre("Item stay Receiver", "Receiver stay Item", "Item exit Receiver",
                                               "Receiver exit Item"));
            Step();
            EXPECT_THAT(TakeLog(), IsEmpty());
        }
    }
}

TEST_F(TriggerContactTest, ReenablingStartsAFreshContact) {
    MoveItemTo(0.5f);
    Step();
    TakeLog();
    _itemCollider->SetEnabled(false);
    _itemCollider->SetEnabled(true);
    EXPECT_THAT(TakeLog(), ElementsAre("Item exit Receiver", "Receiver exit Item"));
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Receiver", "Receiver enter Item"));
}

// Callbacks go to the collider's scene object and to its body's (a parent here), disabled behaviours
// included, and the argument is the other collider.
TEST_F(TriggerContactTest, CallbacksReachTheBodysObjectAndDisabledBehaviours) {
    const Ref<SceneObject> cart = Make("Cart", 0.0f, 3.0f);
    cart->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    const Ref<SceneObject> wheel = SceneObject::Create("Wheel", cart->transform());
    wheel->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
    wheel->AddComponent<testing::ContactLog>()->SetEnabled(false);
    const Ref<CircleCollider2D> wheelCollider = wheel->AddComponent<CircleCollider2D>();
    wheelCollider->SetIsTrigger(true);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), cart->GetComponent<Rigidbody2D>());

    cart->transform().SetPosition(Vector3(0.0f, -1.0f, 0.0f)); // the wheel lands on the receiver
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Receiver enter Wheel", "Wheel enter Receiver", "Cart enter Receiver"));
}

// During one contact the receivers follow the components and the body of each side as they change.
TEST_F(TriggerContactTest, CallbacksFollowComponentsAndBodiesThatComeAndGo) {
    MoveItemTo(0.5f);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Receiver", "Receiver enter Item"));

    const Ref<testing::ContactLog> second = _receiver->AddComponent<testing::ContactLog>();
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item stay Receiver", "Receiver stay Item", "Receiver stay Item"));

    Object::DestroyImmediate(second);
    const Ref<SceneObject> crate = Make("Crate", 0.0f, 0.0f);
    crate->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    _receiver->transform().SetParent(crate->transform());
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item stay Receiver", "Receiver stay Item", "Crate stay Item"));

    // The body's end ends the contact; standing alone again, the receiver touches afresh.
    Object::DestroyImmediate(crate->GetComponent<Rigidbody2D>());
    EXPECT_THAT(TakeLog(), ElementsAre("Item exit Receiver", "Receiver exit Item", "Crate exit Item"));
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Receiver", "Receiver enter Item"));
}

// A dynamic box falls onto a lone ground box: solid contacts with their normals seen from each side.
TEST_F(TriggerContactTest, FallingBodyHitsTheGroundAndParts) {
    // Away from the fixture's pair.
    const Ref<SceneObject> ground = Make("Ground", 20.0f, -1.0f);
    const Ref<BoxCollider2D> groundCollider = ground->AddComponent<BoxCollider2D>();
    groundCollider->SetSize(Vector2(10.0f, 1.0f));
    const Ref<SceneObject> crate = Make("Crate", 20.0f, 2.0f);
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>();

    Run(1.0);
    const std::vector<std::string> log = TakeLog();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "Ground hit Crate");
    EXPECT_EQ(log[1], "Crate hit Ground");
    for (std::size_t i = 2; i < log.size(); ++i)
        EXPECT_TRUE(log[i] == "Ground touch Crate" || log[i] == "Crate touch Ground") << log[i];
    // Resting on the ground's top (y = -0.5) within Box2D's skins.
    EXPECT_NEAR(crate->transform().position().y, 0.0f, 0.03f);

    const Collision2D& seenByCrate = *crate->GetComponent<testing::ContactLog>()->lastCollision;
    EXPECT_EQ(seenByCrate.collider(), groundCollider);
    EXPECT_EQ(seenByCrate.otherCollider(), crate->GetComponent<BoxCollider2D>());
    EXPECT_FALSE(seenByCrate.rigidbody().IsSet());
    EXPECT_EQ(seenByCrate.sceneObject(), ground);
    ASSERT_GE(seenByCrate.contactCount(), 1);
    EXPECT_NEAR(seenByCrate.GetContact(0).normal.y, 1.0f, 1e-5f); // from the ground up to the crate
    EXPECT_NEAR(seenByCrate.GetContact(0).point.y, -0.5f, 0.03f);
    const Collision2D& seenByGround = *ground->GetComponent<testing::ContactLog>()->lastCollision;
    EXPECT_EQ(seenByGround.sceneObject(), crate);
    EXPECT_EQ(seenByGround.rigidbody(), crate->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-5f);
    EXPECT_THROW(seenByGround.GetContact(seenByGround.contactCount()), ArgumentOutOfRangeError);

    groundCollider->SetEnabled(false);
    EXPECT_THAT(TakeLog(), ElementsAre("Ground part Crate", "Crate part Ground"));
    EXPECT_EQ(crate->GetComponent<testing::ContactLog>()->lastCollision->contactCount(), 0);
}

// A callback that disables the other collider during its enter: the other side gets neither an enter
// nor an exit, the first side gets its exit at once.
class DisableOnEnter : public Behaviour {
public:
    Ref<Collider2D> victim;

protected:
    void OnTriggerEnter2D(Collider2D&) override { victim->SetEnabled(false); }
};

TEST_F(TriggerContactTest, CallbackThatEndsTheContactKeepsBothSidesConsistent) {
    _item->AddComponent<DisableOnEnter>()->victim = _receiverCollider;
    MoveItemTo(0.5f);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Receiver", "Item exit Receiver"));
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TriggerContactTest, InjectedContactHoldsUntilEndedOrLeft) {
    // Far apart: only the injection makes them touch.
    testing::BeginContact2D(*_receiverCollider, *_itemCollider);
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Receiver", "Receiver enter Item"));
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item stay Receiver", "Receiver stay Item"));
    testing::BeginContact2D(*_itemCollider, *_receiverCollider); // not entered twice
    testing::EndContact2D(*_itemCollider, *_receiverCollider);
    EXPECT_THAT(TakeLog(), ElementsAre("Item exit Receiver", "Receiver exit Item"));
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());

    testing::BeginContact2D(*_itemCollider, *_receiverCollider);
    TakeLog();
    _receiver->SetActive(false);
    EXPECT_THAT(TakeLog(), ElementsAre("Item exit Receiver", "Receiver exit Item"));
    EXPECT_THROW(testing::BeginContact2D(*_itemCollider, *_receiverCollider), InvalidOperationError);
}

} // namespace
} // namespace engine
