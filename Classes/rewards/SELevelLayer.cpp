/*
 * Shows an offer dialog with one gift and a claim button that works above a certain player level.
 * A claim hands touches back to the town map, sends the request and closes the dialog at once, so
 * no answer is handled here.
 */
#include "rewards/SELevelLayer.h"

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "rewards/ClaimButton.h"
#include "ui/Town.h"

namespace rpg {

namespace {

constexpr engine::Point kClaimAt{530, 150};
constexpr int kTitle = 40391;
constexpr engine::Point kTitleAt{400, 375};
constexpr float kTitleSize = 35;
constexpr int kLine = 40392;
constexpr engine::Point kLineAt{540, 345};
constexpr float kLineSize = 25;
constexpr engine::Color3 kGold{255, 183, 0};

constexpr const char* kGiftDrop = "259013";
constexpr engine::Point kGiftAt{430, 240};

}  // namespace

engine::Ref<SELevelLayer> SELevelLayer::create() {
    return engine::makeNode<SELevelLayer>();
}

bool SELevelLayer::init() {
    initOfferDialog();
    auto claim = makeClaimButton(kClaimAt, [this](engine::Node* sender) { menuGoldCallback(sender); });
    claim_ = claim.get();
    if (!addOfferMenu(makeOfferClose(), std::move(claim))) return false;
    const DataManager& data = dataManager();
    // The level must exceed kLevelAbove, not just equal it; without a user the button stays
    // disabled.
    claim_->setEnabled(data.user && data.user->getLevel() > kLevelAbove);

    if (auto title = makeLabel(data.text(kTitle), kTitleSize, kTitleAt, kGold)) addChild(std::move(title));
    if (auto line = makeLabel(data.text(kLine), kLineSize, kLineAt)) addChild(std::move(line));
    auto gift = getDropItems(kGiftDrop, true, false, data.tables, data.resRoot);
    gift->setPosition(kGiftAt);
    addChild(std::move(gift));
    return true;
}

void SELevelLayer::menuGoldCallback(engine::Node*) {
    if (getParent() == nullptr) return;  // already claimed
    town().setMapTouchEnabled(true);
    dataManager().call(Request::forPlayer("LoginService.getHighGift"));
    clearTargetedTouch();
    // Removal comes last because it can release the layer, after which no member may be used.
    removeFromParent();
}

}  // namespace rpg
