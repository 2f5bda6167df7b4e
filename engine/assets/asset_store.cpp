/*
 * Loads content assets by key and shares the results between callers. A request looks first at
 * what _byKey already holds, then at the registered templates, then reads the file and hands its
 * bytes to the loader for the type; the result goes into _owned, which owns it, and into _byKey,
 * which indexes it by Ref. Loaders report bad input by throwing, and LoadErased turns that into an
 * unset Ref, an error text and, where wanted, a log line. Asynchronous requests queue the same
 * work and finish through a handle, after checking that the store still exists.
 */
#include "engine/assets/asset_store.h"

#include "engine/assets/audio_clip.h"
#include "engine/assets/content_root.h"
#include "engine/assets/material.h"
#include "engine/assets/pending_operations.h"
#include "engine/assets/picture_file.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/serial/json_reader.h"
#include "engine/serial/record_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace engine {

namespace detail {

// Prefers the registered name; an unregistered type falls back to its demangled C++ name without
// the namespace, so engine::Sprite reads as Sprite. LoadErased also uses the result in its
// recursion guard, so it must tell types apart.
std::string AssetTypeName(const AssetType& type, const TypeRegistry* registry) {
    if (registry == nullptr)
        registry = &TypeRegistry::Global();
    if (const TypeInfo* info = registry->Find(type.type))
        return info->Name();
    int status = 0;
    // With null buffer arguments the text is allocated with malloc, so it is copied into a string
    // and released with free. On failure the result is null, which free accepts, and the raw type
    // name is used.
    char* demangled = abi::__cxa_demangle(type.type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled != nullptr) ? demangled : type.type.name();
    std::free(demangled);
    constexpr std::string_view kEngine = "engine::";
    if (name.rfind(kEngine, 0) == 0)
        name.erase(0, kEngine.size());
    return name;
}

namespace {
std::mutex& KnownTypesMutex() {
    static std::mutex mutex;
    return mutex;
}
std::unordered_map<std::type_index, const AssetType*>& KnownTypes() {
    static std::unordered_map<std::type_index, const AssetType*> types;
    return types;
}
} // namespace

// Keeps the descriptor's address, not a copy, so the descriptor must outlive the table. emplace
// leaves an existing entry alone, so the first descriptor remembered for a type stays.
void RememberAssetType(const AssetType& type) {
    std::lock_guard lock(KnownTypesMutex());
    KnownTypes().emplace(type.type, &type);
}

const AssetType* FindAssetType(std::type_index type) noexcept {
    std::lock_guard lock(KnownTypesMutex());
    auto it = KnownTypes().find(type);
    return it == KnownTypes().end() ? nullptr : it->second;
}

void LogAssetTypeMismatch(std::string_view key, const AssetType& type) {
    Log::Error("[AssetStore] Asset '" + std::string(key) + "' is not a " + AssetTypeName(type));
}

} // namespace detail

namespace {

using Json = nlohmann::json;

constexpr std::string_view kLogPrefix = "[AssetStore] ";

// Takes the last path segment up to its first dot: "audio/click.loop.wav" gives "click". A key
// without slash or dot comes back whole, because substr clamps npos to the end.
std::string NameFromKey(std::string_view key) {
    const std::size_t slash = key.rfind('/');
    std::string_view file = slash == std::string_view::npos ? key : key.substr(slash + 1);
    return std::string(file.substr(0, file.find('.')));
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Errors of both parsers leave as FormatError, so loaders deal with one error type for malformed
// content. A root that is not an object is refused, which lets callers look up members on the
// result directly.
Json ParseObject(const AssetStore::AssetFile& file) {
    Json document;
    try {
        // Our reader first: it bounds the nesting, so the recursive walks over the document below stay shallow.
        (void)ParseJson(file.bytes);
    } catch (const SerialError& e) {
        throw FormatError(e.what());
    }
    try {
        document = Json::parse(file.bytes);
    } catch (const Json::exception& e) {
        throw FormatError(std::string("malformed JSON: ") + e.what());
    }
    if (!document.is_object())
        throw FormatError("expected a JSON object");
    return document;
}

// The fallback covers a missing key and nothing else: a present value of the wrong type or range
// still throws, so a mistake in the file is not hidden by a default.
float Number(const Json& object, const char* key, std::optional<float> fallback = std::nullopt) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (fallback)
            return *fallback;
        throw FormatError(std::string("\"") + key + "\" is missing");
    }
    if (!it->is_number())
        throw FormatError(std::string("\"") + key + "\" must be a number");
    const double value = it->get<double>();
    // The limit lies just below the largest float, about 3.4e38, so the narrowing cast below stays
    // in range.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38)
        throw FormatError(std::string("\"") + key + "\" is out of range");
    return static_cast<float>(value);
}

int Integer(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        throw FormatError(std::string("\"") + key + "\" is missing");
    std::optional<int> value;
    if (it->is_number())
        value = ExactIntegerCast<int>(it->get<double>());
    if (!value)
        throw FormatError(std::string("\"") + key + "\" must be a 32-bit integer");
    return *value;
}

// An array of `count` numbers.
std::vector<float> Numbers(const Json& value, std::size_t count, const std::string& what) {
    // The exact count is checked up front so callers can index the result directly, such as c[0]
    // to c[3] for a color.
    if (!value.is_array() || value.size() != count) {
        throw FormatError("\"" + what + "\" must be an array of " + std::to_string(count) + " numbers");
    }
    std::vector<float> out;
    for (const Json& item : value) {
        if (!item.is_number() || !std::isfinite(item.get<double>()))
            throw FormatError("\"" + what + "\" must be an array of " + std::to_string(count) + " numbers");
        out.push_back(static_cast<float>(item.get<double>()));
    }
    return out;
}

// Texture2D: a picture file, or a JSON size without pixels.
std::unique_ptr<Object> LoadTexture(AssetStore&, const AssetStore::AssetFile& file) {
    if (EndsWith(file.key, ".json")) {
        const Json document = ParseObject(file);
        return Object::New<Texture2D>(Integer(document, "width"), Integer(document, "height"));
    }
    const PictureData picture = DecodePicture(file.bytes);
    auto texture = Object::New<Texture2D>(picture.width, picture.height);
    // The file is top row first; the texture is bottom row first.
    const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
    std::vector<std::uint8_t> flipped(picture.rgba.size());
    // A pixel takes four bytes, so a picture 2 wide has rows of 8. With 3 rows, destination row 0
    // copies source row 2, row 1 copies row 1 and row 2 copies row 0.
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        std::memcpy(flipped.data() + y * row,
                    picture.rgba.data() + (static_cast<std::size_t>(picture.height) - 1 - y) * row, row);
    }
    texture->SetPixelData(std::move(flipped));
    return texture;
}

// A loader's failure because an asset it needs could not be loaded (that load has logged why).
class DependencyFailedError : public FormatError {
public:
    using FormatError::FormatError;
};

// Turns an unset texture into an exception type of its own, so that LoadErased can fail the owner
// without logging a second line for the same cause.
Ref<Texture2D> LoadTextureOf(AssetStore& store, const std::string& ownerKey, const std::string& key) {
    Ref<Texture2D> texture = store.Load<Texture2D>(key);
    if (!texture)
        throw DependencyFailedError("its texture '" + key + "' cannot be loaded (asset '" + ownerKey + "')");
    return texture;
}

std::unique_ptr<Object> LoadSprite(AssetStore& store, const AssetStore::AssetFile& file) {
    // A picture key names both the sprite and its texture: the texture is loaded under the same
    // key as another type, and the sprite covers the whole picture.
    if (!EndsWith(file.key, ".json")) {
        Ref<Texture2D> texture = LoadTextureOf(store, file.key, file.key);
        const Rect rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        return Sprite::Create(texture, rect, Vector2(0.5f, 0.5f));
    }
    const Json document = ParseObject(file);
    Ref<Texture2D> texture;
    if (auto it = document.find("texture"); it != document.end()) {
        if (!it->is_string())
            throw FormatError("\"texture\" must be a content key");
        texture = LoadTextureOf(store, file.key, it->get<std::string>());
    }
    // The rectangle comes from the file, else from the texture's full size; with neither there is
    // nothing to size the sprite by. A given rect needs width and height, while x and y default to
    // 0.
    Rect rect;
    if (auto it = document.find("rect"); it != document.end()) {
        if (!it->is_object())
            throw FormatError("\"rect\" must be an object");
        rect = Rect(Number(*it, "x", 0.0f), Number(*it, "y", 0.0f), Number(*it, "width"), Number(*it, "height"));
    } else if (texture) {
        rect = Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    } else {
        throw FormatError("a sprite without \"texture\" needs a \"rect\"");
    }
    Vector2 pivot(0.5f, 0.5f);
    if (auto it = document.find("pivot"); it != document.end()) {
        if (!it->is_object())
            throw FormatError("\"pivot\" must be an object");
        pivot = Vector2(Number(*it, "x"), Number(*it, "y"));
    }
    const float pixelsPerUnit = Number(document, "pixelsPerUnit", Sprite::kDefaultPixelsPerUnit);
    try {
        return Sprite::Create(texture, rect, pivot, pixelsPerUnit);
    } catch (const ArgumentError& e) {
        throw FormatError("\"" + e.ParamName() + "\" is out of range");
    }
}

std::unique_ptr<Object> LoadText(AssetStore&, const AssetStore::AssetFile& file) {
    return Object::New<TextAsset>(file.bytes);
}

// Builds a little-endian number from its last byte down: the bytes 44 AC give 0xAC, then 0xAC44,
// which is 44100. The caller must have made sure that at + size lies inside the bytes, and size
// may be at most 4.
std::uint32_t ReadLe(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Reads just the chunk headers and the format for channels, rate and length; the samples are not
// copied, and the clip gets the file's path as its source instead. The data chunk ends the walk,
// so the fmt chunk has to come before it.
std::unique_ptr<Object> LoadWave(const AssetStore::AssetFile& file) {
    const std::string_view bytes = file.bytes;
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        throw FormatError("not a RIFF WAVE file");
    std::optional<int> channels, frequency, blockAlign;
    std::optional<std::uint32_t> dataSize;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = ReadLe(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size())
                throw FormatError("the fmt chunk is too short");
            const std::uint32_t format = ReadLe(bytes, body, 2);
            if (format != 1 && format != 3 && format != 0xFFFE)
                throw FormatError("only PCM and float samples are read");
            channels = static_cast<int>(ReadLe(bytes, body + 2, 2));
            // Capping at the largest int keeps a huge rate from turning negative in the
            // conversion.
            frequency = static_cast<int>(std::min<std::uint32_t>(ReadLe(bytes, body + 4, 4), 0x7FFFFFFF));
            blockAlign = static_cast<int>(ReadLe(bytes, body + 12, 2));
        } else if (id == "data") {
            // A streamed file may give a size beyond its end; count the bytes that are there.
            dataSize = static_cast<std::uint32_t>(std::min<std::size_t>(size, bytes.size() - body));
            break;
        }
        // Chunks are padded to an even length that the size field leaves out: after a chunk of 5
        // bytes the next starts at body + 6. A size running past the file puts at beyond the end,
        // which stops the loop.
        at = body + size + (size & 1u);
    }
    // blockAlign is set together with channels, so testing channels also covers the dereference
    // below.
    if (!channels || !dataSize)
        throw FormatError("the fmt or data chunk is missing");
    if (*blockAlign <= 0)
        throw FormatError("the block size is 0");
    // A block holds one sample for each channel, so the quotient counts samples per channel:
    // 176400 bytes in blocks of 4 give 44100. A trailing partial block is dropped.
    const int samples = static_cast<int>(*dataSize / static_cast<std::uint32_t>(*blockAlign));
    try {
        auto clip = Object::New<AudioClip>(std::string(), samples, *channels, *frequency);
        clip->SetSourcePath(file.path);
        return clip;
    } catch (const ArgumentError& e) {
        throw FormatError("\"" + e.ParamName() + "\" is out of range");
    }
}

std::unique_ptr<Object> LoadAudioClip(AssetStore&, const AssetStore::AssetFile& file) {
    if (!EndsWith(file.key, ".json"))
        return LoadWave(file);
    const Json document = ParseObject(file);
    const float length = Number(document, "length");
    const int channels = Integer(document, "channels");
    const int frequency = Integer(document, "frequency");
    if (length < 0.0f)
        throw FormatError("\"length\" is out of range");
    try {
        // The product is formed in double because a float holds whole numbers exactly just up to
        // 16777216, about six minutes at 44100. Half a second at 44100 gives 22050 samples; a
        // product too large for int is capped.
        const int samples =
            SaturatingCast<int>(RoundHalfEven(static_cast<double>(length) * static_cast<double>(frequency)));
        return Object::New<AudioClip>(std::string(), samples, channels, frequency);
    } catch (const ArgumentError& e) {
        throw FormatError("\"" + e.ParamName() + "\" is out of range");
    }
}

// A missing section is skipped, so a file lists just what it sets. apply gets the entry's full
// path as its third argument, such as "colors.tint", for use in error texts.
template <class F>
void EachEntry(const Json& document, const char* key, F&& apply) {
    auto it = document.find(key);
    if (it == document.end())
        return;
    if (!it->is_object())
        throw FormatError(std::string("\"") + key + "\" must be an object");
    for (const auto& [name, value] : it->items())
        apply(name, value, std::string(key) + "." + name);
}

// Fills a new material section by section; the first bad entry or unloadable texture throws, and
// the unfinished material is dropped with its unique_ptr.
std::unique_ptr<Object> LoadMaterial(AssetStore& store, const AssetStore::AssetFile& file) {
    const Json document = ParseObject(file);
    auto material = Object::New<Material>();
    if (auto it = document.find("shader"); it != document.end()) {
        if (!it->is_string())
            throw FormatError("\"shader\" must be a text");
        material->SetShaderName(it->get<std::string>());
    }
    EachEntry(document, "floats", [&](const std::string& name, const Json& value, const std::string& what) {
        if (!value.is_number())
            throw FormatError("\"" + what + "\" must be a number");
        material->SetFloat(name, static_cast<float>(value.get<double>()));
    });
    EachEntry(document, "ints", [&](const std::string& name, const Json& value, const std::string& what) {
        std::optional<std::int32_t> number;
        if (value.is_number())
            number = ExactIntegerCast<std::int32_t>(value.get<double>());
        if (!number)
            throw FormatError("\"" + what + "\" must be a 32-bit integer");
        material->SetInt(name, *number);
    });
    EachEntry(document, "colors", [&](const std::string& name, const Json& value, const std::string& what) {
        const std::vector<float> c = Numbers(value, 4, what);
        material->SetColor(name, Color(c[0], c[1], c[2], c[3]));
    });
    EachEntry(document, "vectors", [&](const std::string& name, const Json& value, const std::string& what) {
        const std::vector<float> v = Numbers(value, 4, what);
        material->SetVector(name, Vector4(v[0], v[1], v[2], v[3]));
    });
    EachEntry(document, "textures", [&](const std::string& name, const Json& value, const std::string& what) {
        if (!value.is_object())
            throw FormatError("\"" + what + "\" must be an object");
        // texture, offset and scale are independent: an entry may shift or scale a slot without
        // naming a texture for it.
        if (auto key = value.find("texture"); key != value.end()) {
            if (!key->is_string())
                throw FormatError("\"" + what + ".texture\" must be a content key");
            material->SetTexture(name, LoadTextureOf(store, file.key, key->get<std::string>()));
        }
        if (auto offset = value.find("offset"); offset != value.end()) {
            const std::vector<float> v = Numbers(*offset, 2, what + ".offset");
            material->SetTextureOffset(name, Vector2(v[0], v[1]));
        }
        if (auto scale = value.find("scale"); scale != value.end()) {
            const std::vector<float> v = Numbers(*scale, 2, what + ".scale");
            material->SetTextureScale(name, Vector2(v[0], v[1]));
        }
    });
    return material;
}

// Reads a configuration file whose asset references were replaced by local ids.
class AssetIdContext final : public ReadContext, public ObjectIdReader {
public:
    using ReadContext::ReadContext;
    // Ids start at 1: the first asset gets 1 and sits at index 0. FindLocal undoes the shift and
    // gives null for 0 or an id beyond the list.
    std::int64_t Add(const Ref<Object>& asset) {
        _assets.push_back(asset);
        return static_cast<std::int64_t>(_assets.size());
    }
    detail::ControlBlock* FindLocal(std::int64_t localId) const override {
        if (localId < 1 || localId > static_cast<std::int64_t>(_assets.size()))
            return nullptr;
        return _assets[static_cast<std::size_t>(localId - 1)].Block();
    }

private:
    std::vector<Ref<Object>> _assets;
};

// Decides which type a reference asks for: an explicit $type first, then a registered template,
// then the file extension. A picture defaults to Sprite, so a reference meant as a texture needs a
// $type, as does a .json key that names no template.
const detail::AssetType* ReferencedType(const AssetStore& store, const Json& reference, const std::string& key,
                                        const TypeRegistry& registry) {
    if (auto name = reference.find("$type"); name != reference.end()) {
        if (!name->is_string())
            throw FormatError("\"$type\" must be a registered type name");
        // The name has to be known twice: to the registry, for its C++ type, and to the remembered
        // asset types, for the descriptor of that type.
        const TypeInfo* info = registry.Find(name->get<std::string_view>());
        const detail::AssetType* type = info != nullptr ? detail::FindAssetType(info->CppType()) : nullptr;
        if (type == nullptr)
            throw FormatError("\"" + name->get<std::string>() + "\" is not a registered asset type");
        return type;
    }
    if (store.HasTemplate(key))
        return &detail::AssetTypeOf<SceneObject>();
    if (EndsWith(key, ".pam") || EndsWith(key, ".ppm") || EndsWith(key, ".png"))
        return &detail::AssetTypeOf<Sprite>();
    if (EndsWith(key, ".wav"))
        return &detail::AssetTypeOf<AudioClip>();
    if (EndsWith(key, ".txt") || EndsWith(key, ".csv"))
        return &detail::AssetTypeOf<TextAsset>();
    throw FormatError("the reference to '" + key + "' needs a \"$type\"");
}

// Replaces each {"$asset": key} by the local id of the loaded asset (null when it cannot be loaded,
// which the load has logged), so the record reader's reference fields take them.
void ReplaceReferences(AssetStore& store, Json& node, AssetIdContext& ctx, const TypeRegistry& registry) {
    // Walks the document depth first and changes it in place. A node with $asset is replaced as a
    // whole, so its $type has to be read before the assignment at the end.
    if (node.is_array()) {
        for (Json& item : node)
            ReplaceReferences(store, item, ctx, registry);
        return;
    }
    if (!node.is_object())
        return;
    auto asset = node.find("$asset");
    if (asset == node.end()) {
        for (auto& item : node.items())
            ReplaceReferences(store, item.value(), ctx, registry);
        return;
    }
    if (!asset->is_string())
        throw FormatError("\"$asset\" must be a content key");
    const std::string key = store.ResolveAddress(asset->get<std::string_view>());
    const detail::AssetType* type = ReferencedType(store, node, key, registry);
    // A configuration type falls back to an object with the defaults in code, so its reference
    // stays set; for other types a failure writes null and the rest of the file still loads.
    const Ref<Object> loaded =
        type->isConfig ? store.LoadConfigOrDefaultsErased(key, *type) : store.LoadErased(key, *type);
    node = loaded ? Json(ctx.Add(loaded)) : Json(nullptr);
}

Ref<SceneObject> InstantiateTemplate(const Ref<SceneObject>& templ, Transform* parent) {
    return parent != nullptr ? Instantiate(templ, parent) : Instantiate(templ);
}

std::unique_ptr<AssetStore>& MainStore() {
    // The lambda runs once, so the reset is registered once however often the store is dropped and
    // made again. The callback enters MainStore itself, so it has to run after this initialization
    // has finished.
    static std::unique_ptr<AssetStore>& store = []() -> std::unique_ptr<AssetStore>& {
        static std::unique_ptr<AssetStore> made;
        StaticResets::Add("engine.assets.AssetStore", [] { AssetStore::ResetForTesting(); });
        return made;
    }();
    return store;
}

std::string Describe(std::string_view address, std::string_view key) {
    if (address == key)
        return "'" + std::string(key) + "'";
    return "'" + std::string(address) + "' ('" + std::string(key) + "')";
}

} // namespace

// A null registry means the global one, looked up when needed. _alive is a token whose weak copies
// tell queued operations whether this store still exists.
AssetStore::AssetStore(std::filesystem::path contentRoot, TypeRegistry* registry)
    : _root(std::move(contentRoot)), _registry(registry), _alive(std::make_shared<AssetStore*>(this)) {
    // Loaders are found by exact type, so Texture needs an entry of its own beside Texture2D,
    // although one function serves both.
    SetLoaderErased(typeid(Texture2D), &LoadTexture);
    SetLoaderErased(typeid(Texture), &LoadTexture);
    SetLoaderErased(typeid(Sprite), &LoadSprite);
    SetLoaderErased(typeid(TextAsset), &LoadText);
    SetLoaderErased(typeid(AudioClip), &LoadAudioClip);
    SetLoaderErased(typeid(Material), &LoadMaterial);
}

// The token goes first, so that operations still queued see the store as gone. The index is
// cleared before the owners, so _byKey holds no Refs to assets while they are being destroyed.
AssetStore::~AssetStore() {
    _alive.reset();
    _byKey.clear();
    _owned.clear();
}

AssetStore& AssetStore::Main() {
    std::unique_ptr<AssetStore>& store = MainStore();
    if (!store)
        store = std::make_unique<AssetStore>(ContentRoot::Path());
    return *store;
}

void AssetStore::ResetForTesting() {
    MainStore().reset();
}

void AssetStore::AddTemplate(std::string key, TemplateBuilder builder) {
    if (!ContentRoot::IsValidKey(key))
        throw ArgumentError("The key must be a relative '/'-separated path.", "key");
    if (!builder)
        throw ArgumentNullError("builder");
    TemplateEntry& entry = _templates[key];
    entry.builder = std::move(builder);
    entry.built = {};
}

void AssetStore::SetLoaderErased(std::type_index type, Loader loader) {
    if (!loader)
        throw ArgumentNullError("loader");
    _loaders[type] = std::move(loader);
}

// Overwrites an earlier mapping, whereas the catalogue's emplace yields to one; an address set in
// code therefore wins whether it is added before or after the catalogue is read.
void AssetStore::AddAddress(std::string address, std::string key) {
    if (address.empty())
        throw ArgumentError("The address must not be empty.", "address");
    if (!ContentRoot::IsValidKey(key))
        throw ArgumentError("The key must be a relative '/'-separated path.", "key");
    _addresses[std::move(address)] = std::move(key);
}

void AssetStore::LoadCatalog() {
    if (_catalogRead)
        return;
    // Set before reading, so a missing or broken catalogue is tried once and not again on later
    // lookups.
    _catalogRead = true;
    const std::filesystem::path path = _root / std::string(kCatalogFile);
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        return;
    try {
        const Json document = Json::parse(*bytes);
        if (!document.is_object())
            throw FormatError("expected a JSON object of address -> key");
        for (const auto& [address, key] : document.items()) {
            // A bad entry is logged and skipped while the others still count, whereas malformed
            // JSON ends the reading as a whole.
            if (!key.is_string() || !ContentRoot::IsValidKey(key.get<std::string>())) {
                Log::Error(std::string(kLogPrefix) + "Skipping address '" + address + "' of " + path.string() +
                           ": its key must be a relative '/'-separated path");
                continue;
            }
            _addresses.emplace(address, key.get<std::string>());
        }
    } catch (const std::exception& e) {
        Log::Error(std::string(kLogPrefix) + "Cannot read " + path.string() + ": " + e.what());
    }
}

// Does a single lookup, so an address mapped to another address is not followed further. Unknown
// text is returned as it is, which lets a plain content key pass through.
std::string AssetStore::ResolveAddress(std::string_view address) {
    LoadCatalog();
    auto it = _addresses.find(address);
    return it == _addresses.end() ? std::string(address) : it->second;
}

// One key may hold assets of several types; the first live one that passes isA is returned, in the
// order they were kept. Destroyed assets give null from TryGet and are skipped.
Ref<Object> AssetStore::FindErased(std::string_view key, const detail::AssetType& type) const {
    auto it = _byKey.find(key);
    if (it == _byKey.end())
        return {};
    for (const Ref<Object>& ref : it->second) {
        if (const Object* object = ref.TryGet(); object != nullptr && type.isA(*object))
            return ref;
    }
    return {};
}

// Takes ownership and returns the shared Ref. Moving the unique_ptr into _owned leaves the object
// where it is, so the Ref taken before the move still points to it.
Ref<Object> AssetStore::Keep(const std::string& key, std::unique_ptr<Object> asset) {
    if (asset->name().empty())
        asset->SetName(NameFromKey(key));
    Ref<Object> ref(asset.get());
    _owned.push_back(std::move(asset));
    _byKey[key].push_back(ref);
    return ref;
}

// Refuses a key under which an asset that passes as this type is still alive. Other types may
// share the key, and a destroyed asset does not block it.
void AssetStore::AddErased(std::string key, const detail::AssetType& type, std::unique_ptr<Object> asset) {
    if (!ContentRoot::IsValidKey(key))
        throw ArgumentError("The key must be a relative '/'-separated path.", "key");
    if (FindErased(key, type)) {
        throw ArgumentError("The key \"" + key + "\" already holds a " + detail::AssetTypeName(type, _registry) + ".",
                            "key");
    }
    Keep(key, std::move(asset));
}

Ref<Object> AssetStore::LoadErased(std::string_view key, const detail::AssetType& type) {
    std::string error;
    return LoadErased(key, type, error);
}

// Logs a warning in place of the error, hence the false passed for logFailure. The defaults are
// kept like a loaded asset, so for a valid key the next request finds them without reading the
// file or warning again.
Ref<Object> AssetStore::LoadConfigOrDefaultsErased(std::string_view key, const detail::AssetType& type) {
    if (!type.isConfig)
        throw ArgumentError("The type is not a configuration asset type.", "type");
    std::string error;
    if (Ref<Object> loaded = LoadErased(key, type, error, false))
        return loaded;
    Log::Warning(std::string(kLogPrefix) + error + "; using the defaults in code");
    return Keep(std::string(key), type.newConfig());
}

Ref<Object> AssetStore::LoadErased(std::string_view key, const detail::AssetType& type, std::string& error,
                                   bool logFailure) {
    const std::string typeName = detail::AssetTypeName(type, _registry);
    // The text goes to the caller on each failure, but to the log once per distinct text. ownFault
    // is false when a dependency has already logged the cause.
    auto fail = [&](const std::string& text, bool ownFault = true) {
        error = text;
        if (logFailure && ownFault && _loggedFailures.insert(text).second)
            Log::Error(std::string(kLogPrefix) + text);
        return Ref<Object>();
    };
    if (!ContentRoot::IsValidKey(key)) {
        return fail("Cannot load '" + std::string(key) + "' (" + typeName +
                    "): the key is not a relative '/'-separated path");
    }
    if (Ref<Object> found = FindErased(key, type))
        return found;
    const std::string ownedKey(key);
    // Nothing live fits the request, so a new object may join this key; dead entries are cleared
    // first, which also frees destroyed assets the store still owns.
    Prune(ownedKey);
    // A registered template shadows a file of the same key: a request for another type fails in
    // LoadTemplate and does not go on to the disk.
    if (auto templ = _templates.find(key); templ != _templates.end()) {
        return LoadTemplate(templ->second, ownedKey, type, fail);
    }
    if (type.type == typeid(SceneObject))
        return fail("Missing asset '" + ownedKey + "' (SceneObject): no template is registered under this key");

    Loader loader;
    if (auto it = _loaders.find(type.type); it != _loaders.end()) {
        loader = it->second;
    } else if (type.newConfig != nullptr) {
        loader = [this, &type](AssetStore&, const AssetFile& file) { return LoadConfig(type, file); };
    } else {
        return fail("Cannot load '" + ownedKey + "' (" + typeName + "): no loader for this type");
    }
    AssetFile file{ownedKey, ContentRoot::Resolve(_root, key), {}};
    std::optional<std::string> bytes = ReadWholeFile(file.path);
    if (!bytes)
        return fail("Missing asset '" + ownedKey + "' (" + typeName + "): no file at " + file.path.string());
    file.bytes = std::move(*bytes);
    // A key may hold assets of several types (a picture is both a texture and a sprite, and the
    // sprite's loader asks for the texture), so the guard is on key and type together.
    const std::string guard = ownedKey + '\n' + typeName;
    // The entry stays in _loading while the loader runs, and loaders call back into the store, so
    // a cycle such as A to B to A fails at the second A instead of recursing without end. Each way
    // out of the loader has to erase it, or later loads of this key and type would be taken for
    // cycles.
    if (!_loading.insert(guard).second) {
        return fail("Cannot load '" + ownedKey + "' (" + typeName + "): it refers to itself");
    }
    std::unique_ptr<Object> asset;
    try {
        asset = loader(*this, file);
    } catch (const DependencyFailedError& e) {
        // The asset it needs has logged its own failure.
        _loading.erase(guard);
        return fail("Cannot load '" + ownedKey + "' (" + typeName + "): " + e.what(), false);
    } catch (const std::exception& e) {
        _loading.erase(guard);
        return fail("Cannot load '" + ownedKey + "' (" + typeName + "): " + e.what());
    }
    _loading.erase(guard);
    // A loader set through SetLoaderErased may return null or another type; checking here keeps
    // such a result out of the index.
    if (!asset || !type.isA(*asset)) {
        return fail("Cannot load '" + ownedKey + "' (" + typeName + "): the loader made no " + typeName);
    }
    return Keep(ownedKey, std::move(asset));
}

// Replaces the document's references by ids, then reads the JSON over an instance from newConfig.
// The document is dumped to text again because the references were replaced in the parsed form and
// the record reader is given text. Errors are thrown, for LoadErased to report.
std::unique_ptr<Object> AssetStore::LoadConfig(const detail::AssetType& type, const AssetFile& file) {
    TypeRegistry& registry = _registry != nullptr ? *_registry : TypeRegistry::Global();
    const TypeInfo* info = registry.Find(type.type);
    if (info == nullptr)
        throw InvalidOperationError("the type is not registered in the type registry");
    Json document = ParseObject(file);
    AssetIdContext ctx(registry);
    ReplaceReferences(*this, document, ctx, registry);
    std::unique_ptr<Object> asset = type.newConfig();
    ReadRecordJsonOverlay(*info, type.asRecord(*asset), document.dump(), ctx);
    return asset;
}

// Drops the destroyed assets of one key, both the Ref and the owning pointer, matched by control
// block. A template is not in _owned, so for it just the Ref goes.
void AssetStore::Prune(const std::string& key) {
    auto it = _byKey.find(key);
    if (it == _byKey.end())
        return;
    std::vector<Ref<Object>>& refs = it->second;
    for (auto ref = refs.begin(); ref != refs.end();) {
        if (ref->IsAlive()) {
            ++ref;
            continue;
        }
        // A destroyed asset: its Refs are dead, so freeing it now is safe.
        const detail::ControlBlock* block = ref->Block();
        std::erase_if(_owned, [block](const std::unique_ptr<Object>& owned) { return owned->Block() == block; });
        ref = refs.erase(ref);
    }
}

template <class Fail>
Ref<Object> AssetStore::LoadTemplate(TemplateEntry& entry, const std::string& key, const detail::AssetType& type,
                                     Fail& fail) {
    const std::string typeName = detail::AssetTypeName(type, _registry);
    // Builds once and reuses the result while it lives; a destroyed template or a failed attempt
    // leaves built dead, so the next load calls the builder again.
    if (!entry.built.IsAlive()) {
        if (World::TryCurrent() == nullptr) {
            return fail("Cannot load '" + key + "' (" + typeName + "): templates are built only while a world runs");
        }
        Ref<SceneObject> built;
        try {
            built = entry.builder();
        } catch (const std::exception& e) {
            return fail("Cannot load '" + key + "' (" + typeName + "): its builder failed: " + e.what());
        }
        if (!built.IsAlive() || !built->IsTemplate()) {
            return fail("Cannot load '" + key + "' (" + typeName + "): its builder made no template");
        }
        entry.built = built;
        // The template is not put into _owned: the store refers to it without owning it. The entry
        // in _byKey lets later loads find it before they reach the template table.
        _byKey[key].push_back(Ref<Object>(built));
    }
    Ref<Object> asset(entry.built);
    if (!type.isA(*asset.TryGet()))
        return fail("Asset '" + key + "' is not a " + typeName);
    return asset;
}

// Returns at once with an unfinished handle and leaves the work to the queue. The closure copies
// the address, since the view may not outlive the call, but keeps a pointer to the type
// descriptor, which must. The address is resolved when the operation runs, so mappings added in
// between count.
AsyncOperationHandle<Ref<Object>> AssetStore::LoadAsyncErased(std::string_view address, const detail::AssetType& type) {
    auto handle = AsyncOperationHandle<Ref<Object>>::Create();
    std::weak_ptr<AssetStore*> weak = _alive;
    PendingOperations::Post([weak, handle, address = std::string(address), type = &type] {
        // The token holds a pointer to the store, not the store itself. A failed lock means the
        // store is gone, and the handle is failed so that its waiters still get an outcome.
        const std::shared_ptr<AssetStore*> alive = weak.lock();
        if (!alive) {
            handle.Fail("The asset store was destroyed.");
            return;
        }
        AssetStore& store = **alive;
        if (address.empty()) {
            const std::string text =
                "Cannot load an empty asset reference (" + detail::AssetTypeName(*type, store._registry) + ")";
            Log::Error(std::string(kLogPrefix) + text);
            handle.Fail(text);
            return;
        }
        std::string error;
        Ref<Object> asset = store.LoadErased(store.ResolveAddress(address), *type, error);
        if (asset) {
            handle.Succeed(std::move(asset));
        } else {
            handle.Fail(std::move(error));
        }
    });
    return handle;
}

// Holds the parent as a Ref and not as a pointer, because it may be destroyed before the operation
// runs. The template is loaded and instantiated in the same queued step.
AsyncOperationHandle<Ref<SceneObject>> AssetStore::InstantiateAsync(const AssetReference& reference,
                                                                    Transform* parent) {
    auto handle = AsyncOperationHandle<Ref<SceneObject>>::Create();
    std::weak_ptr<AssetStore*> weak = _alive;
    PendingOperations::Post([weak, handle, address = reference.RuntimeKey(), parentRef = Ref<Transform>(parent)] {
        const std::shared_ptr<AssetStore*> alive = weak.lock();
        if (!alive) {
            handle.Fail("The asset store was destroyed.");
            return;
        }
        AssetStore& store = **alive;
        auto fail = [&](const std::string& text) {
            Log::Error(std::string(kLogPrefix) + text);
            handle.Fail(text);
        };
        if (address.empty())
            return fail("Cannot instantiate an empty asset reference");
        const std::string key = store.ResolveAddress(address);
        std::string error;
        Ref<SceneObject> templ = store.LoadErased(key, detail::AssetTypeOf<SceneObject>(), error).As<SceneObject>();
        // LoadErased has dealt with the logging, so the local fail, which logs, is bypassed here.
        if (!templ) {
            handle.Fail(std::move(error));
            return;
        }
        // A parent that was given and has since died is an error; without this test TryGet would
        // yield null and the instance would be made with no parent.
        if (parentRef.IsSet() && !parentRef.IsAlive()) {
            return fail("Cannot instantiate " + Describe(address, key) + ": its parent was destroyed");
        }
        try {
            handle.Succeed(InstantiateTemplate(templ, parentRef.TryGet()));
        } catch (const std::exception& e) {
            fail("Cannot instantiate " + Describe(address, key) + ": " + e.what());
        }
    });
    return handle;
}

// Counts live assets over the whole index, built templates included. Dead Refs can linger until
// Prune visits their key, so the list sizes alone could give too many.
int AssetStore::Count() const {
    int count = 0;
    for (const auto& [key, refs] : _byKey) {
        for (const Ref<Object>& ref : refs)
            count += ref.IsAlive() ? 1 : 0;
    }
    return count;
}

} // namespace engine
