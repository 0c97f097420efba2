/*
 * Builds the gate's list screen and turns its taps into server calls. init() assembles frames,
 * menu, tabs and the two recruit panels in one pass, then addDifficulties() and addOffers() fill
 * in prices and recruits from the config tables. addOffers() writes into nanPanel_ and nvPanel_,
 * so both must exist before it runs. Nothing here waits for an answer: the callbacks send
 * requests, and GatePopupScene registers the handlers for startGate, buyResource and buyNpc.
 */
#include "pve/GateListLayer.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "pve/GateRules.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

// Text ids.
constexpr int kSilver = 40020;
constexpr int kPointsAWin = 40010;
constexpr int kPoints = 40049;
constexpr int kGold = 40090;
constexpr int kBuys = 40091;
constexpr int kFirstPrice = 40092;
constexpr int kCaption = 40210;

// The param row shared by the gold line and the recruit prices: columns 2 to 4 price the recruits,
// 5 and 6 belong to gold.
constexpr const char* kPrices = "305";

struct Panel {
    engine::Point centre;
    engine::Size size;
};
constexpr Panel kTopBand{{512, 491}, {980, 67}};
// Each frame holds three offers of a tab: with a step of 160 the portraits start at x 84, 244 and
// 404 in the left frame, which ends at 514, and at 564, 724 and 884 in the right one.
constexpr Panel kOfferFrames[] = {{{268, 340}, {492, 245}}, {{755, 340}, {492, 245}}};

struct RunButton {
    const char* normal;
    const char* pressed;
    engine::Point at;
    void (GateListLayer::*onTap)();
};
/// In the menu's order: normal, high, gold, supreme.
constexpr RunButton kRunButtons[] = {
    {"btn_normalpk_normal.png", "btn_normalpk_over.png", {26, 83}, &GateListLayer::menuNormalCallback},
    {"btn_highpk_normal.png", "btn_highpk_over.png", {276, 83}, &GateListLayer::menuHighCallback},
    {"btn_goldpk_normal.png", "btn_goldpk_over.png", {776, 83}, &GateListLayer::menuGoldCallback},
    {"btn_zzunpk_normal.png", "btn_zzunpk_over.png", {526, 83}, &GateListLayer::menuZunCallback},
};
constexpr engine::Point kTextPanels[] = {{120, 87}, {370, 87}, {620, 87}, {870, 87}};
constexpr engine::Point kNanTab{26, 460};
constexpr engine::Point kNvTab{180, 460};

/// A difficulty's two lines: its param row and where they stand.
struct Difficulty {
    const char* row;
    float x;
};
constexpr Difficulty kDifficulties[] = {{"301", 155}, {"302", 400}, {"303", 646}};
constexpr float kUpperLine = 140;
constexpr float kLowerLine = 110;
constexpr float kGoldX = 910;

constexpr engine::Point kPriceLabels[] = {{74, 420}, {580, 420}};
constexpr engine::Point kCaptionAt{386, 470};

// An offer a of a tab: its portrait background, portrait and recruit button, 160 apart.
constexpr float kOfferGap = 160;
constexpr engine::Point kHeadBack{64, 299};
constexpr engine::Point kPortrait{84, 322};
constexpr engine::Point kRecruit{50, 235};
// Relative to the portrait's lower-left corner, since the name is its child; the negative y puts
// the name below the picture.
constexpr engine::Point kNameInPortrait{25, -33};
constexpr engine::Point kTypeInPortrait{-10, 69};
constexpr float kTypeIconSize = 26;

engine::Point offset(engine::Point base, int a) {
    return {base.x + kOfferGap * static_cast<float>(a), base.y};
}

}  // namespace

engine::Ref<GateListLayer> GateListLayer::create() {
    return engine::makeNode<GateListLayer>();
}

bool GateListLayer::init() {
    if (auto band = makePanel("grid_frame.png", kTopBand.size, kTopBand.centre)) addChild(std::move(band));
    for (const auto& frame : kOfferFrames)
        if (auto panel = makePanel("grid_frame.png", frame.size, frame.centre)) addChild(std::move(panel));
    for (int i = 0; i < kOffersPerTab; ++i)
        if (auto back = makePicture("npc_head_bg.png", offset(kHeadBack, i))) addChild(std::move(back));

    auto menu = engine::Menu::create();
    if (!menu) return false;
    for (const auto& button : kRunButtons) {
        auto onTap = button.onTap;
        if (auto item = makeButton(button.normal, button.pressed, button.at,
                                   [this, onTap](engine::Node*) { (this->*onTap)(); }))
            menu->addChild(std::move(item));
    }
    auto nan = makeButton(
        "btn_snan_normal.png", "btn_snan_over.png", kNanTab, [this](engine::Node*) { menuNanCallback(); },
        "btn_snan_over.png");
    auto nv = makeButton(
        "btn_snv_normal.png", "btn_snv_over.png", kNvTab, [this](engine::Node*) { menuNvCallback(); },
        "btn_snv_over.png");
    // The tabs come as a pair: if either cannot be made, neither is added and both pointers stay
    // null, which selectTab() allows for. The nan tab starts disabled because its panel is the one
    // shown first.
    if (nan && nv) {
        nanTab_ = nan.get();
        nvTab_ = nv.get();
        nanTab_->setEnabled(false);
        menu->addChild(std::move(nan));
        menu->addChild(std::move(nv));
    }
    addChild(std::move(menu));
    for (const auto at : kTextPanels)
        if (auto panel = makePicture("bg_shanmen_text.png", at)) addChild(std::move(panel));

    addDifficulties();
    for (engine::Node** panel : {&nanPanel_, &nvPanel_}) {
        auto layer = engine::Layer::create();
        *panel = layer.get();
        addChild(std::move(layer));
    }
    // Together with the disabled nan tab this is the state that selectTab(true) would leave.
    nvPanel_->setVisible(false);
    addLabel(*this, dataManager().text(kCaption), 30, kCaptionAt, engine::kBlack);
    addOffers();
    return true;
}

void GateListLayer::addDifficulties() {
    const DataManager& data = dataManager();
    for (const auto& difficulty : kDifficulties) {
        const Row row = data.getConfig(Table::Param, difficulty.row);
        addLabel(*this, data.text(kSilver) + row.text("param_3"), 25, {difficulty.x, kUpperLine}, engine::kWhite);
        addLabel(*this, data.text(kPointsAWin) + row.text("param_4"), 25, {difficulty.x, kLowerLine}, engine::kWhite);
    }
    const Row prices = data.getConfig(Table::Param, kPrices);
    addLabel(*this, data.text(kGold) + prices.text("param_5"), 25, {kGoldX, kUpperLine}, engine::kWhite);
    addLabel(*this, data.text(kBuys) + prices.text("param_6"), 25, {kGoldX, kLowerLine}, engine::kWhite);
}

void GateListLayer::addOffers() {
    const DataManager& data = dataManager();
    // Without a user the offers are those of level 1, which is tier 1.
    const int tier = offerTier(data.user ? data.user->getLevel() : 1);
    const Row prices = data.getConfig(Table::Param, kPrices);
    // Integer division maps tier 1 to 0 and tier 4 to 1. Tier 1 therefore uses texts 40092 and
    // 40093 with param_2 and param_3, and tier 4 uses 40093 and 40094 with param_3 and param_4:
    // the middle price stands on the right for one tier and on the left for the other.
    const int text = tier / 3 + kFirstPrice;
    const char* left = tier == 1 ? "param_2" : "param_3";
    const char* right = tier == 1 ? "param_3" : "param_4";
    addLabel(*this, data.text(text) + prices.text(left) + data.text(kPoints), 30, kPriceLabels[0], engine::kBlack);
    addLabel(*this, data.text(text + 1) + prices.text(right) + data.text(kPoints), 30, kPriceLabels[1], engine::kBlack);

    // Goes offer by offer, the men's before the women's, so when a women's offer is missing the
    // men's tab keeps one recruit more.
    for (int a = 0; a < kOffersPerTab; ++a) {
        for (const bool men : {true, false}) {
            // Tier 1 gives the men's ids 31101 to 31106 and tier 4 gives 31104 to 31109, so the
            // tiers share three recruits; the women's ids are 10 higher.
            const int npc = (men ? kMenOffers : kWomenOffers) + tier + a;
            const Row row = data.getConfig(Table::Npc, npc);
            auto portrait = engine::Sprite::createWithFile(data.findResPath("npc/icon/" + row.text("iconId") + ".png"));
            // A missing offer ends the offers there: the screen works with those built so far.
            if (!portrait || row.text("name").empty()) return;
            portrait->setAnchorPoint({0, 0});
            portrait->setPosition(offset(kPortrait, a));
            if (auto name = makeLabel(row.text("name"), 30, kNameInPortrait, getTypeColor(row.integer("grade")))) {
                name->setAnchorPoint({0.5f, 0});
                portrait->addChild(std::move(name));
            }
            // An icon 52 wide gets scale 0.5. The lower bound of 1 keeps a picture without width
            // from dividing by zero.
            if (auto type = makePicture("icon_type_" + row.text("type") + ".png", kTypeInPortrait)) {
                // Kept small, so that it stays below the price line over the portraits.
                type->setScale(kTypeIconSize / std::max(1.0f, type->getContentSize().width));
                portrait->addChild(std::move(type));
            }
            engine::Node& panel = men ? *nanPanel_ : *nvPanel_;
            panel.addChild(std::move(portrait));
            // npc is captured by value, since each button must keep the id of its own offer after
            // the loop moves on.
            if (auto recruit = makeButton("btn_gatezm_normal.png", "btn_gatezm_over.png", offset(kRecruit, a),
                                          [this, npc](engine::Node*) { menuBuyCallback(npc); })) {
                recruit->setTag(npc);
                panel.addChild(engine::Menu::create(std::move(recruit)));
            }
        }
    }
}

// Sends only the index; the face changes when the answer comes, in GatePopupScene::onStart().
void GateListLayer::startRun(int difficulty) {
    dataManager().call(Request::forPlayer("GateService.startGate", difficulty));
}

void GateListLayer::menuGoldCallback() {
    dataManager().call(Request::forPlayer("GateService.buyResource"));
}

void GateListLayer::menuBuyCallback(int npcId) {
    // The tutorial moves on at the tap, before the request is sent, so it does not depend on
    // whether the purchase succeeds.
    if (guide().currentStep() == kRecruitStep) guide().playGuide();
    dataManager().call(Request::forPlayer("GateService.buyNpc", npcId));
}

// The open tab's own button is disabled and the other one freed, so panels and buttons have to
// change together here.
void GateListLayer::selectTab(bool men) {
    nanPanel_->setVisible(men);
    nvPanel_->setVisible(!men);
    if (nanTab_) nanTab_->setEnabled(!men);
    if (nvTab_) nvTab_->setEnabled(men);
}

}  // namespace rpg
