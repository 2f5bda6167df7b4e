/*
 * Keeps a panel's events and canvas group in line with its shown flag, and lists enabled panels in
 * one static registry. Start applies the stored flag with a snap, SetIsShown applies later changes
 * without one, and Update then moves the alpha towards the flag. Interactivity therefore changes
 * at once, while the alpha may need several frames. Enabling a panel enters it in the registry and
 * disabling takes it out, so lookups depend on that order of calls.
 */
#include "game/core/ui/ui_base.h"

#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas_group.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Velmont {

namespace {

// At most one entry exists per id, because Register refuses an id already in the list.
struct RegistryEntry {
    std::uint32_t sceneObjectId;
    engine::Ref<UIBase> ui;
};

std::vector<RegistryEntry>& Registry() {
    static std::vector<RegistryEntry> entries;
    // The static initialiser adds the reset hook once, on the first use of the registry. The hook
    // empties the list but keeps the vector itself, so it stays usable after a reset.
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont::UIBase registry", [] { entries.clear(); });
        return true;
    }();
    (void)registered;
    return entries;
}

} // namespace

UIBase::UIBase() = default;
UIBase::~UIBase() = default;

void UIBase::Reflect(engine::TypeBuilder<UIBase>& type) {
    type.Base<engine::Behaviour>()
        .Field("_fadeAlphaSpeed", &UIBase::_fadeAlphaSpeed)
        .Field("_canvasGroupController", &UIBase::_canvasGroupController)
        .Field("_onShown", &UIBase::_onShown)
        .Field("_onShownReverse", &UIBase::_onShownReverse)
        .Field("_onShownTrue", &UIBase::_onShownTrue)
        .Field("_onShownFalse", &UIBase::_onShownFalse)
        .Field("_isShown", &UIBase::_isShown)
        .Method("EvaluateShown", &UIBase::EvaluateShown)
        .Method("SnapShow", &UIBase::SnapShow)
        .Method("SetIsShown", &UIBase::SetIsShown)
        .Property("IsShown", &UIBase::IsShown, &UIBase::SetIsShown);
}

void UIBase::SetCanvasGroupController(engine::Ref<engine::CanvasGroup> value) {
    _canvasGroupController = std::move(value);
}

void UIBase::SetIsShown(bool value) {
    if (value == _isShown)
        return;
    // Stored before the events are raised, so a listener that reads IsShown sees the new value.
    _isShown = value;
    EvaluateShown(false);
}

void UIBase::EvaluateShown(bool snap) {
    // The copy gives all the events of this call the same value even when a listener changes the
    // flag. The canvas group below reads the flag again and so follows the latest one.
    const bool shown = _isShown;
    _onShown.Invoke(shown);
    _onShownReverse.Invoke(!shown);
    if (shown) {
        _onShownTrue.Invoke(true);
    } else {
        _onShownFalse.Invoke(false);
    }
    if (engine::CanvasGroup* group = _canvasGroupController.TryGet()) {
        group->SetInteractable(_isShown);
        group->SetBlocksRaycasts(_isShown);
        if (snap)
            SnapShow();
    }
}

void UIBase::SnapShow() {
    engine::CanvasGroup* group = _canvasGroupController.TryGet();
    // Without a fade speed the alpha is left alone, here and in Update, so other code can control
    // it.
    if (group == nullptr || !_fadeAlphaSpeed.hasValue())
        return;
    group->SetAlpha(_isShown ? 1.0f : 0.0f);
}

bool UIBase::Register(const engine::Ref<UIBase>& ui) {
    UIBase* panel = ui.TryGet();
    if (panel == nullptr)
        return false;
    const std::uint32_t key = panel->sceneObject().GetInstanceId();
    std::vector<RegistryEntry>& entries = Registry();
    const bool taken = std::any_of(entries.begin(), entries.end(),
                                   [key](const RegistryEntry& entry) { return entry.sceneObjectId == key; });
    // This also covers the same panel registered twice: the second call gives false and adds
    // nothing.
    if (taken)
        return false;
    entries.push_back({key, ui});
    return true;
}

bool UIBase::Deregister(const engine::Ref<UIBase>& ui) {
    UIBase* panel = ui.TryGet();
    if (panel == nullptr)
        return false;
    const std::uint32_t key = panel->sceneObject().GetInstanceId();
    std::vector<RegistryEntry>& entries = Registry();
    // Only the panel's own entry: a second panel of the object going away leaves the first one.
    const auto it = std::find_if(entries.begin(), entries.end(), [key, &ui](const RegistryEntry& entry) {
        return entry.sceneObjectId == key && entry.ui == ui;
    });
    if (it == entries.end())
        return false;
    // Erasing in place keeps the remaining entries in order of registration, which
    // FindFirstRegistered relies on.
    entries.erase(it);
    return true;
}

engine::Ref<UIBase> UIBase::Find(const engine::Ref<engine::SceneObject>& sceneObject) {
    if (!sceneObject.IsAlive())
        return {};
    const std::uint32_t key = sceneObject.InstanceId();
    for (const RegistryEntry& entry : Registry()) {
        if (entry.sceneObjectId == key)
            return entry.ui;
    }
    return {};
}

// A plain function pointer is enough because the lambda in Find<T> captures nothing; the template
// can then stay in the header while the registry stays private to this source.
engine::Ref<UIBase> UIBase::FindFirstRegistered(bool (*accept)(const engine::Ref<UIBase>&)) {
    for (const RegistryEntry& entry : Registry()) {
        if (accept(entry.ui))
            return entry.ui;
    }
    return {};
}

// A panel enabled again after its entry was removed goes to the end of the order.
void UIBase::OnEnable() {
    Register(this);
}

void UIBase::OnDisable() {
    Deregister(this);
}

// The initial flag has not gone through SetIsShown, so listeners and canvas group first learn of
// it here. The snap avoids a fade at the start.
void UIBase::Start() {
    EvaluateShown(true);
}

void UIBase::Update() {
    engine::CanvasGroup* group = _canvasGroupController.TryGet();
    const std::optional<float> speed = _fadeAlphaSpeed.Value();
    if (group == nullptr || !speed.has_value())
        return;
    const float target = _isShown ? 1.0f : 0.0f;
    // Example: speed 2 and a frame of 0.1 seconds move the alpha by 0.2, so a full fade takes
    // about five frames and stops at the target. Speed 0 leaves the alpha where it is; a negative
    // speed jumps to the target.
    if (*speed >= 0.0f) {
        group->SetAlpha(engine::Mathf::MoveTowards(group->alpha(), target, *speed * engine::Time::unscaledDeltaTime()));
    } else {
        group->SetAlpha(target);
    }
}

void UIBase::OnValidate() {
    if (!_canvasGroupController.IsAlive())
        _canvasGroupController = GetComponent<engine::CanvasGroup>();
}

} // namespace Velmont
