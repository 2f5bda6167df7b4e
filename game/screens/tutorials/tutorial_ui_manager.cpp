/*
 * Works off a static queue of tutorial identifiers by polling in Update. An identifier is expanded
 * into its screen references, the front reference is loaded and instantiated, and a countdown then
 * holds back DestroyTutorial; once a screen is closed, a later Update moves on to the next. The
 * current screen and the remaining references together make the manager busy, while waiting
 * identifiers do not count. The hooks reach the queue through a separate engine object, so they
 * work with no manager in the scene.
 */
#include "game/screens/tutorials/tutorial_ui_manager.h"

#include "engine/assets/async_operation_handle.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/config/tutorial_info.h"
#include "game/core/manager/game_manager.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/core/ui/ui_base.h"
#include "game/store_day/level/store_day_screen_hooks.h"

#include <algorithm>
#include <memory>

namespace Velmont::Stockvale {

namespace {

// The class-wide queue as the game manager's hook sees it; an engine object, so the hook can hand
// out a reference while no manager exists.
class PictureTutorialQueue : public engine::Object, public IPictureTutorialQueue, public IPictureTutorialState {
public:
    void ShowTutorial(std::string_view guid) override { TutorialUIManager::ShowTutorial(guid); }
    bool IsShowingTutorial() const override { return TutorialUIManager::IsShowingTutorial(); }
};

std::unique_ptr<PictureTutorialQueue>& QueueObject() {
    static std::unique_ptr<PictureTutorialQueue> queue;
    // The pointer can be non-null while the engine no longer counts the object as alive, so both
    // are tested and a dead object is replaced before a reference is handed out.
    if (queue == nullptr || !engine::Ref<PictureTutorialQueue>(queue.get()).IsAlive())
        queue = engine::Object::New<PictureTutorialQueue>();
    return queue;
}

} // namespace

TutorialUIManager::TutorialUIManager() = default;
TutorialUIManager::~TutorialUIManager() = default;

void TutorialUIManager::Reflect(engine::TypeBuilder<TutorialUIManager>& type) {
    type.Base<engine::Behaviour>()
        .Field("_uiTutorialControl", &TutorialUIManager::_uiTutorialControl)
        .Field("_uiTutorialParent", &TutorialUIManager::_uiTutorialParent)
        .Field("_destroyAssetTimeOut", &TutorialUIManager::_destroyAssetTimeOut)
        .Field("_onTutorialShown", &TutorialUIManager::_onTutorialShown)
        .Field("_onAllowToClick", &TutorialUIManager::_onAllowToClick)
        .Field("_currentTutorialObject", &TutorialUIManager::_currentTutorialObject)
        .Field("_currentDestroyAssetTimeOut", &TutorialUIManager::_currentDestroyAssetTimeOut)
        .Field("listTutorialAssets", &TutorialUIManager::listTutorialAssets)
        .Method("DestroyTutorial", &TutorialUIManager::DestroyTutorial);
}

std::vector<std::string>& TutorialUIManager::ListWillDisplayTutorials() {
    static std::vector<std::string> list;
    // The static initialiser runs on the first call only, so the reset that empties the list is
    // registered once.
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont::Stockvale::TutorialUIManager", [] { list.clear(); });
        return true;
    }();
    (void)registered;
    return list;
}

void TutorialUIManager::ShowTutorial(std::string_view guid) {
    std::vector<std::string>& queue = ListWillDisplayTutorials();
    // Only waiting identifiers are compared. One that TakeNextTutorial has already removed can be
    // queued again, even while its screens still show.
    if (std::find(queue.begin(), queue.end(), guid) == queue.end())
        queue.emplace_back(guid);
}

bool TutorialUIManager::IsShowingTutorial() {
    const engine::Ref<TutorialUIManager> manager = Instance();
    return manager && manager->IsBusy();
}

void TutorialUIManager::ProvideHooks() {
    // The hook holds a function, not a reference, so each query goes through QueueObject and gets
    // the replacement if the object had to be recreated.
    GameManagerHooks::SetPictureTutorialQueue([] { return engine::Ref<IPictureTutorialQueue>(QueueObject().get()); });
    StoreDayScreenHooks::SetPictureTutorialState(
        [] { return engine::Ref<IPictureTutorialState>(QueueObject().get()); });
}

bool TutorialUIManager::IsBusy() const {
    // The list covers the time when a screen is loading or the next has not appeared yet; the live
    // screen covers the last one, whose reference is already gone from the list.
    return _currentTutorialObject.IsAlive() || !listTutorialAssets.empty();
}

engine::Ref<engine::Transform> TutorialUIManager::UITutorialParent() const {
    return _uiTutorialParent.IsAlive() ? _uiTutorialParent : engine::Ref<engine::Transform>(&transform());
}

void TutorialUIManager::OnEnableEvent() {
    ProvideHooks();
}

void TutorialUIManager::OnDisableEvent() {
    // The rest of a half-shown tutorial is dropped and not resumed, because its identifier has
    // already left the queue. Identifiers still waiting stay there.
    listTutorialAssets.clear();
}

void TutorialUIManager::Start() {
    _onAllowToClick.Invoke(false);
    _currentDestroyAssetTimeOut = _destroyAssetTimeOut;
}

void TutorialUIManager::DestroyTutorial() {
    if (!_currentTutorialObject.IsAlive() || _currentDestroyAssetTimeOut > 0.0f)
        return;
    engine::Object::Destroy(engine::Ref<engine::SceneObject>(&_currentTutorialObject->sceneObject()));
    // Cleared by hand so that IsBusy and the next Update see the screen as gone, whenever the
    // destruction itself takes effect.
    _currentTutorialObject = {};
    _onTutorialShown.Invoke(false);
    _onAllowToClick.Invoke(false);
}

void TutorialUIManager::TakeNextTutorial() {
    std::vector<std::string>& queue = ListWillDisplayTutorials();
    // A copy is needed, since the erase below would invalidate a reference to the front element.
    const std::string guid = queue.front();
    queue.erase(queue.begin());
    // An unknown identifier or a row without screens adds nothing: the identifier is used up and
    // the next Update can take another.
    if (const TutorialInfo* info = GameManager::GetTutorialInfo(guid))
        listTutorialAssets.insert(listTutorialAssets.end(), info->ListTutorialObject().begin(),
                                  info->ListTutorialObject().end());
}

void TutorialUIManager::ShowNextScreen() {
    // Set again on each frame spent loading, so a slow load does not use up the display time: with
    // 1 second set, a load of 2 seconds still leaves the countdown to start from 1 when the screen
    // appears.
    _currentDestroyAssetTimeOut = _destroyAssetTimeOut;
    TutorialAssetReference& next = listTutorialAssets.front();
    // A load is started only once; later frames find the reference valid and just poll it. It
    // refers into the list, so it must not be used after the front is erased.
    if (!next.IsValid())
        next.LoadAssetAsync();
    if (!next.IsDone())
        return;
    const engine::Ref<engine::SceneObject> screen = next.Asset();
    if (next.OperationHandle().Status() != engine::AsyncOperationStatus::Succeeded || !screen.IsAlive()) {
        // Only this reference is dropped, without raising an event; the one behind it gets its
        // turn on the next frame.
        listTutorialAssets.erase(listTutorialAssets.begin());
        return;
    }
    const engine::Ref<engine::Transform> parent = UITutorialParent();
    engine::Ref<engine::SceneObject> shown = engine::Instantiate(screen, parent.TryGet(), false);
    engine::Transform& placed = shown->transform();
    placed.SetLocalPosition(engine::Vector3::zero);
    placed.SetLocalRotation(engine::Quaternion::identity);
    placed.SetLocalScale(screen->transform().localScale());
    _currentTutorialObject = engine::Ref<engine::Transform>(&placed);
    listTutorialAssets.erase(listTutorialAssets.begin());
    _onTutorialShown.Invoke(true);
    _onAllowToClick.Invoke(false);
    // Without a display time the countdown never runs out, so the close is allowed at once.
    if (_currentDestroyAssetTimeOut <= 0.0f)
        _onAllowToClick.Invoke(true);
}

void TutorialUIManager::Update() {
    // A manager that is not the current instance takes no tutorials and leaves the backdrop alone,
    // though its countdown below still runs.
    if (Instance() == engine::Ref<TutorialUIManager>(this)) {
        // The list is already empty while the last screen shows, so the next identifier can be
        // taken then. Its screens wait for the close, and the manager stays busy from one tutorial
        // to the next.
        if (listTutorialAssets.empty() && !ListWillDisplayTutorials().empty())
            TakeNextTutorial();
        if (!listTutorialAssets.empty() && !_currentTutorialObject.IsAlive())
            ShowNextScreen();
        if (_uiTutorialControl.IsAlive())
            _uiTutorialControl->SetIsShown(IsBusy());
    }
    if (_currentDestroyAssetTimeOut > 0.0f) {
        // Unscaled time lets the countdown run while the game is paused. The outer test lets it
        // cross zero once per setting, so the permission is not raised on every frame.
        _currentDestroyAssetTimeOut -= engine::Time::unscaledDeltaTime();
        if (_currentDestroyAssetTimeOut <= 0.0f)
            _onAllowToClick.Invoke(true);
    }
}

} // namespace Velmont::Stockvale
