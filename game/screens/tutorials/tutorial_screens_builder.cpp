/*
 * Builds the tutorial explanation screens from one table and registers them as templates in the
 * asset store. Each row supplies the template key, the title, the explanation and the picture
 * name, and BuildScreen turns it into a card with those three parts. A new screen of the same
 * layout needs only a new row.
 */
#include "game/screens/tutorials/tutorial_screens_builder.h"

#include "engine/assets/asset_store.h"
#include "engine/math/color.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/screens/screen_builder.h"

#include <string>

namespace Velmont::Stockvale {

namespace {

using engine::Rect;
using engine::Ref;
using engine::SceneObject;

struct Screen {
    const char* name;
    const char* title;
    const char* explanation;
    const char* picture; // placeholder art
};

// Names must be unique, since each becomes part of a template key: checkout_1 is registered as
// templates/tutorials/checkout_1. A repeated name would be skipped at registration.
const Screen kScreens[] = {
    {"checkout_1", "The checkout", "Drag each goods from the belt over the scanner, then into a bag.", "scanner"},
    {"checkout_2", "The bag", "Give the full bag to the customer, then take the payment.", "plastic_bag"},
    {"cashier_1", "Change", "Cash: tap the coins and bills of the change, then Submit. Card: type the amount.",
     "bill_5"},
    {"trash_can_1", "Spoiled goods", "Goods that have gone off go into the trash can.", "trash_can"},
    {"restock_1", "Restock", "Open the storage to restock the goods your shelves run short of.", "milk"},
    {"scale_1", "The scale", "Loose produce is weighed on the scale before it goes into a bag.", "scale"},
};

const engine::Color kCard{0.96f, 0.94f, 0.88f, 1.0f};
const engine::Color kInk{0.12f, 0.12f, 0.16f, 1.0f};

Ref<SceneObject> BuildScreen(const Screen& screen) {
    const Ref<SceneObject> root = SceneObject::CreateTemplate(std::string("Tutorial ") + screen.name);
    const Ref<engine::RectTransform> rect = root->AddComponent<engine::RectTransform>();
    // The screen's own 1080 x 1920, centred on its parent: the manager places a shown screen at its
    // parent's origin.
    rect->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
    rect->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
    // Both anchors sit on the same point, so the size delta is the whole size and does not stretch
    // with the parent.
    rect->SetSizeDelta(engine::Vector2(1080.0f, 1920.0f));
    using namespace ScreenBuilder;
    // Centred on the screen's origin, whatever size the screen's rect takes under its parent.
    const Ref<SceneObject> card = Area(root->transform(), "Card", Rect(0, 0, 900, 1000), true);
    const Ref<engine::RectTransform> cardRect = card->GetComponent<engine::RectTransform>();
    cardRect->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
    cardRect->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
    cardRect->SetPivot(engine::Vector2(0.5f, 0.5f));
    // With anchors and pivot all at the middle, this is the distance between the card's centre and
    // the screen's centre. The 900 wide card leaves 90 on each side of the 1080 wide screen.
    cardRect->SetAnchoredPosition(engine::Vector2(0.0f, 40.0f));
    const Ref<engine::Image> backdrop = card->GetComponent<engine::Image>();
    backdrop->SetColor(kCard);
    backdrop->SetRaycastTarget(false);
    const Ref<engine::TextGraphic> title = Text(card->transform(), "Title", Rect(0, 840, 900, 120));
    title->SetText(screen.title);
    title->SetColor(kInk);
    // Centred across the card, as 300 + 300 + 300 makes 900. In y the explanation spans 100 to
    // 340, the picture 380 to 680 and the title 840 to 960, so the three do not overlap.
    const Ref<SceneObject> picture = Area(card->transform(), "Picture", Rect(300, 380, 300, 300), true);
    const Ref<engine::Image> image = picture->GetComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    // Without art of that name the picture area stays as a plain ink-coloured block, and the
    // screen is still built.
    if (const Ref<engine::Sprite> art = Art(screen.picture))
        image->SetSprite(art);
    else
        image->SetColor(kInk);
    const Ref<engine::TextGraphic> line = Text(card->transform(), "Explanation", Rect(60, 100, 780, 240));
    line->SetFontSize(48.0f);
    line->SetText(screen.explanation);
    line->SetColor(kInk);
    return root;
}

} // namespace

// A key that is already present keeps its template, so calling this twice adds nothing. The
// builder captures a reference to its table row, which stays valid because the table has static
// lifetime; a local table would leave it dangling.
void RegisterTutorialScreens(engine::AssetStore& store) {
    for (const Screen& screen : kScreens) {
        const std::string key = std::string("templates/tutorials/") + screen.name;
        if (!store.HasTemplate(key))
            store.AddTemplate(key, [&screen] { return BuildScreen(screen); });
    }
}

} // namespace Velmont::Stockvale
