#pragma once
// UISelectionRestrict: keeps the UI selection inside a container. Of several enabled restrictors, the
// first of a static ranking has control: active before inactive, then higher Priority, then the one
// that became active earliest.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

#include <vector>

namespace Kestrov::Utilities::Ui {

class UISelectionRestrict : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<UISelectionRestrict>& type);

    bool IsActive() const noexcept { return _isActive; }
    void SetIsActive(bool value);
    int Priority() const noexcept { return _priority; }
    void SetPriority(int value) { _priority = value; }
    // The own transform when none is set (stored then).
    engine::Transform& Container();
    void SetContainer(engine::Ref<engine::Transform> value) { _container = std::move(value); }
    const engine::Ref<engine::SceneObject>& FirstSelect() const noexcept { return _firstSelect; }
    void SetFirstSelect(engine::Ref<engine::SceneObject> value) { _firstSelect = std::move(value); }

    static bool CheckIfActive(const UISelectionRestrict* instance);
    static void ResetForTesting();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Register(UISelectionRestrict* instance);
    static void Deregister(UISelectionRestrict* instance);
    static void RebuildList();

    bool _isActive = false;
    int _priority = 0;
    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::SceneObject> _firstSelect;
    float activateTime = 0.0f;
    engine::Ref<engine::SceneObject> lastSelectedSceneObject;

    static inline std::vector<engine::Ref<UISelectionRestrict>> setUISelectionRestrict;
    static inline std::vector<engine::Ref<UISelectionRestrict>> listUISelectionRestrict;
};

} // namespace Kestrov::Utilities::Ui
