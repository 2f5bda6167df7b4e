/*
 * Runs the asset store against small files written into a content folder under the test's data
 * folder, then checks the loaded objects, which of them are shared, and the log lines. Write puts
 * bytes under a key, Store() fetches the process-wide store, and loads go through its public
 * calls. Failure messages are compared as text, so rewording one in the store breaks tests here.
 * Asynchronous tests start an operation and then call Step to run the frame that completes it. The
 * two ConfigAsset types supply fields with known defaults and references for the JSON tests.
 */
#include "engine/assets/asset_store.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/config_asset.h"
#include "engine/assets/content_root.h"
#include "engine/assets/material.h"
#include "engine/assets/picture_file.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/base/file_io.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

// The defaults differ from zero and empty values, so a test can tell a default that was kept from
// a field that was reset. The fallback test expects 5, "Shop" and {1, 2} literally; change them
// together.
class TestSettings : public ConfigAsset {
public:
    // The strings given to Field are the keys the JSON files in the tests use, and "_count" also
    // appears in expected error texts, so renaming one here means changing those too.
    static void Reflect(TypeBuilder<TestSettings>& type) {
        type.Base<ConfigAsset>()
            .Field("_count", &TestSettings::_count)
            .Field("_title", &TestSettings::_title)
            .Field("_rate", &TestSettings::_rate)
            .Field("_levels", &TestSettings::_levels)
            .Field("_icon", &TestSettings::_icon)
            .Field("_badge", &TestSettings::_badge);
    }

    std::int32_t _count = 5;
    std::string _title = "Shop";
    float _rate = 0.5f;
    std::vector<std::int32_t> _levels{1, 2};
    // Two references of the same type let one test resolve a reference that names its "$type" and
    // another that leaves it to the file extension.
    Ref<Sprite> _icon;
    Ref<Sprite> _badge;
};

// A configuration asset that refers to another one.
class TestShop : public ConfigAsset {
public:
    static void Reflect(TypeBuilder<TestShop>& type) {
        type.Base<ConfigAsset>().Field("_settings", &TestShop::_settings).Field("_name", &TestShop::_name);
    }

    // Points at a configuration asset rather than a picture, because the two behave differently
    // when the file is missing: this one gets a defaults object, while a sprite reference stays
    // unset.
    Ref<TestSettings> _settings;
    std::string _name;
};

// A world, and a content root of its own inside the test's data folder.
class AssetStoreTest : public testing::WorldFixture {
protected:
    // The content root has to be set before the first Store() call of a test, since the main store
    // is built over the path that ContentRoot holds.
    void SetUp() override {
        WorldFixture::SetUp();
        _content = dataFolder() / "content";
        CreateDirectories(_content);
        ContentRoot::SetPath(_content);
    }
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        // The registry may already hold the built-in asset types, so they are added only when
        // ConfigAsset is absent. They come before the two test types, which name ConfigAsset as
        // their base.
        if (registry.Find<ConfigAsset>() == nullptr)
            RegisterAssetTypes(registry);
        RegisterAssetType<TestSettings>(registry, "TestSettings");
        RegisterAssetType<TestShop>(registry, "TestShop");
    }
    // Creates the key's subfolder first, so keys such as "config/shop.json" need no setup. Writing
    // an existing key replaces its file, which the broken atlas test uses to mend a picture.
    void Write(const std::string& key, const std::string& bytes) {
        const std::filesystem::path path = _content / key;
        CreateDirectories(path.parent_path());
        WriteWholeFileAtomic(path, bytes);
    }
    // Fetched anew on each call instead of being held, because ResetForTesting destroys the store
    // and a kept reference would dangle.
    static AssetStore& Store() { return AssetStore::Main(); }

    std::filesystem::path _content;
};

// Emits the low byte first, as RIFF fields need. The size 36 + 1600 = 1636 is 0x664, so four bytes
// give 64 06 00 00 in hex. `bytes` must not exceed 4: shifting a 32-bit value by 32 or more is
// undefined.
std::string LittleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    return out;
}

TEST_F(AssetStoreTest, LoadsContentFilesAsAssetsKeptByKey) {
    // 2 x 2, top row red, green; bottom row blue, white.
    Write("sprites/pair.pam", EncodePam(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    // Cuts the left column out of the picture. The pixels per unit of 2 differs from the default
    // of 100, so the size check further down proves that the value is read.
    Write("sprites/pair_left.json",
          R"({"texture": "sprites/pair.pam", "rect": {"x": 0, "y": 0, "width": 1, "height": 2},
                                        "pivot": {"x": 0.5, "y": 0}, "pixelsPerUnit": 2})");
    Write("text/rows.csv", "Id,item\n1,milk\n");
    // 8000 Hz mono 16-bit, 1600 data bytes: 800 samples, 0.1 s.
    Write("sounds/beep.wav", "RIFF" + LittleEndian(36 + 1600, 4) + "WAVE" + "fmt " + LittleEndian(16, 4) +
                                 LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(8000, 4) +
                                 LittleEndian(16000, 4) + LittleEndian(2, 2) + LittleEndian(16, 2) + "data" +
                                 LittleEndian(1600, 4) + std::string(1600, '\0'));
    // The texture entry gives a scale but no offset, so the offset check below covers the default.
    Write("materials/focus.json", R"({"shader": "UI/Default", "ints": {"_StencilComp": 3},
                                      "colors": {"_Color": [1, 0.5, 0, 1]},
                                      "textures": {"_MainTex": {"texture": "sprites/pair.pam", "scale": [2, 1]}}})");

    Ref<Texture2D> texture = Store().Load<Texture2D>("sprites/pair.pam");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "pair");
    EXPECT_EQ(texture->GetPixel32(0, 0), Color32(0, 0, 255, 255)) << "y counts from the bottom row";
    // Column 1 of the upper row is the second pixel in the file, green. With (0, 0) being blue,
    // this shows that rows are flipped while columns keep their order.
    EXPECT_EQ(texture->GetPixel32(1, 1), Color32(0, 255, 0, 255));

    Ref<Sprite> whole = Store().Load<Sprite>("sprites/pair.pam");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->texture(), texture) << "the picture's texture is the one kept under its key";
    EXPECT_EQ(whole->rect(), Rect(0, 0, 2, 2));
    // The default pivot is the centre, here in pixels: half of 2 by 2 is (1, 1).
    EXPECT_EQ(whole->pivot(), Vector2(1, 1));

    Ref<Sprite> left = Store().Load<Sprite>("sprites/pair_left.json");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->texture(), texture);
    EXPECT_EQ(left->rect(), Rect(0, 0, 1, 2));
    // The file's normalised pivot is scaled by the rect: 0.5 * 1 = 0.5 and 0 * 2 = 0.
    EXPECT_EQ(left->pivot(), Vector2(0.5f, 0.0f)) << "pivot in pixels from the rect's corner";
    // Pixels divided by pixels per unit: 1 / 2 = 0.5 wide and 2 / 2 = 1 high.
    EXPECT_EQ(left->boundsSize(), Vector2(0.5f, 1.0f));

    Ref<TextAsset> text = Store().Load<TextAsset>("text/rows.csv");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Id,item\n1,milk\n");

    Ref<AudioClip> clip = Store().Load<AudioClip>("sounds/beep.wav");
    ASSERT_TRUE(clip);
    // One mono 16-bit sample takes 2 bytes, so 1600 / 2 = 800 samples, and 800 / 8000 Hz gives the
    // 0.1 s checked below.
    EXPECT_EQ(clip->samples(), 800);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);

    Ref<Material> material = Store().Load<Material>("materials/focus.json");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shaderName(), "UI/Default");
    EXPECT_EQ(material->GetInt("_StencilComp"), 3);
    EXPECT_EQ(material->GetColor("_Color"), Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(material->GetTexture("_MainTex"), texture);
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vector2(2, 1));
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), Vector2(0, 0));

    EXPECT_EQ(Store().Load<Texture2D>("sprites/pair.pam"), texture) << "kept by key: loaded once";
    // One texture, two sprites, one text, one clip and one material. The texture and the
    // whole-picture sprite share a key but count separately, and the material and the cut sprite
    // add no second texture.
    EXPECT_EQ(Store().Count(), 6);
    AssetStore::ResetForTesting();
    // Only the liveness of the Refs may be asked from here on, since the objects they pointed to
    // went with the store.
    EXPECT_FALSE(texture.IsAlive()) << "the store owned it";
    EXPECT_FALSE(left.IsAlive());
}

// Asking for the sprite first makes its loader request the texture while the sprite's own load is
// still running under the same key. The cycle guard records key and type together; with the key
// alone this load would be refused.
TEST_F(AssetStoreTest, PictureLoadsAsASpriteBeforeItsTexture) {
    Write("sprites/dot.pam", EncodePam(1, 1, {255, 255, 255, 255}));

    Ref<Sprite> sprite = Store().Load<Sprite>("sprites/dot.pam");
    ASSERT_TRUE(sprite) << "the sprite's own request for the texture under the same key is no cycle";
    EXPECT_EQ(sprite->texture(), Store().Find<Texture2D>("sprites/dot.pam"));
    EXPECT_FALSE(log().Contains("refers to itself"));
}

TEST_F(AssetStoreTest, MaterialCopyHasItsOwnIdentityAndProperties) {
    auto source = Object::New<Material>("UI/Default", "Focus");
    source->SetInt("_StencilComp", 8);
    source->SetFloat("_Cutoff", 0.25f);
    // Built from the material itself, so name, shader and properties carry over while the instance
    // id is new. _Cutoff is never set on the copy, which shows that untouched values come across.
    auto copy = Object::New<Material>(*source);
    copy->SetInt("_StencilComp", 6);
    EXPECT_NE(copy->GetInstanceId(), source->GetInstanceId());
    EXPECT_EQ(copy->name(), "Focus");
    EXPECT_EQ(copy->shaderName(), "UI/Default");
    EXPECT_EQ(copy->GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(copy->GetInt("_StencilComp"), 6);
    EXPECT_EQ(source->GetInt("_StencilComp"), 8) << "changing the copy leaves the source";
    EXPECT_FALSE(source->HasProperty("_Missing"));
    // A texture property that does not exist reads as scale (1, 1), the neutral value, rather than
    // zero.
    EXPECT_EQ(source->GetTextureScale("_Missing"), Vector2(1, 1));
}

TEST_F(AssetStoreTest, ConfigAssetKeepsConstructorDefaultsForAbsentKeys) {
    // A size without a texture is enough for a sprite, so no picture file is needed here.
    Write("sprites/dot.json", R"({"rect": {"width": 4, "height": 4}})");
    Write("config/settings.json", R"({"_count": 9, "_levels": [4], "unknown": true,
                                      "_icon": {"$asset": "sprites/dot.json", "$type": "Sprite"}})");
    Ref<TestSettings> settings = Store().Load<TestSettings>("config/settings.json");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->name(), "settings");
    EXPECT_EQ(settings->_count, 9);
    EXPECT_EQ(settings->_title, "Shop");
    EXPECT_EQ(settings->_rate, 0.5f);
    // A list in the file replaces the default list: the result is {4}, not {1, 2, 4}.
    EXPECT_EQ(settings->_levels, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(settings->_icon, Store().Find<Sprite>("sprites/dot.json")) << "a reference to another asset";
    ASSERT_TRUE(settings->_icon);
    // Also covers the "unknown" key in the file, which is skipped without a log line.
    EXPECT_EQ(log().Count(), 0);

    // No "$type" is given, so the ".pam" ending decides it; the expected log line shows the
    // reference was tried as a Sprite.
    Write("config/partial.json", R"({"_count": 2, "_badge": {"$asset": "sprites/gone.pam"}})");
    Ref<TestSettings> partial = Store().Load<TestSettings>("config/partial.json");
    ASSERT_TRUE(partial) << "a missing referenced asset leaves the field unset";
    EXPECT_EQ(partial->_count, 2);
    EXPECT_FALSE(partial->_badge.IsSet());
    EXPECT_EQ(log().Lines(),
              (std::vector<std::string>{"[AssetStore] Missing asset 'sprites/gone.pam' (Sprite): no file at " +
                                        (_content / "sprites/gone.pam").string()}));
    log().Clear();

    // Unlike a missing reference, a value of the wrong type fails the whole asset, and the message
    // goes on to name the field.
    Write("config/broken.json", R"({"_count": "nine"})");
    EXPECT_FALSE(Store().Load<TestSettings>("config/broken.json").IsSet());
    ASSERT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains("[AssetStore] Cannot load 'config/broken.json' (TestSettings): _count"));
}

TEST_F(AssetStoreTest, BrokenPictureLogsOneErrorForAllTheSpritesCutFromIt) {
    Write("sprites/atlas.pam", "P7\nWIDTH 2\n"); // cut short
    for (const char* name : {"a", "b", "c"}) {
        Write(std::string("sprites/") + name + ".sprite.json",
              R"({"texture": "sprites/atlas.pam", "rect": {"width": 1, "height": 1}})");
    }
    // The second "a" repeats a load that has already failed. Failures are not kept, so the atlas
    // is tried again, yet the same error must not be logged twice.
    for (const char* name : {"a", "b", "c", "a"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Store().Load<Sprite>(std::string("sprites/") + name + ".sprite.json").IsSet());
    }
    const std::vector<LogEntry> entries = log().Entries();
    ASSERT_EQ(entries.size(), 1u) << log().Lines().back();
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // parser's own reason after the prefix is left open.
    EXPECT_EQ(entries[0].text.rfind("[AssetStore] Cannot load 'sprites/atlas.pam' (Texture2D): ", 0), 0u)
        << entries[0].text;

    // Mended, the picture and its sprites load on the next request.
    Write("sprites/atlas.pam", EncodePam(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}));
    EXPECT_TRUE(Store().Load<Sprite>("sprites/b.sprite.json").IsAlive());
    // Still the one old line: loading the mended picture adds nothing to the log.
    EXPECT_EQ(log().Count(), 1);
}

TEST_F(AssetStoreTest, ConfigAssetThatCannotLoadFallsBackToItsDefaultsWithOneWarning) {
    struct Case {
        const char* key;
        const char* bytes; // null: no file
        const char* why;
    };
    // Each row fails at a different stage: no file, JSON cut short, a wrong value type, and a root
    // that is not an object. The cut-short row holds "_count": 9, and the check for 5 below shows
    // that nothing of it leaks into the defaults.
    const Case cases[] = {
        {"config/missing.json", nullptr, "Missing asset 'config/missing.json' (TestSettings): no file at "},
        {"config/bad.json", R"({"_count": 9,)", "Cannot load 'config/bad.json' (TestSettings): "},
        {"config/typed.json", R"({"_count": "nine"})", "Cannot load 'config/typed.json' (TestSettings): _count"},
        {"config/array.json", R"([1, 2])", "Cannot load 'config/array.json' (TestSettings): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The log is emptied per case so that the count of one covers just this key.
        log().Clear();
        if (c.bytes != nullptr)
            Write(c.key, c.bytes);
        const Ref<TestSettings> settings = Store().LoadConfigOrDefaults<TestSettings>(c.key);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->_count, 5);
        EXPECT_EQ(settings->_title, "Shop");
        EXPECT_EQ(settings->_levels, (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(Store().LoadConfigOrDefaults<TestSettings>(c.key), settings) << "kept under its key";
        // A plain Load also finds the defaults object under the key, so it neither reads the file
        // again nor logs an error. The log is read after these repeats to prove they stayed
        // silent.
        EXPECT_EQ(Store().Load<TestSettings>(c.key), settings);
        const std::vector<LogEntry> entries = log().Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::Warning);
        EXPECT_EQ(entries[0].text.rfind(std::string("[AssetStore] ") + c.why, 0), 0u) << entries[0].text;
        EXPECT_TRUE(entries[0].text.ends_with("; using the defaults in code")) << entries[0].text;
    }

    // A good file loads as usual; a configuration asset it refers to falls back the same way.
    log().Clear();
    Write("config/shop.json",
          R"({"_name": "corner", "_settings": {"$asset": "config/gone.json", "$type": "TestSettings"}})");
    const Ref<TestShop> shop = Store().LoadConfigOrDefaults<TestShop>("config/shop.json");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->_name, "corner");
    ASSERT_TRUE(shop->_settings);
    EXPECT_EQ(shop->_settings->_count, 5);
    // The total and the warning count are both 1, so the missing settings file produced no error
    // line beside its warning.
    EXPECT_EQ(log().Count(), 1);
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);
}

TEST_F(AssetStoreTest, AsyncLoadByReferenceCompletesOnALaterFrame) {
    Write("sprites/dot.json", R"({"rect": {"width": 4, "height": 4}})");
    // The catalogue is in place before the store is first asked to resolve an address, as the
    // store keeps a flag for having read it.
    Write("catalog.json", R"({"0f8fad5b-d9cb-469f-a165-70867728950e": "sprites/dot.json"})");
    AssetReferenceT<Sprite> reference("0f8fad5b-d9cb-469f-a165-70867728950e");
    auto load = reference.LoadAssetAsync();
    // Taken while the load is still pending, so the later checks show that a task obtained early
    // receives the same result.
    auto awaited = load.ToTask();
    EXPECT_TRUE(reference.IsValid());
    EXPECT_FALSE(load.IsDone()) << "never in the frame that asked";
    EXPECT_FALSE(reference.Asset().IsSet());
    Step();
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_TRUE(load.Result());
    EXPECT_EQ(load.Result()->size(), Vector2(4, 4));
    EXPECT_EQ(reference.Asset(), load.Result());
    ASSERT_TRUE(awaited.IsDone());
    EXPECT_EQ(awaited.Result(), load.Result());
    // Looked up by the file key, not the GUID, so loads through either name share one object.
    EXPECT_EQ(Store().Find<Sprite>("sprites/dot.json"), load.Result()) << "kept under the catalogue's key";
}

TEST_F(AssetStoreTest, TemplateLoadedByReferenceInstantiates) {
    int builds = 0;
    // The builder captures `builds` by reference and stays in the store, so it must not run after
    // this test body has returned.
    Store().AddTemplate("templates/screen", [&builds] {
        ++builds;
        Ref<SceneObject> root = SceneObject::CreateTemplate("Screen");
        SceneObject::Create("Title", root->transform());
        return root;
    });
    AssetReferenceT<SceneObject> reference("templates/screen");
    auto load = reference.LoadAssetAsync();
    Step();
    ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_TRUE(load.Result());
    EXPECT_TRUE(load.Result()->IsTemplate());

    Ref<SceneObject> canvas = SceneObject::Create("Canvas");
    // Instantiating goes through the template load again; the build count at the end shows that it
    // reused the kept template.
    auto instance = reference.InstantiateAsync(&canvas->transform());
    EXPECT_FALSE(instance.IsDone());
    Step();
    ASSERT_EQ(instance.Status(), AsyncOperationStatus::Succeeded);
    Ref<SceneObject> clone = instance.Result();
    ASSERT_TRUE(clone);
    EXPECT_FALSE(clone->IsTemplate());
    EXPECT_EQ(clone->name(), "Screen(Clone)");
    // Parent() gives a plain pointer, so the Ref is unwrapped with TryGet for the comparison.
    EXPECT_EQ(clone->Parent(), canvas.TryGet());
    ASSERT_EQ(clone->ChildCount(), 1);
    // The child is cloned along with the root but keeps its plain name; the "(Clone)" suffix goes
    // on the root.
    EXPECT_EQ(clone->ChildAt(0).name(), "Title");
    EXPECT_EQ(builds, 1) << "the template is built once and kept by key";
    EXPECT_EQ(log().Count(), 0);
}

TEST_F(AssetStoreTest, MissingAssetReferenceLogsOneLineAndFails) {
    // A registered builder that returns an unset Ref must be reported differently from a key with
    // no builder at all.
    Store().AddTemplate("templates/broken", [] { return Ref<SceneObject>(); });
    struct Case {
        std::string reference;
        std::string line;
    };
    // The rows stop at different points: a valid key without a file, a key rejected for leaving
    // the content root, and an empty reference, whose message has no key to name.
    const Case cases[] = {
        {"sprites/none.pam", "[AssetStore] Missing asset 'sprites/none.pam' (Sprite): no file at " +
                                 (_content / "sprites/none.pam").string()},
        {"../outside.pam",
         "[AssetStore] Cannot load '../outside.pam' (Sprite): the key is not a relative '/'-separated path"},
        {"", "[AssetStore] Cannot load an empty asset reference (Sprite)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        log().Clear();
        auto load = Store().LoadAssetAsync<Sprite>(AssetReference(c.reference));
        // The failure is logged in the frame that completes the operation, so the log can be
        // checked only after this step.
        Step();
        ASSERT_TRUE(load.IsDone());
        EXPECT_EQ(load.Status(), AsyncOperationStatus::Failed);
        EXPECT_FALSE(load.Result().IsSet());
        EXPECT_EQ(log().Lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(log().Count(LogLevel::Error), 1);
    }
    const Case instantiations[] = {
        {"templates/none", "[AssetStore] Missing asset 'templates/none' (SceneObject): no template is registered "
                           "under this key"},
        {"templates/broken", "[AssetStore] Cannot load 'templates/broken' (SceneObject): its builder made no template"},
    };
    // Instantiation fails through the template load, so its one log line is the load's own and no
    // second line about the instance follows.
    for (const Case& c : instantiations) {
        SCOPED_TRACE(c.reference);
        log().Clear();
        auto instance = Store().InstantiateAsync(AssetReference(c.reference));
        Step();
        ASSERT_TRUE(instance.IsDone());
        EXPECT_EQ(instance.Status(), AsyncOperationStatus::Failed);
        EXPECT_FALSE(instance.Result().IsSet());
        EXPECT_EQ(log().Lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(log().Count(LogLevel::Error), 1);
    }
}

TEST_F(AssetStoreTest, OverDeepConfigAssetIsLoggedAndNotLoaded) {
    // The brackets balance, so depth is the only thing wrong with the document. A parser that
    // recursed once per level without a limit could exhaust the stack on 100000 levels; here the
    // load must end in an ordinary logged error.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Write("config/deep.json", R"({"_count": 9, "_levels": )" + deep + "}");
    EXPECT_FALSE(Store().Load<TestSettings>("config/deep.json").IsSet());
    ASSERT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains("[AssetStore] Cannot load 'config/deep.json' (TestSettings): malformed JSON: "));
}

} // namespace
} // namespace engine
