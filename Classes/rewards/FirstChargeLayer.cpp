/*
 * Builds the first-payment offer on the dialog, buttons and touch handling it inherits, and swaps
 * itself for the gold packages when its action button is tapped. `init` lays the dialog first,
 * then the portrait, the button menu, the text lines and three gift rows. The two buttons are
 * required, while a missing picture or label merely leaves its place empty. The swap runs in
 * `menuGoldCallback`, which needs the offer to have a parent, since the packages are added to that
 * same parent.
 */
#include "rewards/FirstChargeLayer.h"

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "ui/Town.h"

namespace rpg {

namespace {

constexpr engine::Point kPictureAt{275, 145};
/// The portrait fills the dialog's left end, short of the rewards' icons.
constexpr float kPictureScale = 0.85f;
constexpr engine::Point kChargeAt{775, 150};
/// Where the gold packages lie over the town's display: where this offer lay.
constexpr int kBoardZ = 151;

constexpr float kTitleSize = 35;
constexpr float kLineSize = 25;
constexpr engine::Color3 kGold{255, 183, 0};
constexpr engine::Color3 kPale{255, 238, 204};

struct Line {
    int text;
    engine::Color3 colour;
    engine::Point at;
};
constexpr Line kLines[] = {
    {40333, engine::kWhite, {540, 345}},
    {40334, kGold, {490, 305}},
    {40335, kGold, {610, 275}},
};
constexpr int kTitle = 40332;
constexpr engine::Point kTitleAt{400, 375};
constexpr engine::Point kBannerAt{470, 277};

/// What a first payment brings: a picture, a name and an amount a line.
struct Gift {
    const char* icon;
    int name;
    // A text id like `name`, not a quantity: the wording shown comes from the text table.
    int amount;
};
constexpr Gift kGifts[] = {
    {"matter/3011.png", 40339, 40336},
    {"matter/600028.png", 40340, 40337},
    {"matter/900005.png", 40341, 40338},
};
constexpr float kGiftTop = 230;
constexpr float kGiftGap = 40;
constexpr float kIconX = 430;
constexpr float kIconScale = 0.5f;
constexpr float kNameX = 470;
constexpr float kAmountX = 630;

}  // namespace

engine::Ref<FirstChargeLayer> FirstChargeLayer::create() {
    return engine::makeNode<FirstChargeLayer>();
}

bool FirstChargeLayer::init() {
    initOfferDialog();
    if (auto picture = makePicture("npc_bg.png", kPictureAt)) {
        picture->setScale(kPictureScale);
        addChild(std::move(picture));
    }
    auto charge = makeButton("btn_cz_normal.png", "btn_cz_over.png", kChargeAt,
                             [this](engine::Node* sender) { menuGoldCallback(sender); });
    // `addOfferMenu` takes either button as null and answers false, so neither is checked here,
    // and `init` fails before any text is made.
    if (!addOfferMenu(makeOfferClose(), std::move(charge))) return false;

    const DataManager& data = dataManager();
    if (auto title = makeLabel(data.text(kTitle), kTitleSize, kTitleAt, kGold)) addChild(std::move(title));
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        // The banner joins the children after the first two lines and before the third.
        if (i == 2) {
            if (auto banner = makePicture("sc_text.png", kBannerAt)) addChild(std::move(banner));
        }
        const Line& line = kLines[i];
        if (auto label = makeLabel(data.text(line.text), kLineSize, line.at, line.colour)) addChild(std::move(label));
    }
    for (std::size_t i = 0; i < std::size(kGifts); ++i) {
        const Gift& gift = kGifts[i];
        // Rows step down from the top: the three gifts stand at y 230, 190 and 150.
        const float y = kGiftTop - kGiftGap * static_cast<float>(i);
        if (auto icon = engine::Sprite::createWithFile(data.findResPath(gift.icon))) {
            icon->setAnchorPoint({0, 0});
            icon->setScale(kIconScale);
            icon->setPosition({kIconX, y});
            addChild(std::move(icon));
        }
        if (auto name = makeLabel(data.text(gift.name), kLineSize, {kNameX, y}, kPale)) addChild(std::move(name));
        if (auto amount = makeLabel(data.text(gift.amount), kLineSize, {kAmountX, y}, kGold))
            addChild(std::move(amount));
    }
    return true;
}

void FirstChargeLayer::menuGoldCallback(engine::Node*) {
    engine::Node* parent = getParent();
    if (parent == nullptr) return;  // already handed over
    // Without the packages there is nothing to hand over to, and the offer stays to be closed.
    auto board = ChargeLayer::create();
    if (!board) return;
    parent->addChild(std::move(board), kBoardZ);
    town().setMapTouchEnabled(false);
    clearTargetedTouch();
    // Comes last because the parent may hold the last reference to this layer; no member is
    // touched afterwards.
    removeFromParent();
}

}  // namespace rpg
