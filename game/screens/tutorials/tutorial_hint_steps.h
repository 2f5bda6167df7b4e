#pragma once
// The gameplay hint steps of the idle-hint runner: each shows one move of the checkout when the
// player is idle, the hand gliding from the thing to pick up to the place to drop it (or pulsing on
// the thing to tap), with a reminder text from the fourth pass on (from the first the first time a
// step ever runs). Each step finds what it points at afresh on every read, through the registries of
// draggables and receivers or the current level, and ends by itself once its situation is over.
//
// Choices:
// - The passes are one shared routine (in the source) given the step's source, target and reminder;
//   the steps differ only in what they look for and say.

#include "engine/scene/ref.h"
#include "game/core/ui/string_with_localization.h"
#include "game/screens/tutorials/tutorial_actions.h"

namespace Velmont::Stockvale {

class BagSlots;
class Customer;
class DraggableBag;
class DraggableGoods;
class DraggableMisc;
class DraggablePayment;
class ItemDragReceiver;
class ItemReceiver_Bag;
class ItemReceiver_BagHolder;
class ItemReceiver_Cashier;
class ItemReceiver_Customer;
class ItemReceiver_PriceTagScanner;
class ItemReceiver_Scale;
class ItemReceiver_TrashCan;

class Tutorial_DragBag : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_DragBag>& type);
    engine::Ref<ItemReceiver_BagHolder> BagHolder() const;
    engine::Ref<Velmont::Stockvale::BagSlots> BagSlots() const;
    engine::Ref<Customer> CurrentCustomer() const;
    engine::Ref<DraggableBag> DoneBag() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strSelectBag{"Select correct bag"};
};

class Tutorial_WeightItem : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_WeightItem>& type);
    // Goods still to be weighed: draggable, no price tag (now or from the start), not spoiled.
    engine::Ref<DraggableGoods> Item() const;
    // The first scale that holds nothing.
    engine::Ref<ItemReceiver_Scale> Scale() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strScaleItem{"Scale Item Here"};
};

class Tutorial_ScanItem : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ScanItem>& type);
    engine::Ref<DraggableGoods> Item() const;
    engine::Ref<ItemReceiver_PriceTagScanner> Scanner() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;
};

class Tutorial_ItemToBag : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ItemToBag>& type);
    engine::Ref<DraggableGoods> Item() const;
    engine::Ref<ItemReceiver_Bag> Bag() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strPutItemIntoBag{"Put item here"};
};

class Tutorial_ProcessCustomerPayment : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ProcessCustomerPayment>& type);
    engine::Ref<DraggablePayment> Payment() const;
    engine::Ref<ItemReceiver_Cashier> Cashier() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strCustomerPayment{"Drag Payment Here"};
};

class Tutorial_ReturnPlayerPayment : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ReturnPlayerPayment>& type);
    engine::Ref<DraggablePayment> Payment() const;
    // The current customer's cart-and-wallet receiver.
    engine::Ref<ItemReceiver_Customer> Customer() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strCustomerChanges{"Return Changes"};
    StringWithLocalization _strCustomerCard{"Return Card"};
};

class Tutorial_ReturnBag : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ReturnBag>& type);
    engine::Ref<DraggableBag> Bag() const;
    engine::Ref<ItemReceiver_Customer> Customer() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strCustomerPayment{"Give Customer Items"};
};

class Tutorial_ItemToTrash : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ItemToTrash>& type);
    engine::Ref<DraggableGoods> Item() const;
    engine::Ref<ItemReceiver_TrashCan> TrashCan() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strPutOutTheTrash{"Throw trashes out"};
};

class Tutorial_ReturnReceiptToCustomer : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ReturnReceiptToCustomer>& type);
    engine::Ref<DraggableMisc> Item() const;
    engine::Ref<ItemReceiver_Customer> Customer() const;
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strCustomerReceipt{"Give Receipt"};
};

// Pulses on the live event's warning (the panicking worker, else the event's trigger button).
class Tutorial_ClickOnWarning : public Tutorial_Gameplay {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ClickOnWarning>& type);
    bool IsRunnable() const override;
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
};

} // namespace Velmont::Stockvale

namespace Velmont::Stockvale {

class GameLevel;
class GameplayUI;
class CustomerUI;

// One-time: points at the stage timer, slows the game and waits for a tap to continue.
class Tutorial_ShowTimer : public TutorialActions {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ShowTimer>& type);
    // The first registered in-level HUD panel.
    engine::Ref<Velmont::Stockvale::GameplayUI> GameplayUI() const;
    bool IsRunnable() const override;
    Velmont::Stockvale::TutorialType TutorialType() const override { return TutorialType::UI; }
    bool OneTimeTutorial() const override { return true; }
    bool CanBeInterrupted() const override { return false; }
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strTimer{"Timer will now active, serve as much customers as possible!"};
};

// One-time: once the customer is near the cash register, points at its satisfaction slider, slows
// the game and waits for a tap to continue.
class Tutorial_ShowCustomerSatisfaction : public TutorialActions {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_ShowCustomerSatisfaction>& type);
    engine::Ref<Velmont::Stockvale::GameLevel> GameLevel() const;
    engine::Ref<Velmont::Stockvale::Customer> Customer() const;
    // The overhead UI of the current customer; none without one.
    engine::Ref<Velmont::Stockvale::CustomerUI> CustomerUI() const;
    bool IsRunnable() const override;
    bool OneTimeTutorial() const override { return true; }
    bool CanBeInterrupted() const override { return false; }
    engine::Routine RunRoutine(TutorialHelperObjects helperObjects) override;
    void OnTutorialClosed() override;

private:
    StringWithLocalization _strCustomerSatisfaction{"This is the customer's satisfaction. Serve fast for Tips!"};
};

} // namespace Velmont::Stockvale
