#pragma once
// ReferenceMapper: names for objects inside a template or scene object, so code reaches a part of an
// instantiated template by name ("Text") instead of a typed field per part. Mappers register by their
// scene object and by an optional global identifier.
//
// Choices:
// - Names hash with engine::NameHash read as a signed 32-bit id, the same value as the animator's
//   StringToHash; 0 is "no name".
// - The list holds shared pairs, so the list and the table share one pair as the original's
//   reference-typed pairs do ("that pair" is removed by identity). A null entry is a missing pair:
//   never valid, dropped by a rebuild or a prune, skipped by lookups and validation.
// - Registries map the scene object's instance id, and the global id hash, to a Ref of the mapper.
//   They are filled when the mapper is awoken in a scene (a template's mapper is not, its clones are)
//   and emptied when it is destroyed; main thread only, no lock. Tests reset them through
//   engine::StaticResets.
// - SetText and SetName take a boxed value and use its text form (a none value gives the empty text:
//   SetText then clears the text, SetName does nothing). SetText acts on both UI text kinds
//   (engine::TextGraphic), SetColor on any engine::Graphic.
// - Validation re-registers under a changed global id only while the mapper's scene is loaded (the
//   original's "playing, and the scene is loaded"); scene loading validates before its scene counts as
//   loaded, so a stale stored hash never evicts another mapper's entry then.

#include "engine/assets/sprite.h"
#include "engine/base/value.h"
#include "engine/math/color.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Kestrov::Utilities {

class ReferenceMapper : public engine::Behaviour {
public:
    class ReferencePair {
    public:
        ReferencePair() = default;
        // Stores both and computes the hash.
        ReferencePair(engine::Ref<engine::Object> refObj, std::string name);

        static void Reflect(engine::TypeBuilder<ReferencePair>& type);

        // The cached hash; computed when 0. An empty name resets the cache and gives 0.
        std::int32_t NameHash();
        void GenerateNameHash();
        // The object is alive and the name hash is not 0.
        bool IsValid();

        // Stored in this order: Name, nameHash, ReferenceObject.
        std::string Name;

    private:
        std::int32_t nameHash = 0;

    public:
        engine::Ref<engine::Object> ReferenceObject;
    };

    using PairList = std::vector<std::shared_ptr<ReferencePair>>;

    ReferenceMapper();
    ~ReferenceMapper() override;

    static void Reflect(engine::TypeBuilder<ReferenceMapper>& type);

    static std::int32_t HashName(std::string_view name) noexcept;

    const std::string& GlobalID() const noexcept { return _globalID; }
    std::int32_t GlobalIDInt() const noexcept { return _globalIDInt; }
    void SetGlobalIDInt(std::int32_t value) noexcept { _globalIDInt = value; }
    // The configured pairs in their order (the editor's view; the table follows at the next rebuild).
    PairList& ListReferences() noexcept { return listReferences; }

    // False when obj is not alive or its name's hash is already in the table. An empty name is
    // replaced by the object's name.
    bool AddReferenceObject(const engine::Ref<engine::Object>& obj, std::string name = {});
    bool RemoveReferenceObject(std::string_view name);
    void ClearAll();
    // Drops invalid pairs, then enters each remaining pair by its hash; a duplicate name logs a
    // warning and stays out of the table (it stays in the list).
    void RebuildReferences();

    // Hash 0: the first pair's object (list order) that is a T. Otherwise the table's entry when it is
    // a T. No liveness test. Builds the table first when it was never built.
    template <class T = engine::Object>
    engine::Ref<T> GetRefObject(std::int32_t nameHash) {
        return FindRefObject(nameHash, &IsKind<T>).template As<T>();
    }
    template <class T = engine::Object>
    engine::Ref<T> GetRefObject(std::string_view name) {
        return GetRefObject<T>(HashName(name));
    }
    template <class T = engine::Component>
    engine::Ref<T> GetRefComponent(std::int32_t nameHash) {
        return GetRefObject<T>(nameHash);
    }
    template <class T = engine::Component>
    engine::Ref<T> GetRefComponent(std::string_view name) {
        return GetRefObject<T>(HashName(name));
    }

    // action(obj) when GetRefObject<T> gives a live object, else notFound() when given. A missing
    // action does nothing.
    template <class T = engine::Object>
    void ExecuteActionOn(std::int32_t nameHash,
                         const std::type_identity_t<std::function<void(const engine::Ref<T>&)>>& action,
                         const std::function<void()>& notFound = {}) {
        if (!action) return;
        const engine::Ref<T> obj = GetRefObject<T>(nameHash);
        if (obj.IsAlive()) {
            action(obj);
        } else if (notFound) {
            notFound();
        }
    }
    template <class T = engine::Object>
    void ExecuteActionOn(std::string_view name,
                         const std::type_identity_t<std::function<void(const engine::Ref<T>&)>>& action,
                         const std::function<void()>& notFound = {}) {
        ExecuteActionOn<T>(HashName(name), action, notFound);
    }

    // Setters through the table as it stands (never built here), on a live object of the needed kind
    // only; an entry whose object is gone is dropped.
    void SetText(std::int32_t nameHash, const engine::Value& text);
    void SetText(std::string_view name, const engine::Value& text);
    // The object's own SetName(name) stays callable beside the mapped ones.
    using engine::Behaviour::SetName;
    void SetName(std::int32_t nameHash, const engine::Value& name);
    void SetName(std::string_view name, const engine::Value& newName);
    void SetSprite(std::int32_t nameHash, const engine::Ref<engine::Sprite>& sprite);
    void SetSprite(std::string_view name, const engine::Ref<engine::Sprite>& sprite);
    void SetColor(std::int32_t nameHash, const engine::Color& color);
    void SetColor(std::string_view name, const engine::Color& color);

    // The mapper of target's scene object (target a scene object or a component), or unset.
    static engine::Ref<ReferenceMapper> GetReferenceMapper(const engine::Ref<engine::Object>& target);
    static engine::Ref<ReferenceMapper> GetReferenceMapper(std::string_view id);
    static engine::Ref<ReferenceMapper> GetReferenceMapper(std::int32_t idHash);
    static engine::Ref<engine::Object> GetRefObjectFrom(const engine::Ref<engine::Object>& go, std::string_view name);
    static engine::Ref<engine::Object> GetRefObjectFrom(const engine::Ref<engine::Object>& go, std::int32_t nameHash);
    // Unset when either text is empty.
    static engine::Ref<engine::Object> GetRefObjectFrom(std::string_view globalID, std::string_view name);
    static engine::Ref<engine::Object> GetRefObjectFrom(std::int32_t globalIDHash, std::int32_t nameHash);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void OnValidate() override;

private:
    template <class T>
    static bool IsKind(const engine::Ref<engine::Object>& object) {
        return object.template Is<T>();
    }

    engine::Ref<engine::Object> FindRefObject(std::int32_t nameHash, bool (*isKind)(const engine::Ref<engine::Object>&));
    // The table's entry for the hash; an invalid one is dropped from the list and the table.
    std::shared_ptr<ReferencePair> GetPair(std::int32_t nameHash);
    void RemovePair(const std::shared_ptr<ReferencePair>& pair);
    void PruneInvalid();

    static void Register(const engine::Ref<ReferenceMapper>& refMapper);
    static void RegisterGlobal(const engine::Ref<ReferenceMapper>& refMapper);
    static void DeRegister(const engine::Ref<ReferenceMapper>& refMapper);
    static void DeRegisterGlobal(const engine::Ref<ReferenceMapper>& refMapper);
    static void DeRegisterGlobal(std::int32_t globalInt);

    std::string _globalID;
    std::int32_t _globalIDInt = 0;
    PairList listReferences;

    std::unordered_map<std::int32_t, std::shared_ptr<ReferencePair>> dictReferences;
    bool initialized = false;
};

} // namespace Kestrov::Utilities
