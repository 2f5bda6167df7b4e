/*
 * Keeps a list of named references to engine objects and finds them by the hash of their name, so
 * that callers can fetch an object or set its text, name, sprite or color without holding it. The
 * list is the stored form; dictReferences is an index over the same pairs, rebuilt from it on
 * enabling or on the first fetch. Mappers are themselves found through two static tables, by scene
 * object or by global id, which they join in Awake and leave in OnDestroy. A hash of 0 means no
 * name or no id throughout. Pairs whose object has died are dropped when a setter meets them, and
 * by a periodic sweep.
 */
#include "foundation/scene/reference_mapper.h"

#include "engine/base/log.h"
#include "engine/base/name_hash.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"

#include <algorithm>
#include <utility>

namespace Kestrov::Utilities {

namespace {

constexpr std::string_view kDuplicateWarning =
    "[Reference Mapper] Duplicated reference name Detected. The duplication will be discarded. This will "
    "potentially lead to unexpected behaviour...";

// Pruning walks the list on one frame in this many.
constexpr std::int32_t kPruneInterval = 100;

// Neither map has a lock, unlike the MotionTracker registry, so registering and looking up must
// not overlap across threads.
struct Registries {
    std::unordered_map<std::uint32_t, engine::Ref<ReferenceMapper>> dictReferenceMapper; // by scene object id
    std::unordered_map<std::int32_t, engine::Ref<ReferenceMapper>> dictGlobalReferenceMapper;
};

Registries& TheRegistries() {
    static Registries registries;
    static const bool resetAdded = [] {
        engine::StaticResets::Add("Kestrov.ReferenceMapper", [] {
            registries.dictReferenceMapper.clear();
            registries.dictGlobalReferenceMapper.clear();
        });
        return true;
    }();
    (void)resetAdded;
    return registries;
}

// The key of target in the scene-object registry: its own id for a scene object, its scene object's
// for a component, 0 for anything else.
std::uint32_t SceneObjectKey(const engine::Ref<engine::Object>& target) {
    const engine::Object* object = target.TryGet();
    // An unset or dead reference ends here, before the casts and the owner's id are reached.
    if (object == nullptr) return 0;
    if (const auto* sceneObject = dynamic_cast<const engine::SceneObject*>(object)) return sceneObject->GetInstanceId();
    if (const auto* component = dynamic_cast<const engine::Component*>(object)) {
        return component->sceneObject().GetInstanceId();
    }
    return 0;
}

} // namespace

// --- ReferencePair ---

ReferenceMapper::ReferencePair::ReferencePair(engine::Ref<engine::Object> refObj, std::string name)
    : Name(std::move(name)), ReferenceObject(std::move(refObj)) {
    // The body reads the member Name; the parameter has been moved from by now.
    GenerateNameHash();
}

// The hash is stored beside the name, so a loaded pair can carry one that no longer fits.
// RebuildReferences therefore recomputes it.
void ReferenceMapper::ReferencePair::Reflect(engine::TypeBuilder<ReferencePair>& type) {
    type.Field("Name", &ReferencePair::Name)
        .Field("nameHash", &ReferencePair::nameHash)
        .Field("ReferenceObject", &ReferencePair::ReferenceObject);
}

std::int32_t ReferenceMapper::ReferencePair::NameHash() {
    // The empty name is tested first, so a hash left over from an earlier name is not returned
    // once the name has been cleared.
    if (Name.empty()) {
        nameHash = 0;
        return 0;
    }
    // A cached hash is returned without a look at Name. Whoever changes Name has to call
    // GenerateNameHash, or the pair keeps answering to its old name.
    if (nameHash != 0) return nameHash;
    GenerateNameHash();
    return nameHash;
}

void ReferenceMapper::ReferencePair::GenerateNameHash() {
    nameHash = 0;
    if (!Name.empty()) nameHash = HashName(Name);
}

// A living object with an empty name is not valid. The method cannot be const because NameHash may
// fill in the cache.
bool ReferenceMapper::ReferencePair::IsValid() { return ReferenceObject.IsAlive() && NameHash() != 0; }

// --- ReferenceMapper ---

ReferenceMapper::ReferenceMapper() = default;
ReferenceMapper::~ReferenceMapper() = default;

void ReferenceMapper::Reflect(engine::TypeBuilder<ReferenceMapper>& type) {
    type.Base<engine::Behaviour>()
        .Field("_globalID", &ReferenceMapper::_globalID)
        .Field("_globalIDInt", &ReferenceMapper::_globalIDInt)
        .Field("listReferences", &ReferenceMapper::listReferences);
}

// Negative results are ordinary keys; 0 alone is set apart. Keys passed to the integer overloads
// have to come from this same function.
std::int32_t ReferenceMapper::HashName(std::string_view name) noexcept {
    return static_cast<std::int32_t>(engine::NameHash(name));
}

bool ReferenceMapper::AddReferenceObject(const engine::Ref<engine::Object>& obj, std::string name) {
    if (!obj.IsAlive()) return false;
    // Without a name the pair goes by the object's own name as it is now; renaming the object
    // later does not change the key.
    if (name.empty()) name = obj->name();
    auto pair = std::make_shared<ReferencePair>(obj, std::move(name));
    const std::int32_t hash = pair->NameHash();
    // A taken name is refused and both the list and the table stay as they were, so the caller has
    // to remove the old pair first.
    if (dictReferences.contains(hash)) return false;
    listReferences.push_back(pair);
    // The list received a copy of the pointer, so both containers share one pair. The hash was
    // read beforehand because the pointer is moved here.
    dictReferences.emplace(hash, std::move(pair));
    return true;
}

bool ReferenceMapper::RemoveReferenceObject(std::string_view name) {
    const auto found = dictReferences.find(HashName(name));
    if (found == dictReferences.end()) return false;
    // The copy keeps the pair alive, and usable for the search in the list, after its table entry
    // is erased.
    const std::shared_ptr<ReferencePair> pair = found->second;
    dictReferences.erase(found);
    const auto inList = std::find(listReferences.begin(), listReferences.end(), pair);
    if (inList != listReferences.end()) listReferences.erase(inList);
    return true;
}

void ReferenceMapper::ClearAll() {
    listReferences.clear();
    dictReferences.clear();
}

void ReferenceMapper::RebuildReferences() {
    // Invalid pairs go first, so the loop below can dereference each pointer without a test.
    std::erase_if(listReferences, [](const std::shared_ptr<ReferencePair>& pair) { return !pair || !pair->IsValid(); });
    dictReferences.clear();
    for (const std::shared_ptr<ReferencePair>& pair : listReferences) {
        pair->GenerateNameHash();
        // The first pair of a name in list order gets the key. A later one stays in the list,
        // where a search with hash 0 can still reach it, but its name leads to the first.
        if (!dictReferences.emplace(pair->NameHash(), pair).second) engine::Log::Warning(kDuplicateWarning, *this);
    }
    initialized = true;
}

engine::Ref<engine::Object> ReferenceMapper::FindRefObject(std::int32_t nameHash,
                                                           bool (*isKind)(const engine::Ref<engine::Object>&)) {
    // Covers a fetch made before OnEnable has run, when the table has not yet been built from the
    // list.
    if (!initialized) RebuildReferences();
    // With hash 0 the first object in list order that isKind accepts is returned. isKind has no
    // say in a hit by hash, so there the caller has to check the type.
    if (nameHash == 0) {
        for (const std::shared_ptr<ReferencePair>& pair : listReferences) {
            if (pair && isKind(pair->ReferenceObject)) return pair->ReferenceObject;
        }
        return {};
    }
    const auto found = dictReferences.find(nameHash);
    if (found == dictReferences.end() || !found->second) return {};
    // Returned without a liveness test: until the pair is dropped, this can be a reference to a
    // destroyed object.
    return found->second->ReferenceObject;
}

std::shared_ptr<ReferenceMapper::ReferencePair> ReferenceMapper::GetPair(std::int32_t nameHash) {
    const auto found = dictReferences.find(nameHash);
    if (found == dictReferences.end()) return nullptr;
    std::shared_ptr<ReferencePair> pair = found->second;
    // Validity is tested on each use because the object may have died since the pair was added. A
    // dead pair is taken out of the table and the list at once, so the next call with this hash
    // simply finds nothing.
    if (pair && pair->IsValid()) return pair;
    dictReferences.erase(found);
    RemovePair(pair);
    return nullptr;
}

void ReferenceMapper::RemovePair(const std::shared_ptr<ReferencePair>& pair) {
    // Pointers are compared, not names, so another pair with the same name stays in the list.
    const auto inList = std::find(listReferences.begin(), listReferences.end(), pair);
    if (inList != listReferences.end()) listReferences.erase(inList);
}

void ReferenceMapper::PruneInvalid() {
    for (auto it = listReferences.begin(); it != listReferences.end();) {
        // This refers to the list's own slot. After the erase below the slot holds the next pair
        // or is gone, so the pair must not be used past that point.
        const std::shared_ptr<ReferencePair>& pair = *it;
        if (pair && pair->IsValid()) {
            ++it;
            continue;
        }
        // The key goes even when the table maps it to another pair of the same name.
        if (pair) dictReferences.erase(pair->NameHash());
        // erase returns the position of the following element, so the loop must not advance again;
        // otherwise the next pair would be skipped.
        it = listReferences.erase(it);
    }
}

void ReferenceMapper::SetText(std::int32_t nameHash, const engine::Value& text) {
    const std::shared_ptr<ReferencePair> pair = GetPair(nameHash);
    if (!pair) return;
    // An object that is not a TextGraphic is passed over silently, just as an unknown name is.
    if (auto* label = pair->ReferenceObject.As<engine::TextGraphic>().TryGet()) label->SetText(text.ToString());
}

void ReferenceMapper::SetText(std::string_view name, const engine::Value& text) { SetText(HashName(name), text); }

void ReferenceMapper::SetName(std::int32_t nameHash, const engine::Value& name) {
    std::string text = name.ToString();
    // An empty text is turned away before GetPair, so the object keeps its name and no dead pair
    // is dropped.
    if (text.empty()) return;
    const std::shared_ptr<ReferencePair> pair = GetPair(nameHash);
    if (!pair) return;
    // This renames the object alone. The pair keeps its Name and hash, so the same key still finds
    // it afterwards.
    if (engine::Object* object = pair->ReferenceObject.TryGet()) object->SetName(std::move(text));
}

void ReferenceMapper::SetName(std::string_view name, const engine::Value& newName) { SetName(HashName(name), newName); }

void ReferenceMapper::SetSprite(std::int32_t nameHash, const engine::Ref<engine::Sprite>& sprite) {
    const std::shared_ptr<ReferencePair> pair = GetPair(nameHash);
    if (!pair) return;
    // The sprite is handed on as it comes, with no test for an unset one here.
    if (auto* image = pair->ReferenceObject.As<engine::Image>().TryGet()) image->SetSprite(sprite);
}

void ReferenceMapper::SetSprite(std::string_view name, const engine::Ref<engine::Sprite>& sprite) {
    SetSprite(HashName(name), sprite);
}

void ReferenceMapper::SetColor(std::int32_t nameHash, const engine::Color& color) {
    const std::shared_ptr<ReferencePair> pair = GetPair(nameHash);
    if (!pair) return;
    // Graphic is asked for here, where SetText asks for TextGraphic and SetSprite for Image.
    if (auto* graphic = pair->ReferenceObject.As<engine::Graphic>().TryGet()) graphic->SetColor(color);
}

void ReferenceMapper::SetColor(std::string_view name, const engine::Color& color) { SetColor(HashName(name), color); }

// --- registries ---

void ReferenceMapper::Register(const engine::Ref<ReferenceMapper>& refMapper) {
    if (!refMapper.IsAlive()) return;
    // The first mapper of a scene object wins.
    TheRegistries().dictReferenceMapper.emplace(refMapper->sceneObject().GetInstanceId(), refMapper);
}

void ReferenceMapper::RegisterGlobal(const engine::Ref<ReferenceMapper>& refMapper) {
    // Mappers without a global id stay out of the table, so they do not compete for key 0. Between
    // two with the same id, emplace keeps the one that came first.
    if (!refMapper.IsAlive() || refMapper->_globalIDInt == 0) return;
    TheRegistries().dictGlobalReferenceMapper.emplace(refMapper->_globalIDInt, refMapper);
}

void ReferenceMapper::DeRegister(const engine::Ref<ReferenceMapper>& refMapper) {
    if (!refMapper.IsAlive()) return;
    TheRegistries().dictReferenceMapper.erase(refMapper->sceneObject().GetInstanceId());
}

void ReferenceMapper::DeRegisterGlobal(const engine::Ref<ReferenceMapper>& refMapper) {
    if (!refMapper.IsAlive()) return;
    DeRegisterGlobal(refMapper->_globalIDInt);
}

void ReferenceMapper::DeRegisterGlobal(std::int32_t globalInt) { TheRegistries().dictGlobalReferenceMapper.erase(globalInt); }

engine::Ref<ReferenceMapper> ReferenceMapper::GetReferenceMapper(const engine::Ref<engine::Object>& target) {
    const std::uint32_t key = SceneObjectKey(target);
    // 0 means that no scene object could be named: the target is unset, dead or of another kind.
    if (key == 0) return {};
    const auto& registry = TheRegistries().dictReferenceMapper;
    const auto found = registry.find(key);
    return found == registry.end() ? engine::Ref<ReferenceMapper>() : found->second;
}

engine::Ref<ReferenceMapper> ReferenceMapper::GetReferenceMapper(std::string_view id) {
    // Empty ids are refused before hashing, so the result does not depend on what an empty string
    // hashes to.
    if (id.empty()) return {};
    return GetReferenceMapper(HashName(id));
}

engine::Ref<ReferenceMapper> ReferenceMapper::GetReferenceMapper(std::int32_t idHash) {
    if (idHash == 0) return {};
    const auto& registry = TheRegistries().dictGlobalReferenceMapper;
    const auto found = registry.find(idHash);
    return found == registry.end() ? engine::Ref<ReferenceMapper>() : found->second;
}

engine::Ref<engine::Object> ReferenceMapper::GetRefObjectFrom(const engine::Ref<engine::Object>& go,
                                                              std::string_view name) {
    return GetRefObjectFrom(go, HashName(name));
}

engine::Ref<engine::Object> ReferenceMapper::GetRefObjectFrom(const engine::Ref<engine::Object>& go,
                                                              std::int32_t nameHash) {
    const engine::Ref<ReferenceMapper> mapper = GetReferenceMapper(go);
    // Covers a target with no mapper as well as an entry whose mapper has died; both give an unset
    // reference.
    if (!mapper.IsAlive()) return {};
    return mapper->GetRefObject(nameHash);
}

engine::Ref<engine::Object> ReferenceMapper::GetRefObjectFrom(std::string_view globalID, std::string_view name) {
    // Both names have to be given here. The integer overload tests just the id, so a name hash of
    // 0 is passed on to the mapper.
    if (globalID.empty() || name.empty()) return {};
    return GetRefObjectFrom(HashName(globalID), HashName(name));
}

engine::Ref<engine::Object> ReferenceMapper::GetRefObjectFrom(std::int32_t globalIDHash, std::int32_t nameHash) {
    const engine::Ref<ReferenceMapper> mapper = GetReferenceMapper(globalIDHash);
    if (!mapper.IsAlive()) return {};
    return mapper->GetRefObject(nameHash);
}

// --- life cycle ---

void ReferenceMapper::Awake() {
    // Registration is tied to Awake and OnDestroy rather than to enabling, so a disabled mapper
    // can still be found.
    Register(this);
    RegisterGlobal(this);
}

// Enabling again also drops pairs whose objects died in the meantime and picks up changed names.
void ReferenceMapper::OnEnable() { RebuildReferences(); }

void ReferenceMapper::Update() {
    // The sweep runs on frames 100, 200 and so on, so a dead pair that no setter asks for can stay
    // listed for up to 99 frames more.
    if (engine::Time::frameCount() % kPruneInterval == 0) PruneInvalid();
}

void ReferenceMapper::OnDestroy() {
    // Both calls do nothing for a reference that is not alive, so they have to be made while this
    // mapper still counts as alive, not from the destructor.
    DeRegister(this);
    DeRegisterGlobal(this);
}

void ReferenceMapper::OnValidate() {
    // The old id is kept because the field is overwritten on the next line, and the old table
    // entry can be reached by that value alone.
    const std::int32_t previous = _globalIDInt;
    _globalIDInt = HashName(_globalID);
    // The table is touched just for a changed id in a loaded scene; otherwise the new hash is
    // merely stored and Awake registers it later.
    if (_globalIDInt != previous && sceneObject().scene().isLoaded()) {
        DeRegisterGlobal(previous);
        RegisterGlobal(this);
    }
    for (const std::shared_ptr<ReferencePair>& pair : listReferences) {
        if (!pair) continue;
        // A pair given an object but no name takes the object's name. This comes before hashing,
        // so the new name is already in the hash.
        if (pair->ReferenceObject.IsAlive() && pair->Name.empty()) pair->Name = pair->ReferenceObject->name();
        pair->GenerateNameHash();
    }
}

} // namespace Kestrov::Utilities
