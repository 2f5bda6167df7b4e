#pragma once
// Selectable: the base of the UI controls (buttons, toggles, sliders, scrollbars, input fields): the
// control's own interactable flag and the effective one that canvas groups above it may turn off,
// its selection state from the pointer and the event system, and its transition as data.
//
// Choices:
// - The state is Disabled while not interactable, else Pressed while a left press that began on it
//   is held, Selected while it is the event system's selection, Highlighted while the pointer is
//   over it, Normal otherwise (in that order of precedence).
// - Transitions are data until drawing lands: the colour block, sprite state and animation trigger
//   names are stored, and transitionColor() / transitionSprite() / transitionTrigger() give what the
//   current state shows; nothing is tweened.
// - A left press on an interactable control selects it.
// - Move requests (arrow keys) select the nearest other active, interactable control in that
//   direction (by the centres of their world rects, favouring the straightest line: the score is the
//   cosine over the distance squared), within the navigation mode's axes; None never moves.

#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/event_handlers.h"

#include <string>
#include <vector>

namespace engine {

class Graphic;

ENGINE_ENUM(SelectableTransition, None, ColorTint, SpriteSwap, Animation)
ENGINE_ENUM(SelectionState, Normal, Highlighted, Pressed, Selected, Disabled)
ENGINE_ENUM(NavigationMode, None, Horizontal, Vertical, Automatic)

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    static void Reflect(TypeBuilder<ColorBlock>& type);
};

struct SpriteState {
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;

    static void Reflect(TypeBuilder<SpriteState>& type);
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";

    static void Reflect(TypeBuilder<AnimationTriggers>& type);
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    Selectable();
    ~Selectable() override;

    static void Reflect(TypeBuilder<Selectable>& type);

    // The control's own flag.
    bool interactable() const noexcept { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // The flag, and every canvas group on the way up allows interaction (CanvasGroup).
    bool IsInteractable() const;

    SelectableTransition transition() const noexcept { return _transition; }
    void SetTransition(SelectableTransition value) { _transition = value; }
    const ColorBlock& colors() const noexcept { return _colors; }
    void SetColors(const ColorBlock& value) { _colors = value; }
    const SpriteState& spriteState() const noexcept { return _spriteState; }
    void SetSpriteState(const SpriteState& value) { _spriteState = value; }
    const AnimationTriggers& animationTriggers() const noexcept { return _animationTriggers; }
    void SetAnimationTriggers(const AnimationTriggers& value) { _animationTriggers = value; }
    NavigationMode navigation() const noexcept { return _navigation; }
    void SetNavigation(NavigationMode value) { _navigation = value; }
    const Ref<Graphic>& targetGraphic() const noexcept { return _targetGraphic; }
    void SetTargetGraphic(Ref<Graphic> value) { _targetGraphic = std::move(value); }

    SelectionState currentSelectionState() const;
    // What the transition shows in the current state (tint times the multiplier; the state's sprite,
    // unset for Normal; the state's trigger name).
    Color transitionColor() const;
    Ref<Sprite> transitionSprite() const;
    const std::string& transitionTrigger() const;

    // Makes it the event system's selection.
    void Select();
    // The control a move in `direction` (world space) goes to; null when none.
    Selectable* FindSelectable(const Vector3& direction) const;
    // Enabled controls, in order of enabling.
    static const std::vector<Selectable*>& AllSelectables();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

protected:
    // A derived control that overrides these calls this class's.
    void OnEnable() override;
    void OnDisable() override;
    bool isPointerInside() const noexcept { return _pointerInside; }
    bool isPointerDown() const noexcept { return _pointerDown; }

private:
    SelectableTransition _transition = SelectableTransition::ColorTint;
    ColorBlock _colors;
    SpriteState _spriteState;
    AnimationTriggers _animationTriggers;
    NavigationMode _navigation = NavigationMode::Automatic;
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
};

} // namespace engine
