#pragma once
// AssetStore: owns the assets of the content, loads them by key from the content folder, keeps them
// by key, and serves asynchronous loads and instantiation by asset reference.
//
// Keys and files (keys are paths relative to the content root, see content_root.h):
// - Texture2D / Texture: "*.ppm" or "*.pam" (picture_file.h), or "*.json" {"width": w, "height": h}
//   for a size without pixels. Pixel data is flipped to bottom row first.
// - Sprite: a picture file (the whole picture, pivot at the centre, 100 pixels per unit, its
//   texture kept under the same key), or "*.json" {"texture": key, "rect": {"x", "y", "width",
//   "height"}, "pivot": {"x", "y"} (normalised, default centre), "pixelsPerUnit": 100}; without
//   "texture" the rect is required and the sprite has no texture.
// - TextAsset: any file, read whole.
// - AudioClip: "*.wav" (RIFF PCM; the header gives channels, rate and length) or "*.json"
//   {"length": seconds, "channels": n, "frequency": hz}.
// - Material: "*.json" {"shader": name, "floats": {}, "ints": {}, "colors": {name: [r, g, b, a]},
//   "vectors": {name: [x, y, z, w]}, "textures": {name: {"texture": key, "offset": [x, y],
//   "scale": [x, y]}}}.
// - ConfigAsset types: "*.json" laid over a new object through the reflection registry (absent keys
//   keep the constructor's defaults). The type must be registered in the store's registry. A Ref
//   field takes another asset as {"$asset": key, "$type": "Sprite"}; "$type" (a registered asset
//   type, see RegisterAssetType) may be left out for pictures (Sprite), "*.wav" (AudioClip),
//   "*.txt"/"*.csv" (TextAsset) and template keys. A referenced asset that cannot be loaded leaves
//   the field unset (its load logs why); the configuration asset still loads. A referenced
//   configuration asset falls back to its defaults, as LoadConfigOrDefaults does.
// - Configuration assets of the game (LoadConfigOrDefaults): one that cannot be loaded (missing
//   file, bad JSON, a value of the wrong type, a wrong content folder) logs one warning naming the
//   key, the type and why, and a new asset with the code's defaults takes its place, kept under the
//   key. The game then plays, loads and saves with the defaults instead of running without them.
// - SceneObject (templates): keys registered with AddTemplate and built on first load by their C++
//   builder (through the same API a scene loader uses). The world keeps template objects outside
//   every scene; a template whose world ended is built again on the next load.
// - Other types: loaders that later modules add with SetLoader<T>.
// An asset's name is its file name up to the first dot ("sprites/coin.pam" -> "coin").
//
// Addresses: AssetReference texts are looked up in "catalog.json" at the content root
// ({"<address or GUID>": "<key>"}, optional) and in addresses added with AddAddress; a text found
// in neither is used as the key itself.
//
// Choices:
// - Single ownership: the store owns every asset it loaded or was given (templates excepted, which
//   their world owns) and hands out Refs; destroying the store turns those Refs dead.
// - A failed load (missing file, bad data, unknown type, bad key) logs one error line naming the key
//   and the type, and gives an unset Ref; nothing throws for bad content. Only the caller's own
//   contract errors throw (an empty asset in Add, a key taken twice). A fault is logged once per
//   store: the same failure again (every sprite cut from a broken picture asks for it) is not
//   logged again, and an asset that fails only because an asset it needs failed (a sprite of that
//   picture) logs nothing of its own. A failed load is tried again on the next request, so content
//   mended meanwhile loads.
// - LoadAssetAsync and InstantiateAsync do their work on a later frame (PendingOperations): the
//   load, the log line of a failure and the instance all happen in the frame the operation
//   completes in. A failed operation completes with status Failed and an unset Ref.
// - Main thread only. Main() is the process's store over ContentRoot::Path(); ResetForTesting
//   (also registered with StaticResets) destroys it.

#include "engine/assets/asset_reference.h"
#include "engine/assets/asset_type.h"
#include "engine/assets/async_operation_handle.h"
#include "engine/assets/config_asset.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Transform;

class AssetStore {
public:
    static constexpr std::string_view kCatalogFile = "catalog.json";

    struct AssetFile {
        std::string key;
        std::filesystem::path path;
        std::string bytes;
    };
    // Makes an asset from a file; throws an engine::Error for bad data (the store logs it).
    using Loader = std::function<std::unique_ptr<Object>(AssetStore& store, const AssetFile& file)>;
    using TemplateBuilder = std::function<Ref<SceneObject>()>;

    // `registry` null: TypeRegistry::Global().
    explicit AssetStore(std::filesystem::path contentRoot, TypeRegistry* registry = nullptr);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    static AssetStore& Main();
    static void ResetForTesting();

    const std::filesystem::path& ContentRoot() const noexcept { return _root; }

    // The asset under `key` (loaded on first use); unset (logged) when it cannot be loaded.
    template <class T>
    Ref<T> Load(std::string_view key) {
        return LoadErased(key, detail::AssetTypeOf<T>()).template As<T>();
    }
    // The configuration asset (a ConfigAsset type) under `key`, or one with the code's defaults,
    // kept under the key, when it cannot be loaded (one warning line).
    template <class T>
    Ref<T> LoadConfigOrDefaults(std::string_view key) {
        static_assert(std::is_base_of_v<ConfigAsset, T>, "LoadConfigOrDefaults<T>: T must be a ConfigAsset");
        return LoadConfigOrDefaultsErased(key, detail::AssetTypeOf<T>()).template As<T>();
    }
    // The live asset of type T already under `key`, without loading.
    template <class T>
    Ref<T> Find(std::string_view key) const {
        return FindErased(key, detail::AssetTypeOf<T>()).template As<T>();
    }
    // Takes ownership of an asset made in code. ArgumentNullError("asset"); ArgumentError("key") for
    // an invalid key or one that already holds an asset of that type.
    template <class T>
    Ref<T> Add(std::string key, std::unique_ptr<T> asset) {
        static_assert(std::is_base_of_v<Object, T>, "Add<T>: T must derive from engine::Object");
        if (!asset)
            throw ArgumentNullError("asset");
        Ref<T> ref(asset.get());
        AddErased(std::move(key), detail::AssetTypeOf<T>(), std::unique_ptr<Object>(asset.release()));
        return ref;
    }
    // ArgumentError("key") for an invalid key; ArgumentNullError("builder"). Replaces an earlier builder.
    void AddTemplate(std::string key, TemplateBuilder builder);
    bool HasTemplate(std::string_view key) const { return _templates.find(key) != _templates.end(); }
    template <class T>
    void SetLoader(Loader loader) {
        SetLoaderErased(typeid(T), std::move(loader));
    }
    // Maps an address (or GUID text) to a key. ArgumentError("address"/"key") when empty or invalid.
    void AddAddress(std::string address, std::string key);
    // The key an address or GUID names (itself when it is not mapped).
    std::string ResolveAddress(std::string_view address);

    // Completes on a later frame with the asset, or Failed (logged) with an unset Ref.
    template <class T>
    AsyncOperationHandle<Ref<T>> LoadAssetAsync(const AssetReference& reference) {
        return detail::TypedHandle<T>(LoadAsyncErased(reference.RuntimeKey(), detail::AssetTypeOf<T>()),
                                      reference.RuntimeKey());
    }
    // The erased load the typed forms wrap.
    AsyncOperationHandle<Ref<Object>> LoadAsyncErased(std::string_view address, const detail::AssetType& type);
    // On a later frame: loads the template and instantiates it (under `parent` when given; a parent
    // destroyed meanwhile fails the operation). Failed (logged) with an unset Ref otherwise.
    AsyncOperationHandle<Ref<SceneObject>> InstantiateAsync(const AssetReference& reference,
                                                            Transform* parent = nullptr);

    // Live assets held (templates included).
    int Count() const;

    Ref<Object> LoadErased(std::string_view key, const detail::AssetType& type);
    // ArgumentError("type") for a type that is no configuration asset.
    Ref<Object> LoadConfigOrDefaultsErased(std::string_view key, const detail::AssetType& type);
    Ref<Object> FindErased(std::string_view key, const detail::AssetType& type) const;

private:
    struct TemplateEntry {
        TemplateBuilder builder;
        Ref<SceneObject> built;
    };

    void AddErased(std::string key, const detail::AssetType& type, std::unique_ptr<Object> asset);
    void SetLoaderErased(std::type_index type, Loader loader);
    // As the public form; `error` gets the text of the failure, logged as an error line when `logFailure`.
    Ref<Object> LoadErased(std::string_view key, const detail::AssetType& type, std::string& error,
                           bool logFailure = true);
    Ref<Object> Keep(const std::string& key, std::unique_ptr<Object> asset);
    template <class Fail>
    Ref<Object> LoadTemplate(TemplateEntry& entry, const std::string& key, const detail::AssetType& type, Fail& fail);
    std::unique_ptr<Object> LoadConfig(const detail::AssetType& type, const AssetFile& file);
    // Forgets (and frees) destroyed assets under the key.
    void Prune(const std::string& key);
    void LoadCatalog();

    std::filesystem::path _root;
    TypeRegistry* _registry;
    std::vector<std::unique_ptr<Object>> _owned;
    std::map<std::string, std::vector<Ref<Object>>, std::less<>> _byKey;
    std::map<std::string, TemplateEntry, std::less<>> _templates;
    std::unordered_map<std::type_index, Loader> _loaders;
    std::map<std::string, std::string, std::less<>> _addresses;
    std::set<std::string, std::less<>> _loading;        // key and type of each loader that runs (a cycle guard)
    std::set<std::string, std::less<>> _loggedFailures; // the text of each failure logged
    bool _catalogRead = false;
    // Expires with the store, so a pending operation never touches a destroyed store.
    std::shared_ptr<AssetStore*> _alive;
};

} // namespace engine
