#pragma once

// The board of the eight gold packages that can be bought with money: the town's display lays it over itself, and a
// buy button hands its package to the host, which runs the payment while the server credits the gold.

#include <array>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/widgets/MenuItem.h"

namespace rpg {

/// One package: its price in currency units and the gold it gives.
struct GoldPackage {
    int price;
    int gold;
};

/// Index i is the package the host knows as i; the buy buttons carry it as their tag.
inline constexpr std::array<GoldPackage, 8> kGoldPackages{{
    {5, 50},
    {10, 105},
    {20, 215},
    {30, 330},
    {100, 1100},
    {200, 2300},
    {500, 6000},
    {2000, 25000},
}};

/// The extra gold over the base rate of 10 gold a unit, in whole percent, truncated: 7.5 reads 7.
int goldBonusPercent(const GoldPackage& package);

/// Modal: it claims every touch that its buttons do not, so nothing beneath it walks or opens. The offers built on
/// the packages share its touch handling and its close.
class ChargeLayer : public engine::Layer {
public:
    static engine::Ref<ChargeLayer> create();
    bool init();

    bool touchBegan(const engine::Touch& touch) override;

    /// Closes the board and gives the town its touches back. After a buy button was pressed it asks the server for
    /// the gold balance, so that the town shows what was paid for.
    void menuExitCallback(engine::Node* sender);
    /// Hands the package of the sender's tag to the host; the board stays open and the gold is the server's to give.
    void menuChargeCallback(engine::Node* sender);

protected:
    /// The modal touch handler comes first, so that the menus, registered after it at the same priority, are asked
    /// before it; the background and the close button, which every offer has.
    bool initBoard();
    /// The offers' common part: the modal touch handler, then a dialog of two mirrored halves in the middle.
    void initOfferDialog();
    /// The offers' close button, which calls `menuExitCallback`; null when its frame is missing.
    engine::Ref<engine::MenuItemImage> makeOfferClose();
    /// Puts the offer's close and action buttons in one menu; when either is missing it gives up the touches instead
    /// and says so, so that an offer which cannot work is not shown.
    bool addOfferMenu(engine::Ref<engine::MenuItemImage> close, engine::Ref<engine::MenuItemImage> action);

private:
    bool bought_ = false;
};

}  // namespace rpg
