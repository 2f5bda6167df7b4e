#pragma once
// The inventory screen of the default content, built as scene data would build it on a canvas of
// 1080 x 1920 pixels: the pager of shelf pages at the top (six slot cards a page), the goods cards
// in a grid of five columns below it, the total restock cost with the restock-all button at the
// bottom, and the goods details panel over the middle. Pictures are placeholders (plain images).

#include "engine/scene/ref.h"

namespace engine {
class Button;
class ScrollRect;
class Transform;
} // namespace engine

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class InventoryUI;
class InventoryUI_Card;
class InventoryUI_ItemInfo;

struct InventoryScreen {
    engine::Ref<InventoryUI> screen;
    engine::Ref<UIBase> panel;
    engine::Ref<InventoryUI_ItemInfo> itemInfo;
    engine::Ref<UIBase> itemInfoPanel;
    engine::Ref<engine::ScrollRect> pager;
    engine::Ref<engine::Button> closeButton;
};

namespace InventoryScreenLayout {
inline constexpr float kCardWidth = 200.0f;
inline constexpr float kCardHeight = 320.0f;
inline constexpr float kSlotWidth = 170.0f;
inline constexpr int kSlotsPerPage = 6;
inline constexpr float kPageWidth = 1080.0f;
} // namespace InventoryScreenLayout

// A goods card of `width` x 320 pixels under `parent`, its buttons wired to the card.
engine::Ref<InventoryUI_Card> BuildInventoryCard(engine::Transform& parent, float width);
// The whole screen under `canvas`, shown or hidden.
InventoryScreen BuildInventoryScreen(engine::Transform& canvas, bool shown);

} // namespace Velmont::Stockvale
