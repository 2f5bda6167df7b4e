#pragma once
// StoreDayPlayer: the tests' scripted player of a store day. Each step it looks at the live counter
// and does the one thing it needs next (throw a spoiled item away, scan, pack, take a bag, hand over
// the bag, take the payment, give back change and receipt; on the HUD's change panel the exact
// change, on the card keypad the bill), or waits a frame. What a hand is, is the test's: the items'
// own operations (OperationsHand), injected touches, or mouse events in the desktop window's queue.
//
// Test code only: the player is not a game feature.

#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

#include <functional>
#include <string>
#include <utility>

namespace Velmont::Stockvale {
class CashierGameUI;
class DraggableItem;
class DraggablePayment;
class GameLevel;
class GameplayUI;
} // namespace Velmont::Stockvale

namespace Velmont::Stockvale::App {

// Where the player's hand goes, and a frame of the world.
class StoreDayHand {
public:
    virtual ~StoreDayHand() = default;
    // One frame of `dt` seconds.
    virtual void Step(double dt) = 0;
    // Picks the item up, carries it to where `target` says (asked each frame: the point may move),
    // holds it there for `holdSeconds`, and lets go.
    virtual void Carry(const engine::Ref<DraggableItem>& item, const std::function<engine::Vector3()>& target,
                       double holdSeconds) = 0;
    // Taps the bag slots at a world point.
    virtual void TapBagSlot(const engine::Vector3& point) = 0;
    // The panel's button of that name (a child of the panel), or the operation it stands for.
    virtual void PressPanelButton(const engine::Ref<CashierGameUI>& panel, const std::string& name,
                                  const std::function<void()>& operation) = 0;
};

// The items' and receivers' own operations as the hand (pick up, carry, put down, touch-down); `step`
// runs one frame of the world.
class OperationsHand final : public StoreDayHand {
public:
    explicit OperationsHand(std::function<void(double)> step) : _step(std::move(step)) {}
    void Step(double dt) override { _step(dt); }
    void Carry(const engine::Ref<DraggableItem>& item, const std::function<engine::Vector3()>& target,
               double holdSeconds) override;
    void TapBagSlot(const engine::Vector3& point) override;
    void PressPanelButton(const engine::Ref<CashierGameUI>& panel, const std::string& name,
                          const std::function<void()>& operation) override;

private:
    std::function<void(double)> _step;
};

class StoreDayPlayer {
public:
    static constexpr double kDt = 0.05;

    StoreDayPlayer(StoreDayHand& hand, engine::Ref<GameLevel> level, engine::Ref<GameplayUI> hud);

    // One action, or a frame of waiting when there is nothing to do.
    void Step();
    // Steps until the day is no longer started, or `maxSeconds` of game time, or `stop` says so.
    void PlayUntilTheDayEnds(double maxSeconds, const std::function<bool()>& stop = {});

    static bool IsShown(const engine::Ref<CashierGameUI>& panel);

    // What the player did so far.
    int sold = 0;
    int trashed = 0;
    int payments = 0;
    int changes = 0;
    int receipts = 0;
    int settled = 0;
    int cashSettled = 0;
    int cardsSettled = 0;
    // Carries and bag taps.
    int handActions = 0;
    bool overheadSeen = false;
    // Whether each settled panel hid after its submit.
    bool panelsHidAfterSubmit = true;

private:
    void GiveChange(const engine::Ref<CashierGameUI>& panel);
    void TypeBill(const engine::Ref<CashierGameUI>& panel);
    void Submit(const engine::Ref<CashierGameUI>& panel);
    void Carry(const engine::Ref<DraggableItem>& item, const std::function<engine::Vector3()>& target,
               double holdSeconds = 0.0);
    void TakeBag(const engine::Vector3& slot);

    StoreDayHand& _hand;
    // A card given to the register, until its swipe ends.
    engine::Ref<DraggablePayment> _cardAtRegister;
    engine::Ref<GameLevel> _level;
    engine::Ref<GameplayUI> _hud;
};

} // namespace Velmont::Stockvale::App
