/*
 * Tests the texture and vector filters side by side on one binder with the slots Icon and Move.
 * The two Make helpers attach the filter to the binder's scene object and give each event of an
 * entry a listener that writes the entry's index, the event and its argument to a shared journal,
 * which the tests then read and empty through Take.
 */
#include "engine/assets/material.h"
#include "engine/math/vector4.h"
#include "engine/scene/scene_object.h"
#include "toolkit/binding/binding_test_fixture.h"
#include "toolkit/binding/data_binder_filter_texture.h"
#include "toolkit/binding/data_binder_filter_vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kestrov::Utilities::DataBinder;
using Kestrov::Utilities::DataBinderFilterTexture;
using Kestrov::Utilities::DataBinderFilterVector;
using Kestrov::Utilities::StringHashPair;
using Lines = std::vector<std::string>;

class TextureVectorFilterTest : public Kestrov::testing::BindingFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, because MakeBinder comes from it.
        BindingFixture::SetUp();
        binder = MakeBinder("Hud", {"Icon", "Move"});
    }
    engine::Ref<DataBinderFilterTexture> MakeTextureFilter(std::vector<const char*> keys) {
        auto filter = binder->sceneObject().AddComponent<DataBinderFilterTexture>();
        filter->SetCurrentBinder(binder);
        for (const char* key : keys)
            filter->ListData().emplace_back(StringHashPair(key));
        // Runs after all entries are added, so growing the list cannot move one that already has
        // listeners.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string tag = "e" + std::to_string(i);
            auto& entry = filter->ListData()[i];
            entry.FilterTexture().AddListener([this, tag](engine::Ref<engine::Texture> t) {
                journal.push_back(tag + ".texture(" + t.TypeName() + ")");
            });
            entry.FilterSprite().AddListener([this, tag](engine::Ref<engine::Sprite> s) {
                journal.push_back(tag + ".sprite(" + s.TypeName() + ")");
            });
            entry.FilterNullTexture().AddListener([this, tag] { journal.push_back(tag + ".null"); });
        }
        return filter;
    }
    engine::Ref<DataBinderFilterVector> MakeVectorFilter(std::vector<const char*> keys) {
        auto filter = binder->sceneObject().AddComponent<DataBinderFilterVector>();
        filter->SetCurrentBinder(binder);
        for (const char* key : keys) {
            // A null key puts a null entry in the list, which gets no listeners but still counts
            // as a place.
            auto entry = key == nullptr ? nullptr : std::make_shared<DataBinderFilterVector::VectorFilter>(key);
            filter->Filters().push_back(entry);
            if (entry == nullptr)
                continue;
            // The entry is already in the list, so its index is size minus one: with {nullptr,
            // Move} the tag is e1.
            const std::string tag = "e" + std::to_string(filter->Filters().size() - 1);
            entry->OnVector2().AddListener([this, tag](engine::Vector2 v) {
                journal.push_back(tag + ".v2(" + engine::Value(v).ToString() + ")");
            });
            entry->OnVector3().AddListener([this, tag](engine::Vector3 v) {
                journal.push_back(tag + ".v3(" + engine::Value(v).ToString() + ")");
            });
        }
        return filter;
    }
    Lines Take() { return std::exchange(journal, {}); }

    engine::Ref<DataBinder> binder;
    Lines journal;
};

// Both entries hold Icon, and only e0 may answer. The material, the text and the null reference
// reach that entry and raise nothing, and Move has no entry, so six sets leave two lines.
TEST_F(TextureVectorFilterTest, TexturesAndSpritesReachTheFirstEntryWithTheKey) {
    MakeTextureFilter({"Icon", "Icon"});
    auto texture = engine::Object::New<engine::Texture2D>(4, 4, "Tex");
    auto sprite = engine::Sprite::Create(engine::Ref<engine::Texture2D>(texture.get()), engine::Rect(0, 0, 4, 4),
                                         engine::Vector2(0.5f, 0.5f));
    engine::Material material;
    binder->SetData("Icon", engine::Ref<engine::Texture2D>(texture.get()));
    binder->SetData("Icon", engine::Ref<engine::Sprite>(sprite.get()));
    binder->SetData("Icon", engine::Ref<engine::Object>(&material));
    binder->SetData("Icon", std::string("text"));
    binder->SetData("Icon", engine::Ref<engine::Object>());
    binder->SetData("Move", engine::Ref<engine::Texture2D>(texture.get()));
    EXPECT_EQ(Take(), (Lines{"e0.texture(" + engine::Ref<engine::Object>(texture.get()).TypeName() + ")",
                             "e0.sprite(" + engine::Ref<engine::Object>(sprite.get()).TypeName() + ")"}));
}

TEST_F(TextureVectorFilterTest, ADestroyedTextureIsStillPassedOn) {
    auto filter = MakeTextureFilter({"Icon"});
    auto texture = engine::Object::New<engine::Texture2D>(4, 4, "Tex");
    // Taken before the reset, so it still refers to the texture after its owner is gone.
    const engine::Ref<engine::Object> ref(texture.get());
    texture.reset();
    filter->SetData("Icon", engine::Value::Box(ref));
    EXPECT_EQ(Take().size(), 1u);
}

// The null entry is stepped over and e1 shadows e2, which holds the same key. Five sets give three
// lines: the Vector4 and the 5 raise nothing.
TEST_F(TextureVectorFilterTest, VectorsReachTheirOwnEventWithAllComponents) {
    MakeVectorFilter({nullptr, "Move", "Move"});
    binder->SetData("Move", engine::Vector3(1, 2, 3));
    binder->SetData("Move", engine::Vector2(1, 2));
    binder->SetData("Move", engine::Vector4(1, 2, 3, 4));
    binder->SetData("Move", engine::Value(engine::Vector3(4, 5, 6)), false); // boxed as an object
    binder->SetData("Move", 5);
    EXPECT_EQ(Take(), (Lines{"e1.v3(" + engine::Value(engine::Vector3(1, 2, 3)).ToString() + ")",
                             "e1.v2(" + engine::Value(engine::Vector2(1, 2)).ToString() + ")",
                             "e1.v3(" + engine::Value(engine::Vector3(4, 5, 6)).ToString() + ")"}));
}

TEST_F(TextureVectorFilterTest, AVectorEntryKeepsTheKeyOfItsFirstUse) {
    auto filter = MakeVectorFilter({"Move"});
    // This set makes the entry hash Move and keep the result; without it, the rename below would
    // take effect.
    filter->SetData("Move", engine::Vector2(1, 1));
    filter->Filters()[0]->name = "Other";
    filter->Validate();
    filter->SetData("Other", engine::Vector2(2, 2));
    filter->SetData("Move", engine::Vector2(3, 3));
    const Lines lines = Take();
    ASSERT_EQ(lines.size(), 2u);
    // The value tells the keys apart: had the rename counted, the second line would show (2,2)
    // instead of (3,3), with the count unchanged.
    EXPECT_EQ(lines[1], "e0.v2(" + engine::Value(engine::Vector2(3, 3)).ToString() + ")");
}

} // namespace
