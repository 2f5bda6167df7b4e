/*
 * Builds the gameplay HUD in code instead of loading it from a scene. BuildGameplayHud creates the
 * objects, hands them to GameplayUI and the other controllers, and returns references to the parts
 * callers need. Buttons are wired to a target object and a method name, so each controller has to
 * exist before the buttons that call it. Most panels start hidden and are shown later by their
 * controllers. BuildCashierPanel makes either of the two payment panels and records its buttons in
 * the same GameplayHud.
 */
#include "game/screens/hud/gameplay_hud_builder.h"

#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/cashier_game_ui.h"
#include "game/screens/hud/game_data_display.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/hud/money_display.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/panels/win_lose_ui.h"
#include "game/screens/screen_builder.h"
#include "game/screens/tutorials/tutorial_screens_builder.h"
#include "game/screens/tutorials/tutorial_ui_manager.h"

#include <string>

namespace Velmont::Stockvale {

using engine::Rect;
using namespace ScreenBuilder;

namespace {

// Makes an area with a panel that starts hidden. The title is optional and sits in a strip 120
// high: in a panel 700 high it spans 560 to 680.
engine::Ref<UIBase> HiddenPanel(engine::Transform& parent, const std::string& name, const Rect& pixels,
                                const std::string& title = {}) {
    const engine::Ref<engine::SceneObject> object = Area(parent, name, pixels, true);
    if (!title.empty())
        Text(object->transform(), "Title", Rect(0, pixels.height - 140, pixels.width, 120))->SetText(title);
    return Panel(object, false);
}

// A button with its caption.
engine::Ref<engine::Button> Captioned(engine::Ref<engine::Button> button, const std::string& caption) {
    // Returns the same button, so making, captioning and storing it fit in one expression.
    Label(button, caption);
    return button;
}

} // namespace

// Both kinds use CashierGameUI and differ in their input. The card panel fills built.keys and
// cardSubmitButton, the bill panel built.denominations and billSubmitButton, so the two calls
// don't overwrite each other's entries.
engine::Ref<CashierGameUI> BuildCashierPanel(engine::Transform& parent, bool card, GameplayHud& built) {
    engine::Ref<engine::SceneObject> root =
        Area(parent, card ? "CardCashier" : "BillCashier", Rect(90, 300, 900, 1100), true);
    engine::Transform& at = root->transform();
    const engine::Ref<UIBase> panel = Panel(root, false);
    engine::Ref<CashierGameUI> cashier = root->AddComponent<CashierGameUI>();
    // Tells the shared component which of the two kinds it serves; it has to agree with the
    // buttons built below.
    cashier->SetIsDigital(card);
    cashier->SetTextMoneyReceived(Text(at, "Received", Rect(0, 1000, 300, 80)));
    cashier->SetTextBill(Text(at, "Bill", Rect(300, 1000, 300, 80)));
    cashier->SetTextChanges(Text(at, "Changes", Rect(600, 1000, 300, 80)));
    cashier->SetTextGiving(Text(at, "Giving", Rect(0, 900, 900, 80)));
    engine::Ref<engine::SceneObject> slots = Area(at, "Slots", Rect(0, 800, 900, 80));
    cashier->SetMoneySlotParent(engine::Ref<engine::Transform>(&slots->transform()));
    // The target of the buttons below. Their methods are given as strings, which the compiler
    // doesn't check, so renaming a method of CashierGameUI means changing its string here too.
    const engine::Ref<engine::Object> target = cashier;
    if (card) {
        // Three keys to a row, in reading order. The last one, "0", has i = 10 and lands at x =
        // 150 + 1 * 210 = 360, y = 600 - 3 * 150 = 150. That leaves the third place of the row, x
        // = 570, for Delete.
        const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0"};
        for (int i = 0; i < 11; ++i) {
            const float x = 150.0f + (i % 3) * 210.0f;
            const float y = 600.0f - (i / 3) * 150.0f;
            // The key's text travels with the call as its argument, so one method serves all
            // eleven keys.
            built.keys[keys[i]] = Button(at, std::string("Key ") + keys[i], Rect(x, y, 180, 120), target,
                                         "AppendDigitalChanges", engine::Value(std::string(keys[i])));
        }
        // Has to run before "delete" is added to the map, or that button would be labelled with
        // its map key as well as with "Del".
        for (const auto& [key, button] : built.keys)
            Label(button, key);
        built.keys["delete"] =
            Captioned(Button(at, "Delete", Rect(570, 150, 180, 120), target, "DeleteLastDigitalChanges"), "Del");
        built.cardSubmitButton =
            Captioned(Button(at, "Submit", Rect(300, 20, 300, 110), target, "SubmitChange"), "Submit");
    } else {
        // The two arrays run in parallel: names[i] is the text of values[i] and also the key in
        // built.denominations. Add or move an entry in both, and adapt the loop's count of 10.
        const double values[] = {0.01, 0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10, 20};
        const char* names[] = {"0.01", "0.05", "0.1", "0.25", "0.5", "1", "2", "5", "10", "20"};
        for (int i = 0; i < 10; ++i) {
            // Two rows of five. The 5 has i = 7, so it stands at x = 20 + 2 * 175 = 370, y = 600 -
            // 180 = 420.
            const float x = 20.0f + (i % 5) * 175.0f;
            const float y = 600.0f - (i / 5) * 180.0f;
            // Made without a target or method; the button is handed to its ButtonMoneyDisplay
            // instead.
            engine::Ref<engine::Button> button = Button(at, std::string("Money ") + names[i], Rect(x, y, 160, 160));
            engine::Ref<ButtonMoneyDisplay> money = button->sceneObject().AddComponent<ButtonMoneyDisplay>();
            money->SetButton(button);
            // Untinted: the image shows the coin's or the bill's own picture.
            const engine::Ref<engine::Image> picture = button->sceneObject().GetComponent<engine::Image>();
            picture->SetColor(engine::Color::white);
            money->SetImage(picture);
            money->SetCurrentDisplayCoinValue(values[i]);
            const engine::Ref<engine::TextGraphic> value = Text(button->transform(), "Value", Rect(0, 0, 160, 60));
            value->SetColor(engine::Color::black);
            money->SetTextCoin(value);
            // The cashier's list receives the money in rising value, the order of the arrays
            // above.
            cashier->ListMoneyDisplay().push_back(money);
            built.denominations[names[i]] = button;
        }
        Captioned(Button(at, "Undo", Rect(20, 150, 250, 110), target, "UndoChanges"), "Undo");
        Captioned(Button(at, "Clear", Rect(325, 150, 250, 110), target, "ClearChanges"), "Clear");
        built.billSubmitButton =
            Captioned(Button(at, "Submit", Rect(630, 150, 250, 110), target, "SubmitChange"), "Submit");
    }
    // A settled payment closes the panel.
    cashier->OnProcessChangesResult().OnTrue.AddPersistentCall(Call(panel, "SetIsShown", engine::Value(false)));
    return cashier;
}

// The order of the steps matters: GameplayUI comes before the buttons that call it, WinLoseUI
// before the end-of-day buttons, and the inventory before the button that opens it.
GameplayHud BuildGameplayHud(engine::Transform& canvas) {
    GameplayHud built;
    engine::Ref<engine::SceneObject> root = Fill(canvas, "HUD");
    engine::Transform& at = root->transform();
    // Added first, because it is fetched again and handed to GameplayUI just below.
    root->AddComponent<engine::CanvasGroup>();
    built.hud = root->AddComponent<GameplayUI>();
    built.hud->SetCanvasGroupController(root->GetComponent<engine::CanvasGroup>());
    const engine::Ref<engine::Object> hud = built.hud;
    // Default texts with placeholders: one number for a normal day, two for training.
    built.hud->LevelString().SetDefaultText("Day {0}");
    built.hud->TutorialLevelString().SetDefaultText("Training {0}/{1}");

    built.hud->SetTextLevel(Text(at, "Level", Rect(340, 1800, 400, 100)));
    ValueLine<ResourceDisplay>(at, "Coins", Rect(0, 1800, 330, 100), "Coins {0}")->SetLabel(PlayerDataResources::Coin);
    engine::Ref<engine::SceneObject> timerArea = Area(at, "TimerArea", Rect(340, 1700, 400, 80));
    // The same rectangle serves as both timer area and timer panel, so moving or hiding one
    // affects the other.
    built.hud->SetTimerArea(timerArea->GetComponent<engine::RectTransform>());
    built.hud->SetTimerPanel(timerArea->GetComponent<engine::RectTransform>());
    built.hud->SetSliderTimer(Slider(timerArea->transform(), "Timer", Rect(0, 0, 400, 80)));
    built.settingsButton = Captioned(Button(at, "Settings", Rect(930, 1770, 150, 150), hud, "ShowSettings"), "...");
    engine::Ref<engine::SceneObject> goal = Area(at, "MoneyGoal", Rect(0, 1700, 300, 80), true);
    built.hud->SetPanelMoneyGoal(engine::Ref<engine::Transform>(&goal->transform()));
    built.hud->SetButtonToGameplayArea(
        Captioned(Button(at, "ToCheckout", Rect(0, 900, 120, 200), hud, "SwitchToGameplayArea"), "<"));
    built.hud->SetButtonToSortArea(
        Captioned(Button(at, "ToSortArea", Rect(960, 900, 120, 200), hud, "SwitchToSortArea"), ">"));
    built.hud->SetWarningUI(HiddenPanel(at, "Warning", Rect(240, 1550, 600, 120), "!"));
    built.hud->SetInGameManagementUI(HiddenPanel(at, "Management", Rect(90, 300, 900, 1100)));

    const engine::Ref<UIBase> goalPanel = HiddenPanel(at, "Goal", Rect(140, 600, 800, 700), "Today's goal");
    built.hud->SetGoalUI(goalPanel);
    built.goalCloseButton = Captioned(
        Button(goalPanel->transform(), "Start", Rect(250, 50, 300, 120), hud, "SetShownGoal", engine::Value(true)),
        "Start");
    built.hud->SetWinPanel(HiddenPanel(at, "Win", Rect(140, 600, 800, 700), "Day won!"));
    built.hud->SetLosePanel(HiddenPanel(at, "Lose", Rect(140, 600, 800, 700), "Day lost"));
    const engine::Ref<UIBase> finished = HiddenPanel(at, "Finished", Rect(140, 600, 800, 700), "End of the day");
    built.hud->SetFinishedPanel(finished);
    // Sits on the finished panel's own object and must exist before the two buttons below, which
    // call it.
    built.winLose = finished->sceneObject().AddComponent<WinLoseUI>();
    built.winLose->SetGameplayUIParent(built.hud);
    built.nextDayButton =
        Captioned(Button(finished->transform(), "NextDay", Rect(50, 50, 300, 120), built.winLose, "RestartOrNextGame"),
                  "Next day");
    built.homeButton =
        Captioned(Button(finished->transform(), "Home", Rect(450, 50, 300, 120), built.winLose, "BackHome"), "Home");
    built.winLose->SetButtonBackToHome(built.homeButton);
    // The day's figures.
    const struct {
        const char* name;
        GameLevelDataLabel label;
        const char* format;
    } figures[] = {{"Customers", GameLevelDataLabel::StageCustomerCount, "Customers {0}"},
                   {"Income", GameLevelDataLabel::StageGrossIncome, "Income {0}"},
                   {"Profit", GameLevelDataLabel::StageTotalProfit, "Profit {0}"}};
    // Rows are 60 high and 70 apart, at y = 360, 290 and 220. A further figure needs a higher
    // count here as well as a new row in the table.
    for (int i = 0; i < 3; ++i)
        ValueLine<GameDataDisplay>(finished->transform(), figures[i].name, Rect(50, 360.0f - i * 70.0f, 700, 60),
                                   figures[i].format)
            ->SetLabel(figures[i].label);
    // Looked up once for all three stars. If the art is missing, the stars keep the image they
    // were created with.
    const engine::Ref<engine::Sprite> starArt = Art("icon_star");
    // Stars stand at x = 150, 350 and 550 and enter the list from left to right.
    for (int i = 0; i < 3; ++i) {
        engine::Ref<engine::SceneObject> star =
            Area(finished->transform(), "Star", Rect(150.0f + i * 200.0f, 450, 100, 100), true);
        if (starArt)
            star->GetComponent<engine::Image>()->SetSprite(starArt);
        built.winLose->ListStars().push_back(engine::Ref<engine::Transform>(&star->transform()));
    }

    // Has no title; the name and picture inside are handed to GameplayUI to fill.
    const engine::Ref<UIBase> reward = HiddenPanel(at, "Reward", Rect(240, 700, 600, 600));
    built.hud->SetRewardUI(reward);
    built.hud->SetTextItemUnlock(Text(reward->transform(), "Name", Rect(0, 450, 600, 100)));
    built.hud->SetImageItemReward(
        Area(reward->transform(), "Picture", Rect(200, 200, 200, 200), true)->GetComponent<engine::Image>());
    built.rewardContinueButton = Captioned(
        Button(reward->transform(), "Continue", Rect(150, 30, 300, 120), hud, "SetNextReward", engine::Value(true)),
        "Continue");
    // Laid out like the reward panel, at the same place and size. Its Continue button makes the
    // same SetNextReward call, so that method serves both panels.
    const engine::Ref<UIBase> available = HiddenPanel(at, "Available", Rect(240, 700, 600, 600));
    built.hud->SetAvailableUI(available);
    built.hud->SetTextAvailableItemUnlock(Text(available->transform(), "Name", Rect(0, 450, 600, 100)));
    built.hud->SetImageAvailableItemReward(
        Area(available->transform(), "Picture", Rect(200, 200, 200, 200), true)->GetComponent<engine::Image>());
    built.availableContinueButton = Captioned(
        Button(available->transform(), "Continue", Rect(150, 30, 300, 120), hud, "SetNextReward", engine::Value(true)),
        "Continue");

    // The two panels share position and size, and both start hidden.
    built.hud->SetPanelBillCashier(BuildCashierPanel(at, false, built));
    built.hud->SetPanelCardCashier(BuildCashierPanel(at, true, built));

    // Placed on the canvas and not under the HUD's root, so it lies outside the HUD's canvas
    // group.
    built.inventory = BuildInventoryScreen(canvas, false);
    built.hud->SetInventoryUI(built.inventory.screen);
    // Opens the inventory directly by showing its panel; GameplayUI isn't part of that call.
    built.storageButton = Captioned(
        Button(at, "Storage", Rect(930, 1600, 150, 150), built.inventory.panel, "SetIsShown", engine::Value(true)),
        "Stock");
    built.hud->SetButtonInGameStorage(built.storageButton);
    // A child of the storage button, so it moves and hides with it. It covers the square from 100
    // to 150 in both directions, one corner of the button.
    engine::Ref<engine::SceneObject> empty =
        Area(built.storageButton->transform(), "Empty", Rect(100, 100, 50, 50), true);
    if (const engine::Ref<engine::Sprite> art = Art("icon_warning"))
        empty->GetComponent<engine::Image>()->SetSprite(art);
    // Lets a press on the icon go through to the storage button beneath it.
    empty->GetComponent<engine::Image>()->SetRaycastTarget(false);
    built.hud->SetEmptyStorageIcon(engine::Ref<engine::Transform>(&empty->transform()));

    built.settings = BuildSettingsPanel(canvas);
    // The backdrop of the picture tutorials takes the pointer while one shows; its close button sits
    // below the screens, which come from the asset store's templates.
    RegisterTutorialScreens(engine::AssetStore::Main());
    engine::Ref<engine::SceneObject> tutorials = Fill(canvas, "Tutorials", true);
    // The manager lives on the backdrop object itself, whose panel is handed to it as its control
    // and starts hidden.
    built.tutorials = tutorials->AddComponent<TutorialUIManager>();
    built.tutorials->SetUITutorialControl(Panel(tutorials, false));
    // Clear: the screen's card says what to do, and the counter stays in sight around it.
    tutorials->GetComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    built.tutorials->SetDestroyAssetTimeOut(1.0f);
    // A child of the backdrop, so it is visible only while the backdrop is.
    built.tutorialCloseButton =
        Captioned(Button(tutorials->transform(), "Close", Rect(340, 300, 400, 140), built.tutorials, "DestroyTutorial"),
                  "Got it");
    return built;
}

} // namespace Velmont::Stockvale
