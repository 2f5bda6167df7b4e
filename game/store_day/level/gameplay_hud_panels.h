#pragma once
// IGameplayHudPanels: what the item mover reads of the level HUD (GameplayUI), built with the screens
// on top of this library: whether the panels that take over the counter are shown (the cash change
// panel, the card panel, the in-level management panel). The HUD implements it on its component and
// the mover's scene reference points at that component; until then the reference stays unset and
// there is no HUD.

namespace Velmont::Stockvale {

class IGameplayHudPanels {
public:
    virtual ~IGameplayHudPanels() = default;
    // The panel of PanelBillCashier is shown.
    virtual bool IsBillCashierShown() const = 0;
    // The panel of PanelCardCashier is shown.
    virtual bool IsCardCashierShown() const = 0;
    // InGameManagementUI is shown.
    virtual bool IsInGameManagementShown() const = 0;
};

} // namespace Velmont::Stockvale
