/*
 * Checks the lookups that lead from a scene object, a component or a global id, through a
 * ReferenceMapper, to an object it lists. The fixture gives a template a mapper with two entries
 * and instantiates it; one table of lambdas then calls the helpers by name and by hash on that
 * instance. An unset expected reference marks a miss or a failed cast. The global id rows pass no
 * object, so they depend on the card from the set-up being alive.
 */
#include "foundation/scene/references_mapper_utils.h"

#include "engine/assets/sprite.h"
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

#include <functional>
#include <memory>

namespace Kestrov::Utilities {
namespace {

namespace Utils = ReferencesMapperUtils;
using engine::Ref;

class ReferencesMapperUtilsTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        engine::RegisterUiTypes(registry);
        RegisterFoundationTypes(registry);
    }

    // A live card registered as "Card", naming (in this order) a sprite "Face" and its Text "Price".
    void SetUp() override {
        WorldFixture::SetUp();
        // The unique_ptr owns the sprite for the whole test; the mapper and the cases are handed
        // only its raw pointer.
        face = engine::Object::New<engine::Sprite>();
        const Ref<engine::SceneObject> prefab = engine::SceneObject::CreateTemplate("Card");
        engine::SceneObject::Create("Price", prefab->transform())->AddComponent<engine::Text>();
        const Ref<ReferenceMapper> mapper = prefab->AddComponent<ReferenceMapper>();
        // The id is written before Instantiate, so that the copy carries it and can be found as
        // "Card".
        engine::ReadRecordJsonOverlay(*mapper, R"({"_globalID":"Card"})");
        mapper->Validate();
        // The sprite has to go in first, because the hash 0 row expects the head of the list to be
        // something other than a Text.
        ASSERT_TRUE(mapper->AddReferenceObject(face.get(), "Face"));
        // No name is given here, yet the cases find this entry as "Price", the name of the Text's
        // scene object.
        ASSERT_TRUE(mapper->AddReferenceObject(prefab->transform().Find("Price")->GetComponent<engine::Text>()));
        card = engine::Instantiate(prefab);
        // Taken from the instance, not from the template: the rows pass only if the copied mapper
        // points to the copy's own Text.
        price = card->transform().Find("Price")->GetComponent<engine::Text>();
    }

    std::unique_ptr<engine::Sprite> face;
    Ref<engine::SceneObject> card;
    Ref<engine::Text> price;
};

TEST_F(ReferencesMapperUtilsTest, GenericFormsCastTheLookedUpObject) {
    const std::int32_t priceHash = ReferenceMapper::HashName("Price");
    const std::int32_t cardHash = ReferenceMapper::HashName("Card");
    const Ref<engine::Object> priceObject = price;
    const Ref<engine::Object> faceObject = face.get();
    const Ref<engine::Transform> cardTransform = &card->transform();
    // Each lookup is wrapped in a lambda so that it runs inside the loop, under the trace that
    // names its row, and so that forms with different result types fit one Ref<Object> signature.
    struct Case {
        const char* what;
        std::function<Ref<engine::Object>()> lookUp;
        Ref<engine::Object> expected;
    };
    const Case cases[] = {
        {"object by name", [&] { return Utils::GetRefObjectFrom(card, "Face"); }, faceObject},
        {"Text by name from a component", [&] { return Utils::GetRefObjectFrom<engine::Text>(cardTransform, "Price"); },
         priceObject},
        {"a child's component has no mapper", [&] { return Utils::GetRefObjectFrom(price, "Price"); }, {}},
        {"Image by name: not one", [&] { return Utils::GetRefObjectFrom<engine::Image>(card, "Price"); }, {}},
        {"Text by hash", [&] { return Utils::GetRefObjectFrom<engine::Text>(card, priceHash); }, priceObject},
        {"Text by global id", [&] { return Utils::GetRefObjectFrom<engine::Text>("Card", "Price"); }, priceObject},
        {"Sprite by global hash", [&] { return Utils::GetRefObjectFrom<engine::Sprite>(cardHash, ReferenceMapper::HashName("Face")); },
         faceObject},
        {"component: a sprite is none", [&] { return Utils::GetRefComponentFrom(card, "Face"); }, {}},
        {"component by name", [&] { return Utils::GetRefComponentFrom(card, "Price"); }, priceObject},
        {"component by hash", [&] { return Utils::GetRefComponentFrom<engine::Text>(card, priceHash); }, priceObject},
        {"component by global id", [&] { return Utils::GetRefComponentFrom("Card", "Price"); }, priceObject},
        {"component by global hash", [&] { return Utils::GetRefComponentFrom<engine::Graphic>(cardHash, priceHash); },
         priceObject},
        {"empty global id", [&] { return Utils::GetRefObjectFrom("", "Price"); }, {}},
        // Hash 0 takes the list's first object, then casts: the sprite is not a Text.
        {"hash 0 casts the first object", [&] { return Utils::GetRefObjectFrom<engine::Text>(card, 0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.lookUp(), c.expected);
    }
    // The mapper is also reached from a sibling component, here the card's transform.
    EXPECT_EQ(Utils::GetReferenceMapperFrom(cardTransform), card->GetComponent<ReferenceMapper>());
}

} // namespace
} // namespace Kestrov::Utilities
