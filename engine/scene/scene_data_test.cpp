/*
 * Exercises scene data through a small behaviour whose fields cover text, numbers, single
 * references and a list of references. The tests read a hand-written document, compare the text of
 * a written tree with that of its reloaded copy, feed in broken documents, and try to write a
 * reference that leaves the written objects. Loading mostly goes through the scene manager, so
 * activation runs as it does for a real scene; the broken documents go to SceneData::Read
 * directly.
 */
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The names given in Reflect are the keys under "fields" in the JSON below, so renaming one there
// breaks the documents and the expected error paths.
class Shelf : public Behaviour {
public:
    static void Reflect(TypeBuilder<Shelf>& type) {
        type.Base<Behaviour>()
            .Field("_title", &Shelf::_title)
            .Field("_slots", &Shelf::_slots)
            .Field("_price", &Shelf::_price)
            .Field("_label", &Shelf::_label)
            .Field("_next", &Shelf::_next)
            .Field("_spots", &Shelf::_spots);
    }
    std::string _title;
    int _slots = 0;
    float _price = 0.0f;
    Ref<SceneObject> _label;
    Ref<Shelf> _next;
    std::vector<Ref<Transform>> _spots;
    // -1 means Awake has not run, 0 that it ran with no live label, 1 that the label was already
    // wired.
    int awakeSawLabel = -1;

protected:
    void Awake() override { awakeSawLabel = _label.IsAlive() ? 1 : 0; }
};

class SceneDataTest : public testing::WorldFixture {
protected:
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        registry.Register<Shelf>("Shelf");
    }
    // Loads `json` as a scene of its own and gives its roots.
    std::vector<Ref<SceneObject>> LoadAsScene(const std::string& json, const std::string& name) {
        // Relies on LoadScene having finished, and made the new scene active, by the time it
        // returns.
        SceneManager::AddSceneData(name, json);
        SceneManager::LoadScene(name);
        return SceneManager::GetActiveScene().GetRootSceneObjects();
    }
};

TEST_F(SceneDataTest, AHandWrittenDocumentBuildsObjectsWithLocalReferences) {
    // The first Shelf (id 3) points at ids 4, 5 and 6, all listed after it, so this passes only if
    // fields are read once every object exists. Several optional keys are left out on the second
    // object and its Shelf.
    const std::string json = R"({
      "name": "Store",
      "objects": [
        { "id": 1, "name": "Aisle", "parent": 0, "active": true, "layer": 3, "tag": "Player",
          "components": [
            { "id": 2, "type": "Transform", "fields": { "_localPosition": { "x": 1, "y": 2, "z": 3 } } },
            { "id": 3, "type": "Shelf", "enabled": false,
              "fields": { "_title": "Dairy", "_slots": 4, "_price": 1.25, "_label": 4, "_next": 6, "_spots": [5, null] } }
          ] },
        { "id": 4, "name": "Label", "parent": 1, "active": false,
          "components": [ { "id": 5, "type": "RectTransform", "fields": { "_sizeDelta": { "x": 40, "y": 10 } } },
                          { "id": 6, "type": "Shelf" } ] }
      ] })";
    const std::vector<Ref<SceneObject>> roots = LoadAsScene(json, "Store");
    ASSERT_EQ(roots.size(), 1u);
    const Ref<SceneObject>& aisle = roots[0];
    EXPECT_EQ(aisle->name(), "Aisle");
    EXPECT_EQ(aisle->layer(), 3);
    EXPECT_TRUE(aisle->CompareTag("Player"));
    EXPECT_TRUE(Vector3(1.0f, 2.0f, 3.0f) == aisle->transform().localPosition());
    Ref<Shelf> shelf = aisle->GetComponent<Shelf>();
    ASSERT_TRUE(shelf.IsAlive());
    EXPECT_FALSE(shelf->enabled());
    EXPECT_EQ(shelf->_title, "Dairy");
    EXPECT_EQ(shelf->_slots, 4);
    // 1.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(shelf->_price, 1.25f);
    ASSERT_EQ(aisle->transform().childCount(), 1);
    Ref<SceneObject> label = &aisle->transform().GetChild(0).sceneObject();
    EXPECT_EQ(shelf->_label, label);
    EXPECT_FALSE(label->ActiveSelf());
    EXPECT_EQ(shelf->_next, label->GetComponent<Shelf>());
    ASSERT_EQ(shelf->_spots.size(), 2u);
    EXPECT_EQ(shelf->_spots[0], Ref<Transform>(&label->transform()));
    // A null in the list keeps its place as an unset reference instead of being dropped.
    EXPECT_FALSE(shelf->_spots[1].IsSet());
    EXPECT_FLOAT_EQ(label->GetComponent<RectTransform>()->rect().width, 40.0f);
    // This Shelf is disabled, yet Awake is expected to have run, as its object is active.
    EXPECT_EQ(shelf->awakeSawLabel, 1) << "references are wired before Awake";

    // Made by name, a destroyed component still answers type tests through its registered bases.
    Ref<Component> asComponent = shelf;
    Object::DestroyImmediate(shelf);
    EXPECT_TRUE(asComponent.Is<Behaviour>());
    EXPECT_TRUE(asComponent.Is<Shelf>());
    EXPECT_FALSE(asComponent.Is<Transform>());
}

TEST_F(SceneDataTest, WrittenSceneDataReadsBackToTheSameText) {
    Ref<SceneObject> aisle = SceneObject::Create("Aisle");
    aisle->SetLayer(7);
    Ref<SceneObject> label = SceneObject::Create("Label", aisle->transform());
    label->AddComponent<RectTransform>()->SetAnchorMax({1.0f, 0.5f});
    label->SetActive(false);
    Ref<Shelf> shelf = aisle->AddComponent<Shelf>();
    // The quotes have to be escaped on writing and restored on reading.
    shelf->_title = "Frozen \"goods\"";
    // 0.1 has no exact binary form, so this checks that the printed digits lead back to the same
    // float.
    shelf->_price = 0.1f;
    shelf->_label = label;
    shelf->_spots = {Ref<Transform>(&label->transform())};
    Ref<Shelf> second = label->AddComponent<Shelf>();
    second->SetEnabled(false);
    // Closes a loop: the parent's Shelf refers to the child object, and the child's Shelf refers
    // back, so one reference points forward in the document and the other backward.
    second->_next = shelf;

    const std::string first = SceneData::Write({aisle}, "Aisle");
    const std::vector<Ref<SceneObject>> roots = LoadAsScene(first, "Copy");
    ASSERT_EQ(roots.size(), 1u);
    // Comparing the text covers ids, order and field values at once. The name is passed again
    // because the reloaded scene is called "Copy".
    EXPECT_EQ(SceneData::Write(roots, "Aisle"), first);
    Ref<Shelf> copy = roots[0]->GetComponent<Shelf>();
    EXPECT_EQ(copy->_title, "Frozen \"goods\"");
    EXPECT_EQ(copy->_price, 0.1f);
    EXPECT_NE(copy, shelf);
    // Following the loop must end at the copy and not at the Shelf it was written from.
    EXPECT_EQ(copy->_label->GetComponent<Shelf>()->_next, copy);
}

TEST_F(SceneDataTest, BadDataIsRejectedWithItsPlaceAndKeepsNothing) {
    struct Case {
        // The message is matched as a part of the error text, so a case can give just the place or
        // a few words.
        const char* name;
        std::string json;
        std::string message;
    };
    // Stops inside the component list of object 1. Each case that uses it adds one component and
    // then closes the list, the object, the array and the document.
    const std::string head = R"({"objects":[{"id":1,"name":"A","components":[{"id":2,"type":"Transform"},)";
    // The two target cases and the bad field fail in the second pass, when objects have already
    // been built, so they also test that those are discarded. In the deeply nested case the
    // brackets balance, which leaves the depth as the reason to refuse it.
    const Case cases[] = {
        {"unknown type", head + R"({"id":3,"type":"Nope"}]}]})", "objects[0].components[1]: unknown component type"},
        {"missing target", head + R"({"id":3,"type":"Shelf","fields":{"_label":9}}]}]})",
         "objects[0].components[1].fields._label: no object has the local id 9"},
        {"wrong target type", head + R"({"id":3,"type":"Shelf","fields":{"_next":2}}]}]})",
         "objects[0].components[1].fields._next: the object with the local id 2 is a"},
        {"repeated id", head + R"({"id":2,"type":"Shelf"}]}]})", "is not unique"},
        {"bad field", head + R"({"id":3,"type":"Shelf","fields":{"_slots":"many"}}]}]})", "_slots"},
        {"malformed", "{\"objects\": [", "malformed JSON"},
        {"nested too deeply", "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = SceneManager::GetActiveScene().rootCount();
        try {
            SceneData::Read(c.json);
            // Reached only when Read did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const SerialError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), before);
    }
}

TEST_F(SceneDataTest, ReferencesOutsideTheWrittenObjectsCannotBeStored) {
    Ref<SceneObject> outside = SceneObject::Create("Outside");
    // Both objects live in the same world; what makes the label unwritable is that it is not under
    // the root passed to Write.
    Ref<Shelf> shelf = SceneObject::Create("Aisle")->AddComponent<Shelf>();
    shelf->_label = outside;
    EXPECT_THROW(SceneData::Write({Ref<SceneObject>(&shelf->sceneObject())}, "x"), SerialError);
    // An unset reference is stored as 0, so the same object can now be written.
    shelf->_label = Ref<SceneObject>();
    EXPECT_NO_THROW(SceneData::Write({Ref<SceneObject>(&shelf->sceneObject())}, "x"));
}

} // namespace
} // namespace engine
