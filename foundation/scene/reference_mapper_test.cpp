/*
 * Runs ReferenceMapper inside a small test world and checks its two layers: the static registries
 * that find a mapper, and the table that finds an object by name within it. The fixture registers
 * the types, builds a tip template and counts logged duplicate warnings; the tests then drive
 * creation, cloning, validation, destruction and frame steps. Much depends on order: which mapper
 * was added first, whether a table was built before a setter ran, and how many frames have passed
 * since the mapper appeared.
 */
#include "foundation/scene/reference_mapper.h"

#include "engine/assets/sprite.h"
#include "engine/base/log.h"
#include "engine/math/color.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/serial/record_json.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kestrov::Utilities {
namespace {

using engine::Image;
using engine::Ref;
using engine::SceneObject;
using engine::Text;
using Pair = ReferenceMapper::ReferencePair;

// DuplicateWarnings compares whole entries, so this has to equal the text RebuildReferences logs
// character for character. The adjacent literals join with nothing between them, so the space that
// ends the first one is part of the message.
constexpr std::string_view kDuplicateWarning =
    "[Reference Mapper] Duplicated reference name Detected. The duplication will be discarded. This will "
    "potentially lead to unexpected behaviour...";

class ReferenceMapperTest : public engine::testing::WorldFixture {
protected:
    // The override replaces the base step, so it calls that first to keep the fixture's own types,
    // then adds the UI kinds and the mapper, which the tests create, clone and fill from JSON.
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        engine::RegisterUiTypes(registry);
        RegisterFoundationTypes(registry);
    }

    // A child of `parent` named `name` with a component T.
    template <class T>
    static Ref<T> AddPart(const Ref<SceneObject>& parent, const std::string& name) {
        // Each part sits on its own child, so a test can destroy one part while the mapper on the
        // parent lives on, and the child's name serves as the default mapped name.
        return SceneObject::Create(name, parent->transform())->AddComponent<T>();
    }

    // The tip's floating text: a root with a mapper that names the label's Text "Text".
    Ref<SceneObject> MakeTipTemplate(const std::string& globalId = {}) {
        Ref<SceneObject> tip = SceneObject::CreateTemplate("FloatingText");
        Ref<Text> label = AddPart<Text>(tip, "Label");
        label->SetText("Tip");
        Ref<ReferenceMapper> mapper = tip->AddComponent<ReferenceMapper>();
        // The mapped name "Text" differs from the child's name "Label", so a lookup through the
        // mapper can't succeed by matching the hierarchy. EXPECT is used because gtest's ASSERT
        // macros need a function that returns void.
        EXPECT_TRUE(mapper->AddReferenceObject(label, "Text"));
        if (!globalId.empty()) {
            // The identifier has no public setter, so it is written through its stored field. The
            // text is pasted in unescaped: "Tip" gives {"_globalID":"Tip"}, while an id with a
            // quote or a backslash would break the JSON.
            engine::ReadRecordJsonOverlay(*mapper, R"({"_globalID":")" + globalId + R"("})");
            mapper->Validate(); // the editor's step that hashes the identifier
        }
        return tip;
    }

    // Reaches the label through the hierarchy, not the mapper, so it can confirm what the mapper
    // changed. Nothing here checks for a missing child; pass only tips from MakeTipTemplate or
    // their clones.
    static Ref<Text> LabelOf(const Ref<SceneObject>& tip) {
        return tip->transform().Find("Label")->GetComponent<Text>();
    }

    // Counts over the whole log without clearing it, so expected values add up across rebuilds: 1
    // after the first, 2 after the second.
    int DuplicateWarnings() {
        int count = 0;
        for (const engine::LogEntry& entry : log().Entries()) {
            if (entry.level == engine::LogLevel::Warning && entry.text == kDuplicateWarning) ++count;
        }
        return count;
    }
};

TEST_F(ReferenceMapperTest, SetTextOnAnInstantiatedTipChangesTheCloneOnly) {
    const Ref<SceneObject> tip = MakeTipTemplate();
    const Ref<SceneObject> clone = engine::Instantiate(tip);
    const Ref<ReferenceMapper> mapper = clone->GetComponent<ReferenceMapper>();
    ASSERT_TRUE(mapper);

    // The pair was configured on the template, so this works only if cloning redirects its
    // reference to the clone's own label. The clone is active, so enabling it has already built
    // the table that setters rely on.
    mapper->SetText("Text", "+$5");
    EXPECT_EQ(LabelOf(clone)->text(), "+$5");
    EXPECT_EQ(LabelOf(tip)->text(), "Tip");

    mapper->SetText(ReferenceMapper::HashName("Text"), 12); // any value, by its text form
    EXPECT_EQ(LabelOf(clone)->text(), "12");
    EXPECT_EQ(LabelOf(tip)->text(), "Tip");

    // Only the live clone registers; the template gets no life cycle.
    EXPECT_EQ(ReferenceMapper::GetReferenceMapper(clone), mapper);
    EXPECT_FALSE(ReferenceMapper::GetReferenceMapper(tip).IsSet());
}

// The registry is keyed by scene object and the lookup doesn't climb to parents: a component
// beside the mapper finds it, one on a child doesn't.
TEST_F(ReferenceMapperTest, SceneObjectRegistryAnswersForTheObjectAndItsComponentsOnly) {
    const Ref<SceneObject> panel = SceneObject::Create("Panel");
    const Ref<ReferenceMapper> mapper = panel->AddComponent<ReferenceMapper>();
    const Ref<Image> image = panel->AddComponent<Image>();
    const Ref<Text> childText = AddPart<Text>(panel, "Child");
    const std::unique_ptr<engine::Sprite> sprite = engine::Object::New<engine::Sprite>();

    struct Case {
        const char* what;
        Ref<engine::Object> target;
        Ref<ReferenceMapper> expected;
    };
    // An empty Ref in the last column means the lookup must come back unset. The sprite is an
    // asset with no scene object, so there is no key to look up.
    const Case cases[] = {
        {"its scene object", panel, mapper},
        {"its transform", Ref<engine::Object>(&panel->transform()), mapper},
        {"another component", image, mapper},
        {"the mapper itself", mapper, mapper},
        {"a child's component", childText, {}},
        {"an asset", sprite.get(), {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReferenceMapper::GetReferenceMapper(c.target), c.expected);
    }

    engine::Object::DestroyImmediate(panel);
    EXPECT_FALSE(ReferenceMapper::GetReferenceMapper(childText).IsSet());
}

TEST_F(ReferenceMapperTest, FirstMapperOfASceneObjectWinsAndDestroyingEitherRemovesIt) {
    // Each pass makes a new slot, so the mapper that survives the first pass sits under another
    // scene object and can't affect the second.
    for (const int destroyed : {0, 1}) {
        SCOPED_TRACE(destroyed == 0 ? "destroy the first" : "destroy the second");
        const Ref<SceneObject> slot = SceneObject::Create("MoneySlot");
        // A braced list is evaluated left to right, so mappers[0] is certain to be added, and so
        // registered, before mappers[1].
        const Ref<ReferenceMapper> mappers[] = {slot->AddComponent<ReferenceMapper>(),
                                                slot->AddComponent<ReferenceMapper>()};
        EXPECT_EQ(ReferenceMapper::GetReferenceMapper(slot), mappers[0]);
        // The entry belongs to the slot, not to one mapper: destroying the second clears it
        // although it names the first, and destroying the first doesn't promote the second.
        engine::Object::DestroyImmediate(mappers[destroyed]);
        EXPECT_FALSE(ReferenceMapper::GetReferenceMapper(slot).IsSet());
    }
}

TEST_F(ReferenceMapperTest, GlobalRegistryMapsAnIdentifierToItsFirstLiveMapper) {
    const Ref<SceneObject> tip = MakeTipTemplate("Tip");
    EXPECT_FALSE(ReferenceMapper::GetReferenceMapper("Tip").IsSet()) << "a template is not registered";

    const Ref<SceneObject> first = engine::Instantiate(tip);
    engine::Instantiate(tip); // a second live mapper under the same identifier
    const Ref<ReferenceMapper> firstMapper = first->GetComponent<ReferenceMapper>();
    EXPECT_EQ(ReferenceMapper::GetReferenceMapper("Tip"), firstMapper);
    // Two lookups in a row: "Tip" leads to the first clone's mapper, then "Text" leads to that
    // clone's label. Both clones have a "Text", so comparing with the first label shows which
    // mapper answered.
    EXPECT_EQ(ReferenceMapper::GetRefObjectFrom("Tip", "Text"), Ref<engine::Object>(LabelOf(first)));

    struct Case {
        const char* globalId;
        const char* name;
    };
    // Covers an empty text on either side or both, an identifier nobody registered, and a known
    // mapper without the name. All end in an unset Ref.
    const Case none[] = {{"", "Text"}, {"Tip", ""}, {"", ""}, {"Other", "Text"}, {"Tip", "Missing"}};
    for (const Case& c : none) {
        SCOPED_TRACE(std::string(c.globalId) + "/" + c.name);
        EXPECT_FALSE(ReferenceMapper::GetRefObjectFrom(c.globalId, c.name).IsSet());
    }
    EXPECT_FALSE(ReferenceMapper::GetReferenceMapper("").IsSet());

    // The entry goes with its mapper; the second one does not take over.
    engine::Object::Destroy(first);
    // Destroy is deferred, unlike the DestroyImmediate used elsewhere, so a frame has to run
    // before the entry is gone.
    Step();
    EXPECT_FALSE(ReferenceMapper::GetReferenceMapper("Tip").IsSet());
}

TEST_F(ReferenceMapperTest, ValidationInALoadedSceneMovesTheGlobalEntry) {
    const Ref<ReferenceMapper> mapper = SceneObject::Create("Holder")->AddComponent<ReferenceMapper>();
    // The mapper awoke without an identifier, so any entry found later must come from Validate.
    EXPECT_FALSE(ReferenceMapper::GetReferenceMapper("A").IsSet());
    engine::ReadRecordJsonOverlay(*mapper, R"({"_globalID":"A"})");
    mapper->Validate();
    EXPECT_EQ(mapper->GlobalIDInt(), ReferenceMapper::HashName("A"));
    EXPECT_EQ(ReferenceMapper::GetReferenceMapper("A"), mapper);

    engine::ReadRecordJsonOverlay(*mapper, R"({"_globalID":"B"})");
    mapper->Validate();
    // The old key has to go when the new one is entered; otherwise both "A" and "B" would lead to
    // this mapper.
    EXPECT_FALSE(ReferenceMapper::GetReferenceMapper("A").IsSet());
    EXPECT_EQ(ReferenceMapper::GetReferenceMapper("B"), mapper);
}

TEST_F(ReferenceMapperTest, DuplicatedNamesWarnPerRebuildAndTheFirstPairWinsUntilPruned) {
    const Ref<SceneObject> card = SceneObject::Create("Card");
    const Ref<ReferenceMapper> mapper = card->AddComponent<ReferenceMapper>();
    const Ref<Image> first = AddPart<Image>(card, "IconA");
    const Ref<Text> second = AddPart<Text>(card, "IconB");
    // Pushing into the list directly bypasses AddReferenceObject, which would refuse the second
    // "Icon". This is how a duplicate can come to exist.
    mapper->ListReferences().push_back(std::make_shared<Pair>(first, "Icon"));
    mapper->ListReferences().push_back(std::make_shared<Pair>(second, "Icon"));

    mapper->RebuildReferences();
    EXPECT_EQ(DuplicateWarnings(), 1);
    EXPECT_EQ(mapper->GetRefObject("Icon"), Ref<engine::Object>(first));
    EXPECT_FALSE(mapper->GetRefObject<Text>("Icon").IsSet()) << "the table's entry is an image";
    EXPECT_EQ(mapper->GetRefObject<Text>(0), second) << "hash 0 walks the list for the first Text";
    mapper->RebuildReferences();
    EXPECT_EQ(DuplicateWarnings(), 2);
    EXPECT_EQ(mapper->ListReferences().size(), 2u) << "the duplicate stays in the list";

    // The second pair's object goes: the prune on frame 100 drops the shared key with it.
    engine::Object::DestroyImmediate(second);
    // No frame has run before this, so these are frames 1 to 99 and the Step below is the
    // hundredth. The first image must still answer until then.
    Frames(99);
    EXPECT_EQ(mapper->GetRefObject("Icon"), Ref<engine::Object>(first));
    Step();
    // The first image is alive and still listed, yet its name no longer resolves: pruning the
    // second pair erased the key both pairs hash to. Lookups don't rebuild a table that was built
    // once, so the name returns only with the explicit rebuild below.
    EXPECT_FALSE(mapper->GetRefObject("Icon").IsSet());
    EXPECT_EQ(mapper->ListReferences().size(), 1u);
    mapper->RebuildReferences();
    EXPECT_EQ(mapper->GetRefObject("Icon"), Ref<engine::Object>(first));
}

TEST_F(ReferenceMapperTest, HashZeroGivesTheFirstObjectOfTheKindInListOrder) {
    const Ref<SceneObject> row = SceneObject::Create("Row");
    const Ref<ReferenceMapper> mapper = row->AddComponent<ReferenceMapper>();
    const std::unique_ptr<engine::Sprite> sprite = engine::Object::New<engine::Sprite>();
    // The sprite is added without a name of its own, so it needs an object name here; an empty one
    // would hash to 0, which makes a pair invalid.
    sprite->SetName("Smile");
    const Ref<Text> title = AddPart<Text>(row, "Title");
    const Ref<Image> icon = AddPart<Image>(row, "Icon");
    const Ref<Text> price = AddPart<Text>(row, "Price");
    // The explicit Ref<engine::Object> on each item gives the braced list a single type. Its
    // order, sprite, title, icon, price, becomes the list order that the expectations below depend
    // on.
    for (const Ref<engine::Object>& part :
         {Ref<engine::Object>(sprite.get()), Ref<engine::Object>(title), Ref<engine::Object>(icon),
          Ref<engine::Object>(price)}) {
        ASSERT_TRUE(mapper->AddReferenceObject(part));
    }
    EXPECT_EQ(mapper->GetRefObject(0), Ref<engine::Object>(sprite.get()));
    EXPECT_EQ(mapper->GetRefComponent(0), Ref<engine::Component>(title)) << "the sprite is no component";
    EXPECT_EQ(mapper->GetRefObject<Text>(0), title);
    // Text and Image are both graphics, so position decides: the title at index 1 comes before the
    // icon at index 2.
    EXPECT_EQ(mapper->GetRefObject<engine::Graphic>(0), Ref<engine::Graphic>(title));
    EXPECT_EQ(mapper->GetRefObject<Image>(0), icon);
}

TEST_F(ReferenceMapperTest, SettersActOnTheirKindOfObjectOnly) {
    const Ref<SceneObject> face = SceneObject::Create("Overhead");
    const Ref<ReferenceMapper> mapper = face->AddComponent<ReferenceMapper>();
    const Ref<Image> image = AddPart<Image>(face, "Face");
    const Ref<Text> label = AddPart<Text>(face, "Label");
    ASSERT_TRUE(mapper->AddReferenceObject(image));
    ASSERT_TRUE(mapper->AddReferenceObject(label));
    const std::unique_ptr<engine::Sprite> smile = engine::Object::New<engine::Sprite>();

    // Each setter checks the kind of the object it finds. Text on an image and a sprite on a text
    // are ignored without dropping the pair, as the later calls on the same names still work.
    mapper->SetText("Face", "ignored");
    mapper->SetColor("Face", engine::Color::red);
    mapper->SetSprite("Face", smile.get());
    mapper->SetSprite("Label", smile.get());
    mapper->SetColor("Label", engine::Color::green);
    EXPECT_EQ(image->color(), engine::Color::red);
    EXPECT_EQ(image->sprite(), Ref<engine::Sprite>(smile.get()));
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(label->color(), engine::Color::green) << "a text is a graphic too";

    // An empty name is ignored, so the object keeps "Label". A real name given to a component ends
    // up on its scene object.
    mapper->SetName("Label", "");
    EXPECT_EQ(label->name(), "Label");
    mapper->SetName("Label", "Caption");
    EXPECT_EQ(label->sceneObject().name(), "Caption");
    mapper->SetText("Missing", "x"); // no entry: nothing happens
}

TEST_F(ReferenceMapperTest, GoneObjectsAreDroppedBySettersAndByTheHundredthFramePrune) {
    const Ref<SceneObject> panel = SceneObject::Create("Panel");
    const Ref<ReferenceMapper> mapper = panel->AddComponent<ReferenceMapper>();
    const Ref<Text> gone = AddPart<Text>(panel, "Gone");
    const Ref<Text> other = AddPart<Text>(panel, "Other");
    const Ref<Text> kept = AddPart<Text>(panel, "Kept");
    for (const Ref<Text>& part : {gone, other, kept}) ASSERT_TRUE(mapper->AddReferenceObject(part));
    engine::Object::DestroyImmediate(gone);
    engine::Object::DestroyImmediate(other);

    // The setter finds its object dead and removes that pair, 3 to 2. "Other" is dead too but
    // wasn't asked for, so it stays until the hundredth frame leaves only "Kept".
    mapper->SetText("Gone", "x");
    EXPECT_EQ(mapper->ListReferences().size(), 2u) << "the setter dropped its own pair only";
    Frames(99);
    EXPECT_EQ(mapper->ListReferences().size(), 2u);
    Step();
    // ASSERT stops the test here on a wrong size, so the index below never reads an empty list.
    ASSERT_EQ(mapper->ListReferences().size(), 1u);
    EXPECT_EQ(mapper->ListReferences()[0]->ReferenceObject, Ref<engine::Object>(kept));
}

TEST_F(ReferenceMapperTest, SettersNeedABuiltTableWhileLookupsBuildIt) {
    const Ref<SceneObject> slot = SceneObject::Create("Slot");
    // Has to come before AddComponent: on an active object the mapper would be enabled at once and
    // build its table, and the first SetText would no longer meet an empty one.
    slot->SetActive(false);
    const Ref<ReferenceMapper> mapper = slot->AddComponent<ReferenceMapper>();
    const Ref<Text> label = AddPart<Text>(slot, "Amount");
    mapper->ListReferences().push_back(std::make_shared<Pair>(label, "Amount")); // as configured in the editor

    mapper->SetText("Amount", "5");
    EXPECT_EQ(label->text(), "") << "never enabled: the table is empty";
    // This lookup is also what builds the table, so the same SetText that did nothing above takes
    // effect after it.
    EXPECT_EQ(mapper->GetRefObject<Text>("Amount"), label);
    mapper->SetText("Amount", "5");
    EXPECT_EQ(label->text(), "5");
}

TEST_F(ReferenceMapperTest, AddAndRemoveKeepNamesUnique) {
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    const Ref<ReferenceMapper> mapper = holder->AddComponent<ReferenceMapper>();
    const Ref<Text> coin = AddPart<Text>(holder, "Coin");
    const Ref<Text> note = AddPart<Text>(holder, "Note");

    EXPECT_TRUE(mapper->AddReferenceObject(coin)) << "an empty name takes the object's";
    EXPECT_EQ(mapper->GetRefObject("Coin"), Ref<engine::Object>(coin));
    EXPECT_FALSE(mapper->AddReferenceObject(note, "Coin"));
    EXPECT_FALSE(mapper->AddReferenceObject(Ref<engine::Object>(), "Empty"));
    // Still one pair, so the two refused adds left nothing behind in the list.
    EXPECT_EQ(mapper->ListReferences().size(), 1u);

    EXPECT_TRUE(mapper->RemoveReferenceObject("Coin"));
    EXPECT_FALSE(mapper->RemoveReferenceObject("Coin"));
    EXPECT_FALSE(mapper->RemoveReferenceObject(""));
    EXPECT_TRUE(mapper->ListReferences().empty());
    // Removal has to clear the table as well as the list, or the old hash would make this add fail
    // as a duplicate.
    EXPECT_TRUE(mapper->AddReferenceObject(note, "Coin"));

    mapper->ClearAll();
    EXPECT_FALSE(mapper->GetRefObject("Coin").IsSet());
}

TEST_F(ReferenceMapperTest, ExecuteActionOnRunsForLiveObjectsElseNotFound) {
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    const Ref<ReferenceMapper> mapper = holder->AddComponent<ReferenceMapper>();
    const Ref<Text> label = AddPart<Text>(holder, "Label");
    ASSERT_TRUE(mapper->AddReferenceObject(label));

    std::vector<std::string> calls;
    const auto found = [&calls](const Ref<Text>& text) { calls.push_back("found " + text->name()); };
    const auto missing = [&calls] { calls.push_back("not found"); };
    // T is given explicitly because the action parameter is wrapped in std::type_identity_t, which
    // keeps it from being deduced from a lambda.
    mapper->ExecuteActionOn<Text>("Label", found, missing);
    mapper->ExecuteActionOn<Image>("Label", [&calls](const Ref<Image>&) { calls.push_back("image"); }, missing);
    mapper->ExecuteActionOn<Text>("Label", nullptr, missing); // no action: nothing at all
    engine::Object::DestroyImmediate(label);
    // The pair may still name the destroyed label, since a lookup makes no liveness test;
    // ExecuteActionOn checks that itself and takes the not-found path.
    mapper->ExecuteActionOn<Text>("Label", found, missing);
    mapper->ExecuteActionOn<Text>("Label", found);
    // Five calls leave three entries: the live text is found, asking for an Image misses, the null
    // action adds nothing, the dead label misses, and the last call has no fallback to run.
    EXPECT_EQ(calls, (std::vector<std::string>{"found Label", "not found", "not found"}));
}

} // namespace
} // namespace Kestrov::Utilities
