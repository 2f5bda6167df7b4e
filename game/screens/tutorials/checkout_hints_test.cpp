// The twelve hints of the checkout, each in turn on one scripted checkout: the station, the level and
// its first customer, the cash register and the day's HUD, as the "Gameplay" scene builds them, with
// an idle-hint runner holding all fourteen steps. The game clock stands still (hints run on real
// time), so the customer waits far up the line until the script moves it; each hint's situation is
// made from the level's and the register's own templates on the real receivers, and resolved by the
// operation that ends it in play (the receiver's drop, the register's settling, the customer taking
// a thing). Between hints the counter is neutral: an open bag in the holder and nothing to move.

#include "engine/math/quaternion.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/config/draggable_misc_type.h"
#include "game/core/manager/game_manager.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/customer_ui.h"
#include "game/screens/hud/gameplay_hud_builder.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/screens_test_fixture.h"
#include "game/screens/tutorials/tutorial_actions.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/store_day_level.h"
#include "game/store_day/level/tutorial_runner_hooks.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;
namespace L = StoreDayLevelLayout;

// A live random event as the warning hint sees it: its game never finishes by itself.
class WarningEvent : public GameLevelEvent {
public:
    static void Reflect(engine::TypeBuilder<WarningEvent>& type) { type.Base<GameLevelEvent>(); }
    bool IsInPlayArea() const override { return true; }
    void SetIsInPlayArea(bool) override {}
    bool IsGameDone() const override { return false; }
};

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    return Vector3::SqrMagnitude(a - b) < tolerance * tolerance;
}

ElementStatus OutlineOf(const Ref<engine::Object>& object) {
    if (const Ref<DraggableItem> item = object.As<DraggableItem>())
        return item->OutlineStatus();
    return object.As<ItemDragReceiver>()->OutlineStatus();
}

class CheckoutHintsTest : public ScreensTest {
protected:
    // Frames of 1/8 s of real time: the idle time reaches 3 s in exactly 24 of them.
    static constexpr double kDt = 0.125;
    static constexpr int kIdleFrames = 24;
    inline static const Vector3 kBubbleOffset{0.0f, 0.5f, 0.0f};

    void RegisterTypes(engine::TypeRegistry& registry) override {
        ScreensTest::RegisterTypes(registry);
        registry.Register<WarningEvent>("WarningEvent");
    }

    void SetUp() override {
        ScreensTest::SetUp();
        const GoodsItem milk = AddGoodsRow("milk");
        const GoodsItem bread = AddGoodsRow("bread");
        SetFinalLevel(6); // day 7: stage timer, satisfaction, scale, trash can; no events, no card terminal yet
        StartDay();
        for (const GoodsItem& goods : {milk, bread})
            GameManager::ReturnItemToStock(goods, 20); // buyers find something to buy
        _hud = BuildGameplayHud(Canvas());
        ASSERT_TRUE(StepUntil([this] { return _day.level->IsPlaying(); })) << "the HUD starts the day";
        ASSERT_FALSE(GameManager::IsInTutorialMap());
        TakeBag();
        ASSERT_TRUE(OpenBag());
        // The first buyer (browsers only pass by).
        ASSERT_TRUE(StepUntil([this] {
            const Ref<Customer> customer = _day.level->CurrentCustomer();
            return customer && !customer->IsBrowser();
        }));
        GameManager::SetTargetTimeScale(0.0f);
        Step(kDt);
        _customer = _day.level->CurrentCustomer();
        ASSERT_TRUE(_customer);
        SendCustomerUpTheLine();
        // What the buyer may have unloaded already goes back off the belt.
        for (const Ref<DraggableGoods>& goods : DraggableItem::FindAll<DraggableGoods>())
            if (goods->Draggable())
                engine::Object::Destroy(goods->sceneObject());

        _hand = engine::SceneObject::Create("Hand");
        _uiHand = engine::SceneObject::Create("UI Hand");
        const Ref<engine::SceneObject> bubble = engine::SceneObject::Create("Bubble");
        _bubbleCanvas = bubble->AddComponent<engine::Canvas>();
        _bubble = bubble->AddComponent<UIBase>();
        _bubbleText = engine::SceneObject::Create("Bubble Text", bubble->transform())->AddComponent<engine::Text>();
        _screenPanel = engine::SceneObject::Create("Screen Reminder")->AddComponent<UIBase>();
        _screenText = engine::SceneObject::Create("Screen Text")->AddComponent<engine::Text>();
        _tapLayer = engine::SceneObject::Create("Tap To Continue")->AddComponent<UIBase>();
        _overlay = engine::SceneObject::Create("Focus Overlay")->AddComponent<UIBase>();
        _runner = engine::SceneObject::Create("Tutorial")->AddComponent<TutorialObject>();
        _runner->SetHandObject(_hand);
        _runner->SetUIHandObject(_uiHand);
        _runner->SetWorldReminderCanvas(_bubbleCanvas);
        _runner->SetWorldReminderPositionOffset(kBubbleOffset);
        _runner->SetTextReminder(_bubbleText);
        _runner->SetUIAbstractReminder(_screenPanel);
        _runner->SetTextAbstractReminder(_screenText);
        _runner->SetUITapToContinue(_tapLayer);
        _runner->SetUIFocusMaskUIController(_overlay);
        _runner->OnValidate(); // the steps' identifiers, as scene data carries them
        Step(kDt);
        // Neutral: only the timed day's explanation fits.
        for (TutorialActions* step : _runner->GetListInGameTutorials(false))
            EXPECT_EQ(step->IsRunnable(), step == _runner->ShowTimerTutorial()) << step->GUID();
    }
    void TearDown() override {
        GameManager::SetTargetTimeScale(1.0f);
        ScreensTest::TearDown();
    }

    // The customer stands at the top of the line, far from the register (the clock stands still).
    void SendCustomerUpTheLine() { _customer->transform().SetPosition(L::kCustomerStart); }
    Ref<ItemReceiver_Customer> Cart() const { return _customer->CartAndWallet(); }
    Ref<ItemReceiver_Bag> OpenBag() const {
        return ItemDragReceiver::Find<ItemReceiver_Bag>(
            [](const Ref<ItemReceiver_Bag>& bag) { return bag->IsBagOpenned(); });
    }
    // A tap on the slot of the bag the customer needs; the dispenser plays on game time, so the clock
    // runs for it.
    void TakeBag() {
        const Ref<Customer> customer = _day.level->CurrentCustomer();
        const BagType needed = customer ? CustomerUtils::GetCustomerNeedsBag(customer) : BagType::None;
        ItemReceiverPointerData tap;
        tap.clickWorldPos =
            _station.bagSlots->GetBagPosition(needed == BagType::None ? BagType::Plastic : needed)->position();
        const bool frozen = GameManager::TargetTimeScale() == 0.0f;
        GameManager::SetTargetTimeScale(1.0f);
        _station.bagSlots->OnTouchDown(tap);
        Run(1.2, 0.05);
        if (frozen) {
            GameManager::SetTargetTimeScale(0.0f);
            Step(kDt);
            SendCustomerUpTheLine();
        }
    }
    // Goods from the level's template on the counter, past their first frame (which clears the marks).
    Ref<DraggableGoods> Goods(bool tagged, bool marked, bool spoiled) {
        const Ref<DraggableGoods> goods = engine::Instantiate(_day.level->GoodsItemTemplate(),
                                                              Vector3(-6.0f, 0.0f, 0.0f), engine::Quaternion::identity);
        goods->SetDraggable(true);
        Step(kDt);
        goods->SetHasPriceTag(tagged);
        goods->SetDefault_HasPriceTag(tagged);
        goods->SetIsMarkedForPrice(marked);
        goods->SetIsSpoil(spoiled);
        return goods;
    }
    // The customer's payment from the level's template, before or after the register settled it.
    Ref<DraggablePayment> Payment(PaymentType type, bool settled) {
        const Ref<DraggablePayment> payment = engine::Instantiate(
            _day.level->PaymentTemplate(), Vector3(-1.0f, 3.0f, 0.0f), engine::Quaternion::identity);
        payment->SetPaymentType(type);
        payment->SetDraggable(true);
        payment->SetIsFinished(settled);
        return payment;
    }
    static Ref<engine::Object> Obj(const Ref<engine::Component>& component) { return Ref<engine::Object>(component); }

    GameplayHud _hud;
    Ref<Customer> _customer;
    Ref<engine::SceneObject> _hand;
    Ref<engine::SceneObject> _uiHand;
    Ref<engine::Canvas> _bubbleCanvas;
    Ref<UIBase> _bubble;
    Ref<engine::Text> _bubbleText;
    Ref<UIBase> _screenPanel;
    Ref<engine::Text> _screenText;
    Ref<UIBase> _tapLayer;
    Ref<UIBase> _overlay;
    Ref<TutorialObject> _runner;
};

// What one hint needs: its situation, where its hand goes and what it says, and how it ends.
struct Hint {
    const char* name;
    TutorialActions* step;
    // Makes the situation; returns the objects whose outlines the step sets back to normal on close.
    std::function<std::vector<Ref<engine::Object>>()> arise;
    const char* reminder;
    // The bubble's anchor in the world; none for the screen-wide reminder of the explanations.
    std::function<std::optional<Vector3>()> anchor;
    // A gliding hand: from and to; a pulsing hand: at (from only).
    std::function<Vector3()> from;
    std::function<Vector3()> to;
    std::function<void()> resolve;
    bool remindsFromFirstPass = false; // also on later runs
};

TEST_F(CheckoutHintsTest, EachHintStartsWithItsSituationRemindsAndEndsWhenItIsResolved) {
    const Ref<ItemReceiver_Scale> scale = _station.scale;
    const Ref<ItemReceiver_PriceTagScanner> scanner = _station.scanner;
    const Ref<ItemReceiver_TrashCan> trash = _station.trashCan;
    const Ref<ItemReceiver_BagHolder> holder = _station.bagHolder;
    const Ref<BagSlots> slots = _station.bagSlots;
    const Ref<ItemReceiver_Cashier> cashier = _day.cashier;
    const auto at = [](const Ref<engine::Component>& component) {
        return [component]() -> std::optional<Vector3> { return component->transform().position(); };
    };
    const auto position = [](const Ref<engine::Component>& component) {
        return [component] { return component->transform().position(); };
    };
    const auto cart = [this]() -> std::optional<Vector3> { return Cart()->transform().position(); };
    const auto none = []() -> std::optional<Vector3> { return std::nullopt; };
    Ref<DraggableGoods> goods;
    Ref<DraggablePayment> payment;
    Ref<DraggableMisc> receipt;
    Ref<WarningEvent> warning;
    Ref<engine::Transform> warningButton;
    Ref<CustomerUI> overhead;
    const auto goodsAt = [&goods] { return goods->transform().position(); };
    const auto paymentAt = [&payment] { return payment->transform().position(); };
    const auto cartAt = [this] { return Cart()->transform().position(); };

    const Hint hints[] = {
        {"stage timer", _runner->ShowTimerTutorial(),
         [] { return std::vector<Ref<engine::Object>>{}; }, // a timed day from its start
         "Timer will now active, serve as much customers as possible!", none,
         [this] { return _hud.hud->TimerPanel()->position(); }, nullptr, [this] { _runner->ProgressTutorial(); }},
        {"customer satisfaction", _runner->ShowSatisfactionTutorial(),
         [&] {
             // The customer's overhead UI, as the scene's customers carry it.
             const Ref<engine::SceneObject> object = engine::SceneObject::Create("Overhead UI", _customer->transform());
             object->AddComponent<engine::RectTransform>();
             overhead = object->AddComponent<CustomerUI>();
             overhead->SetParentCustomer(_customer);
             const Ref<engine::SceneObject> slider = engine::SceneObject::Create("Satisfaction", object->transform());
             slider->AddComponent<engine::RectTransform>();
             overhead->SetSliderCustomerSatisfaction(slider->AddComponent<engine::Slider>());
             return std::vector<Ref<engine::Object>>{};
         },
         "This is the customer's satisfaction. Serve fast for Tips!", none,
         [&overhead] { return overhead->SliderCustomerSatisfaction()->transform().position(); }, nullptr,
         [this] {
             _runner->ProgressTutorial();
             SendCustomerUpTheLine();
         }},
        {"click on warning", _runner->ClickOnWarningTutorial(),
         [&] {
             const Ref<engine::SceneObject> object = engine::SceneObject::Create("Warning Event");
             warningButton =
                 Ref<engine::Transform>(&engine::SceneObject::Create("Trigger", object->transform())->transform());
             warningButton->SetPosition(Vector3(2.0f, -3.0f, 0.0f));
             warning = object->AddComponent<WarningEvent>();
             warning->SetClickablePosition(warningButton);
             return std::vector<Ref<engine::Object>>{};
         },
         nullptr, none, [&warningButton] { return warningButton->position(); }, nullptr,
         [&warning] { engine::Object::Destroy(warning->sceneObject()); }},
        {"process payment", _runner->ProcessPaymentTutorial(),
         [&] {
             payment = Payment(PaymentType::Bill, false);
             return std::vector<Ref<engine::Object>>{Obj(payment), Obj(cashier)};
         },
         "Drag Payment Here", at(cashier), paymentAt, position(cashier),
         [&payment] { payment->SetIsFinished(true); }}, // the register settles it
        {"return change", _runner->ReturnPaymentTutorial(),
         [&] {
             return std::vector<Ref<engine::Object>>{Obj(payment), Obj(Cart())};
         }, // the settled bill
         "Return Changes", cart, paymentAt, cartAt, [&] { Cart()->AddItem(payment); }},
        {"return card", _runner->ReturnPaymentTutorial(),
         [&] {
             payment = Payment(PaymentType::Card, true);
             return std::vector<Ref<engine::Object>>{Obj(payment), Obj(Cart())};
         },
         "Return Card", cart, paymentAt, cartAt, [&] { Cart()->AddItem(payment); }},
        {"receipt", _runner->ReceiptToCustomerTutorial(),
         [&] {
             receipt = engine::Instantiate(cashier->MiscItemTemplate(), Vector3(-0.6f, 2.6f, 0.0f),
                                           engine::Quaternion::identity);
             receipt->SetType(DraggableMiscType::Receipt);
             receipt->SetDraggable(true);
             return std::vector<Ref<engine::Object>>{Obj(receipt), Obj(Cart())};
         },
         "Give Receipt", cart, [&receipt] { return receipt->transform().position(); }, cartAt,
         [&] { Cart()->AddItem(receipt); }},
        {"drag bag", _runner->DragBagTutorial(),
         [&] {
             holder->ReturnBag(); // the player sends the empty bag back
             return std::vector<Ref<engine::Object>>{Obj(holder), Obj(slots)};
         },
         "Select correct bag",
         [&]() -> std::optional<Vector3> {
             return slots->GetBagPosition(CustomerUtils::GetCustomerNeedsBag(_customer))->position();
         },
         [&] { return slots->GetBagPosition(engine::Ref<ICustomerNeedsSource>(_customer))->position(); }, nullptr,
         [this] { TakeBag(); }},
        {"weigh", _runner->WeightItemTutorial(),
         [&] {
             goods = Goods(false, false, false);
             return std::vector<Ref<engine::Object>>{Obj(goods), Obj(scale)};
         },
         "Scale Item Here", at(scale), goodsAt, position(scale), [&] { scale->AddItem(goods); }},
        {"scan", _runner->ScanItemTutorial(),
         [&] {
             engine::Object::Destroy(goods->sceneObject()); // off the scale
             goods = Goods(true, false, false);
             return std::vector<Ref<engine::Object>>{Obj(goods), Obj(scanner)};
         },
         "Scan Item Here", at(scanner), goodsAt, position(scanner),
         [&goods] { goods->SetIsMarkedForPrice(true); }}, // the scanner marks it
        {"pack", _runner->ItemToBagTutorial(),
         [&] {
             return std::vector<Ref<engine::Object>>{Obj(goods), Obj(OpenBag())};
         }, // the scanned goods
         "Put item here", [this]() -> std::optional<Vector3> { return OpenBag()->transform().position(); }, goodsAt,
         [this] { return OpenBag()->transform().position(); }, [&] { OpenBag()->DropAndAddItem(goods); }},
        {"trash", _runner->ItemToTrashTutorial(),
         [&] {
             goods = Goods(true, false, true);
             return std::vector<Ref<engine::Object>>{Obj(goods), Obj(trash)};
         },
         "Throw trashes out", at(trash), goodsAt, position(trash), [&] { trash->AddItem(goods); }, true},
        {"return bag", _runner->ReturnBagTutorial(),
         [&] {
             const Ref<ItemReceiver_Bag> bag = OpenBag();
             bag->CloseBag(); // every goods packed
             return std::vector<Ref<engine::Object>>{Obj(bag->DraggableFeature()), Obj(Cart())};
         },
         "Give Customer Items", cart,
         [] {
             return ItemDragReceiver::Find<ItemReceiver_Bag>(
                        [](const Ref<ItemReceiver_Bag>& bag) { return bag->IsBagClosed(); })
                 ->DraggableFeature()
                 ->transform()
                 .position();
         },
         cartAt,
         [&] {
             Cart()->AddItem(ItemDragReceiver::Find<ItemReceiver_Bag>([](const Ref<ItemReceiver_Bag>& bag) {
                                 return bag->IsBagClosed();
                             })->DraggableFeature());
         }},
    };

    for (const Hint& hint : hints) {
        SCOPED_TRACE(hint.name);
        ASSERT_NE(hint.step, nullptr);
        ASSERT_EQ(_runner->RunningAction(), nullptr) << "the counter is neutral";
        const bool satisfaction = hint.step == _runner->ShowSatisfactionTutorial();
        const bool explanation = !hint.step->CanBeInterrupted(); // the two one-time explanations
        const bool firstRun = !GameManager::HasTutorialShown(hint.step->GUID());
        const std::vector<Ref<engine::Object>> outlined = hint.arise();
        for (TutorialActions* other : _runner->GetListInGameTutorials(false))
            EXPECT_EQ(_runner->CanRunTutorial(other), other == hint.step) << "only this hint fits: " << other->GUID();
        const Ref<engine::SceneObject> hand = explanation && !satisfaction ? _uiHand : _hand;

        // A touch, then a full idle period of real time: the hint starts on the frame after it.
        const auto idleUntilItStarts = [&] {
            TutorialRunnerHooks::ResetAllTimeToShow();
            for (int frame = 0; frame < kIdleFrames; ++frame) {
                Step(kDt);
                ASSERT_EQ(_runner->RunningAction(), nullptr) << "frame " << frame;
            }
            Step(kDt);
            ASSERT_EQ(_runner->RunningAction(), hint.step) << "this hint, and no other, fits the counter";
        };
        idleUntilItStarts();
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(GameManager::HasTutorialShown(hint.step->GUID()));

        if (satisfaction) {
            // It holds the runner at the game's own speed while the customer walks up.
            Run(1.0, kDt);
            EXPECT_EQ(_runner->RunningAction(), hint.step);
            EXPECT_FALSE(_screenPanel->IsShown());
            EXPECT_FALSE(GameManagerHooks::RequestedTimeScale().has_value());
            TutorialRunnerHooks::ResetAllTimeToShow();
            EXPECT_EQ(_runner->RunningAction(), hint.step) << "touches do not stop it";
            const Vector3 cashierPoint = _day.level->CustomerCashierPos()->position();
            const float reach = _day.level->CustomerReachedDistance();
            _customer->transform().SetPosition(cashierPoint + Vector3(0.0f, 2.5f * reach, 0.0f));
            Step(kDt);
            EXPECT_FALSE(_screenPanel->IsShown()) << "farther than twice the reach distance";
            _customer->transform().SetPosition(cashierPoint + Vector3(0.0f, 1.5f * reach, 0.0f));
            Step(kDt);
        }

        // The hand: one glide from the thing to move to where it goes, or pulses on the thing to tap.
        std::vector<Vector3> path;
        for (int frame = 0; frame < 6; ++frame) {
            path.push_back(hand->transform().position());
            EXPECT_TRUE(hand->ActiveSelf());
            Step(kDt);
        }
        const auto reached = [&path](const Vector3& point) {
            return std::any_of(path.begin(), path.end(), [&point](const Vector3& p) { return Near(p, point); });
        };
        if (hint.to) {
            EXPECT_TRUE(Near(path[0], hint.from()) || Near(path[1], hint.from())) << "from the thing to move";
            EXPECT_TRUE(reached(hint.to())) << "to where it goes";
        } else {
            // Following it: the slider walks up with the customer, a frame's walk at most behind.
            EXPECT_TRUE(Near(path.back(), hint.from(), 0.1f)) << "pulses on the thing to tap";
        }

        // The reminder.
        const auto bubbleShows = [&] {
            return _bubble->IsShown() && _bubbleText->text() == hint.reminder &&
                   Near(_bubbleCanvas->transform().position(), *hint.anchor() + kBubbleOffset);
        };
        // A later run: three passes without the bubble, then the bubble (from the first for the trash).
        const auto remindsLate = [&] {
            Run(2.0, kDt);
            EXPECT_EQ(_bubble->IsShown(), hint.remindsFromFirstPass) << "the first three passes";
            Run(2.5, kDt);
            EXPECT_TRUE(bubbleShows()) << "from the fourth pass on";
        };
        if (explanation) {
            EXPECT_FALSE(_bubble->IsShown());
            EXPECT_TRUE(_screenPanel->IsShown());
            EXPECT_EQ(_screenText->text(), hint.reminder);
            EXPECT_EQ(GameManagerHooks::RequestedTimeScale(), std::optional<float>(0.1f)) << "the game slowed";
            EXPECT_FLOAT_EQ(GameManager::TargetTimeScale(), 0.1f);
            EXPECT_TRUE(_runner->Focus().has_value());
            EXPECT_TRUE(_overlay->IsShown()) << "the focus overlay";
            TutorialRunnerHooks::ResetAllTimeToShow();
            EXPECT_EQ(_runner->RunningAction(), hint.step) << "touches do not stop it";
            Run(1.0, kDt);
            EXPECT_FALSE(_tapLayer->IsShown());
            Run(0.5, kDt);
            EXPECT_TRUE(_tapLayer->IsShown()) << "tap to continue two real seconds after the reminder";
        } else if (hint.reminder == nullptr) {
            EXPECT_FALSE(_bubble->IsShown()) << "no reminder";
            EXPECT_FALSE(_screenPanel->IsShown()) << "no reminder";
        } else if (firstRun) {
            EXPECT_TRUE(bubbleShows()) << "the first run reminds from the first pass";
        } else {
            EXPECT_FALSE(_bubble->IsShown());
            remindsLate();
        }

        if (!explanation) {
            // A touch stops it and sets back the outlines of everything it points at.
            hint.step->SetHighlight(ElementStatus::Highlighted, outlined);
            Step(kDt);
            for (const Ref<engine::Object>& object : outlined)
                ASSERT_EQ(OutlineOf(object), ElementStatus::Highlighted);
            TutorialRunnerHooks::ResetAllTimeToShow();
            EXPECT_EQ(_runner->RunningAction(), nullptr);
            EXPECT_FALSE(_hand->ActiveSelf());
            EXPECT_FALSE(_bubble->IsShown());
            for (const Ref<engine::Object>& object : outlined)
                EXPECT_EQ(OutlineOf(object), ElementStatus::Normal) << "outline reset on close";
            // The situation lasts: after the next idle period a later run.
            idleUntilItStarts();
            if (HasFatalFailure())
                return;
            if (hint.reminder != nullptr) {
                remindsLate();
            } else {
                Run(4.5, kDt);
                EXPECT_FALSE(_bubble->IsShown()) << "no reminder";
            }
        }

        // Resolved: the pass under way finishes and the next finds the situation over.
        hint.resolve();
        for (int frame = 0; frame < 16 && _runner->RunningAction() == hint.step; ++frame)
            Step(kDt);
        EXPECT_EQ(_runner->RunningAction(), nullptr) << "ends once the situation is over";
        EXPECT_FALSE(_runner->CanRunTutorial(hint.step)) << "over, or shown once for the explanations";
        EXPECT_FALSE(_hand->ActiveSelf());
        EXPECT_FALSE(_uiHand->ActiveSelf());
        EXPECT_FALSE(_bubble->IsShown());
        EXPECT_FALSE(_screenPanel->IsShown());
        EXPECT_FALSE(_overlay->IsShown());
        EXPECT_FALSE(_runner->Focus().has_value());
        EXPECT_FALSE(GameManagerHooks::RequestedTimeScale().has_value());
        TutorialRunnerHooks::ResetAllTimeToShow();
        Step(kDt);
    }

    // The counter neutral again: a full idle period starts nothing, the two explanations shown once.
    TakeBag();
    ASSERT_TRUE(OpenBag());
    Run(4.0, kDt);
    EXPECT_EQ(_runner->RunningAction(), nullptr);
}

} // namespace
} // namespace Velmont::Stockvale::testing
