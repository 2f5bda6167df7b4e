/*
 * Checks how pointer events travel from the forwarder to its chosen object, and from the custom
 * trigger to its own entries or a handler above it. Small test components write what they receive
 * into one shared log, and each case reads and empties that log through Take() before comparing.
 * The last case covers the UI buffer, which answers by the type of the stored value.
 */
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "toolkit/ui/pointer/custom_event_trigger.h"
#include "toolkit/ui/pointer/event_data_message.h"
#include "toolkit/ui/pointer/ui_buffer.h"
#include "toolkit/ui/pointer/ui_pointer_event_forwarder.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrov::Utilities::Ui {
namespace {

using engine::PointerEventData;
using engine::Ref;
using engine::SceneObject;

// Static because the components writing to it are created by the engine and hold no link to the
// fixture. It outlives each test, so SetUp has to clear it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Answers the click and down roles.
class ClickHandler : public engine::Behaviour, public engine::IPointerClickHandler, public engine::IPointerDownHandler {
public:
    static void Reflect(engine::TypeBuilder<ClickHandler>& type) { type.Base<engine::Behaviour>(); }
    // The object's name in front shows which handler answered, not merely that one did.
    void OnPointerClick(PointerEventData&) override { Calls().push_back(sceneObject().name() + ":click"); }
    void OnPointerDown(PointerEventData&) override { Calls().push_back(sceneObject().name() + ":down"); }
};

// Takes the forwarded record by message only.
class MessageProbe : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<MessageProbe>& type) {
        // The registered name is what a message looks for, so the C++ method may be called Click.
        // The class does not implement the click role, which leaves the message as the only way to
        // reach it.
        type.Base<engine::Behaviour>().Method("OnPointerClick", &MessageProbe::Click);
    }
    void Click(EventDataMessage message) {
        // A missing record gets its own text, so a message that arrives without its data fails the
        // comparison.
        Calls().push_back(message.data != nullptr ? "message:click" : "message:none");
    }
};

class PointerForwardingTest : public testing::UiToolkitFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        UiToolkitFixture::RegisterTypes(registry);
        // Test components must be registered like the toolkit's own before AddComponent can create
        // them.
        registry.Register<ClickHandler>("ClickHandler");
        registry.Register<MessageProbe>("MessageProbe");
    }
    void SetUp() override {
        UiToolkitFixture::SetUp();
        Calls().clear();
        forwarder = SceneObject::Create("Graphic")->AddComponent<UIPointerEventForwarder>();
    }
    void Click() {
        // A new record for each click, so a used mark or other state from an earlier event cannot
        // leak in.
        PointerEventData e = Pointer(0, {});
        forwarder->OnPointerClick(e);
    }
    // Hands over the log and leaves an empty one behind, so the next expectation sees only later
    // calls.
    static std::vector<std::string> Take() { return std::exchange(Calls(), {}); }

    Ref<UIPointerEventForwarder> forwarder;
};

TEST_F(PointerForwardingTest, ForwarderCallsAHandlerOrSendsAMessage) {
    // The forwarding object may be given as a component, as here, or as a scene object, as further
    // down.
    forwarder->SetForwardingObject(SceneObject::Create("Handler")->AddComponent<ClickHandler>());
    Click();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Handler:click"}));

    Ref<SceneObject> plain = SceneObject::Create("Plain");
    plain->AddComponent<MessageProbe>();
    forwarder->SetForwardingObject(plain);
    Click();
    EXPECT_EQ(Take(), (std::vector<std::string>{"message:click"}));

    // After the target is destroyed a click does nothing, and the getter reports no object rather
    // than a dead one.
    engine::Object::DestroyImmediate(plain);
    Click();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(forwarder->ForwardingObject().IsSet());
}

TEST_F(PointerForwardingTest, ForwarderDiscardsTheClickThatEndsADrag) {
    forwarder->SetForwardingObject(SceneObject::Create("Handler")->AddComponent<ClickHandler>());
    // With cancelling on, only the click after the end drag arrives, giving 1; with it off, both
    // arrive, giving 2.
    for (bool cancels : {true, false}) {
        SCOPED_TRACE(cancels);
        forwarder->SetDragCancelsClick(cancels);
        PointerEventData e = Pointer(0, {});
        forwarder->OnBeginDrag(e);
        forwarder->OnPointerClick(e); // the release's click comes before its end drag
        forwarder->OnEndDrag(e);
        Click();
        EXPECT_EQ(Take().size(), cancels ? 1u : 2u);
    }
}

TEST_F(PointerForwardingTest, ForwarderPassesUsedEventsUnlessAskedToIgnoreThem) {
    forwarder->SetForwardingObject(SceneObject::Create("Handler")->AddComponent<ClickHandler>());
    // The same used record is sent twice, so the setting alone explains the different results.
    PointerEventData used = Pointer(0, {});
    used.Use();
    forwarder->OnPointerClick(used);
    EXPECT_EQ(Take().size(), 1u);
    forwarder->SetIgnoreUsedEvent(true);
    forwarder->OnPointerClick(used);
    EXPECT_TRUE(Take().empty());
}

// Builds on the forwarding fixture for its registered types and log. The forwarder made there gets
// no target and takes no part in these cases.
class CustomEventTriggerTest : public PointerForwardingTest {
protected:
    void SetUp() override {
        PointerForwardingTest::SetUp();
        // The trigger sits one level below the handler and starts without entries, so by default
        // its events end up at "Parent".
        parent = SceneObject::Create("Parent");
        parent->AddComponent<ClickHandler>();
        Ref<SceneObject> child = SceneObject::Create("Child", parent->transform());
        trigger = child->AddComponent<CustomEventTrigger>();
    }
    void AddEntry(engine::EventTriggerType kind) {
        engine::EventTriggerEntry entry;
        entry.eventID = kind;
        // Logs a fixed word, so a run entry is told apart from an event handled by the parent.
        entry.callback.AddListener([](engine::BaseEventData&) { Calls().push_back("entry"); });
        trigger->triggers().push_back(std::move(entry));
    }
    void Down() {
        PointerEventData e = Pointer(0, {});
        trigger->OnPointerDown(e);
    }

    Ref<SceneObject> parent;
    Ref<CustomEventTrigger> trigger;
};

TEST_F(CustomEventTriggerTest, KindsWithoutAnEntryPassUpToTheNearestHandler) {
    Down();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Parent:down"}));
    // Once the kind has an entry, the parent no longer hears of it: the log holds "entry" alone.
    AddEntry(engine::EventTriggerType::PointerDown);
    Down();
    EXPECT_EQ(Take(), (std::vector<std::string>{"entry"}));
}

TEST_F(CustomEventTriggerTest, UnusableTargetHoldsEveryKindBack) {
    Ref<engine::Button> button = trigger->sceneObject().AddComponent<engine::Button>();
    trigger->SetTarget(button);
    // The button stays non-interactable for the rest of the case, so the later pass-through is due
    // to the ignore flag and not to a usable target.
    button->SetInteractable(false);
    Down();
    EXPECT_TRUE(Take().empty());
    trigger->SetIgnoreTargetInteractable(true);
    Down();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Parent:down"}));
}

TEST_F(CustomEventTriggerTest, ClickDuringADragIsDropped) {
    PointerEventData e = Pointer(0, {});
    // This drag also goes up, but ClickHandler has no drag role, so the log stays empty and the
    // check below concerns the click alone.
    trigger->OnDrag(e);
    trigger->OnPointerClick(e);
    EXPECT_TRUE(Take().empty());
    // Ends the drag, after which the same record passes as a click.
    trigger->OnEndDrag(e);
    trigger->OnPointerClick(e);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Parent:click"}));
}

TEST_F(PointerForwardingTest, BufferAnswersByKind) {
    Ref<UIBuffer> buffer = SceneObject::Create("Buffer")->AddComponent<UIBuffer>();
    buffer->SetBuffer(engine::Value(3));
    EXPECT_TRUE(buffer->IsType<std::int32_t>());
    EXPECT_EQ(buffer->GetObject<std::int32_t>(), 3);
    EXPECT_FALSE(buffer->IsType<std::string>());
    // Asking for another type yields that type's default and does not convert the stored 3 to
    // text.
    EXPECT_EQ(buffer->GetObject<std::string>(), "");
    // An empty value has no type, so even the type held before no longer matches.
    buffer->SetBuffer(engine::Value());
    EXPECT_FALSE(buffer->IsType<std::int32_t>());
}

} // namespace
} // namespace Kestrov::Utilities::Ui
