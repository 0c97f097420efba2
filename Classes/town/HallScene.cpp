/*
 * Draws a popup card from the hall's answers. init lays the fixed frames, registers a handler for
 * each answer and adds an empty card node; onEnter then asks for the hall. The handlers read their
 * fields first, stop if the reader reports a failure, and only then change the stored texts or the
 * prisoner panel. setHall empties the card and draws it again from the parameter row of the hall
 * id, so new stores have to be in place before it runs. Answers about a single prisoner find him
 * through the request body that responseArrived keeps.
 */
#include "town/HallScene.h"

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/net/Http.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "town/EstateRules.h"
#include "town/Furu.h"
#include "town/HallNpcLayer.h"
#include "ui/DialogManager.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{.sheets = {"ui/pavi_popup.plist"}};

// The corner is where the anchor {0, 0} is placed. In kColumns each column starts 2 units before
// its left neighbour ends: 17 + 235 is 252 against 250, and 250 + 315 is 565 against 563, so
// widening one means moving the next.
struct Panel {
    engine::Size size;
    engine::Point corner;
};

/// The three columns: the hall itself, its levels, its prisoners.
constexpr Panel kColumns[] = {
    {{235, 450}, {17, 80}},
    {{315, 450}, {250, 80}},
    {{442, 450}, {563, 80}},
};
constexpr Panel kPictureFrame{{88, 86}, {34, 417}};
constexpr engine::Point kPicture{38, 420};

constexpr float kTextSize = 30;
constexpr float kHeadingSize = 35;
constexpr engine::Color3 kHeadingColour{0, 90, 255};
constexpr engine::Color3 kHintColour{255, 0, 0};

// Text ids.
constexpr int kTitle = 40137;
constexpr int kLevelSuffix = 40026;
constexpr int kSilver = 40020;
constexpr int kSoul = 40047;
constexpr int kWood = 40132;
constexpr int kStone = 40133;
constexpr int kIron = 40134;
constexpr int kPlaces = 40140;
constexpr int kMount = 40141;
constexpr int kExtra = 40142;
constexpr int kNone = 40111;
constexpr int kCostHeading = 40143;
constexpr int kPrisonersHeading = 40144;
constexpr int kSmallHallHint = 41046;

constexpr engine::Point kTitleAt{135, 485};
constexpr float kTitleSize = 25;
constexpr engine::Point kSilverAt{40, 380};
constexpr engine::Point kSoulAt{40, 350};
constexpr engine::Point kWoodAt{40, 280};
constexpr engine::Point kStoneAt{40, 250};
constexpr engine::Point kIronAt{40, 220};

/// Players up to this level are told what a bigger hall is for.
constexpr int kHintUpToLevel = 35;
// With the width below, the hint ends at 25 + 222 = 247, left of the first column's edge at 252.
constexpr engine::Point kHintAt{25, 90};
constexpr float kHintSize = 20;
/// The hint wraps inside the first column.
constexpr float kHintWidth = 222;

constexpr engine::Point kPrisonersHeadingAt{580, 485};
constexpr float kSlotWidth = 80;

/// What a level gives, in the current level's or the next level's block.
struct LevelBlock {
    int heading;
    engine::Point headingAt;
    engine::Point places;
    engine::Point mount;
    engine::Point extra;
};
constexpr LevelBlock kThisLevel{40138, {270, 485}, {270, 455}, {270, 420}, {270, 385}};
constexpr LevelBlock kNextLevel{40139, {265, 330}, {265, 295}, {265, 260}, {265, 225}};

/// What the upgrade from a level costs: wood, stone and iron.
struct Cost {
    const char* icon;
    engine::Point iconAt;
    const char* column;
    engine::Point amountAt;
};
// Each amount stands 20 to the right of its icon, and each pair 100 to the right of the one
// before.
constexpr Cost kCosts[] = {
    {"icon_mu.png", {270, 155}, "param_7", {290, 155}},
    {"icon_si.png", {370, 155}, "param_8", {390, 155}},
    {"icon_tie.png", {470, 155}, "param_9", {490, 155}},
};
constexpr engine::Point kCostHeadingAt{260, 175};
constexpr float kCostSize = 23;
constexpr engine::Point kUpgradeAt{330, 90};

/// The prisoner panel lies over the card.
constexpr int kPanelZ = 1;
constexpr const char* kTick = "hall tick";

void addLine(engine::Node& card, const std::string& text, engine::Point at, float size = kTextSize,
             engine::Color3 colour = engine::kBlack) {
    if (auto label = makeLabel(text, size, at, colour)) card.addChild(std::move(label));
}

/// The column of the table's row `id`, or the text for "none" when the id is 0 or below.
std::string nameOrNone(Table table, int id, const char* column) {
    const DataManager& data = dataManager();
    // The id is tested before the lookup, so an id of 0 is never used as a row number.
    return id > 0 ? data.getConfig(table, id).text(column) : data.text(kNone);
}

/// What a level gives: its places, its mount and its extra.
void describeLevel(engine::Node& card, const LevelBlock& block, const Row& level) {
    const DataManager& data = dataManager();
    addLine(card, data.text(block.heading), block.headingAt, kHeadingSize, kHeadingColour);
    // The whole text is built first because its font size is worked out from it.
    const std::string places = data.text(kPlaces) + level.text("param_2");
    addLine(card, places, block.places, static_cast<float>(placesFontSize(places)));
    addLine(card, data.text(kMount) + nameOrNone(Table::Car, level.integer("param_3"), "name"), block.mount);
    addLine(card, data.text(kExtra) + nameOrNone(Table::Param, level.integer("param_4"), "param_1"), block.extra);
}

}  // namespace

engine::Ref<HallScene> HallScene::create() {
    return engine::makeNode<HallScene>();
}

bool HallScene::init() {
    if (!initPopup(kLayout)) return false;
    for (const auto& column : kColumns) {
        if (auto panel = makePanel("grid_frame.png", column.size, {})) {
            panel->setAnchorPoint({0, 0});
            panel->setPosition(column.corner);
            addChild(std::move(panel));
        }
    }
    if (auto frame = makePanel("bagitem_bg.png", kPictureFrame.size, {})) {
        frame->setAnchorPoint({0, 0});
        frame->setPosition(kPictureFrame.corner);
        addChild(std::move(frame));
    }

    // Both answers go through onHall; the flag tells it which of the two it has.
    on("getHallInfo", [this](JsonReader& answer) { onHall(answer, false); });
    on("finishWork", [this](JsonReader& answer) { onHall(answer, true); });
    on("upgradeHall", [this](JsonReader& answer) { onUpgrade(answer); });
    on("doWork", [this](JsonReader& answer) { onWork(answer); });
    on("freePrisoner", [this](JsonReader& answer) { onFree(answer); });

    auto card = engine::Node::create();
    // The pointer is taken before the move, since the scene owns the node afterwards. It stays
    // usable because setHall removes only the card's children, not the card.
    card_ = card.get();
    addChild(std::move(card));
    return true;
}

void HallScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("HallService.getHallInfo"));
}

void HallScene::responseArrived(const engine::HttpResponse& response) {
    answering_ = response.request.body;
}

std::string HallScene::answeredPrisoner() const {
    const auto values = Request::valuesOf(answering_);
    // The prisoner is the second value of the request, so a body with fewer than two gives an
    // empty string.
    return values.size() > 1 ? values[1] : std::string();
}

// The id is taken by value, so onHall can pass hallId_ itself to redraw the same level.
void HallScene::setHall(std::string hallId) {
    hallId_ = std::move(hallId);
    card_->removeAllChildren();
    const Row cur = dataManager().getConfig(Table::Param, hallId_);
    drawHall(cur);
    describeLevel(*card_, kThisLevel, cur);
    drawPlaces(cur);
    if (cur.integer("param_10") > 0) drawUpgrade(cur);  // else the top level: nothing to upgrade to
}

void HallScene::drawHall(const Row& cur) {
    const DataManager& data = dataManager();
    if (!hallId_.empty()) {
        if (auto picture = engine::Sprite::createWithFile(data.findResPath("scene/" + hallId_ + ".png"))) {
            picture->setAnchorPoint({0, 0});
            picture->setPosition(kPicture);
            card_->addChild(std::move(picture));
        }
    }
    addLine(*card_, data.text(kTitle) + cur.text("param_1") + data.text(kLevelSuffix), kTitleAt, kTitleSize);
    // Without a player the captions for silver and soul stand alone, and the hint further down is
    // still shown.
    const VUser* player = data.user.get();
    addLine(*card_, data.text(kSilver) + (player ? player->getSilver() : std::string()), kSilverAt);
    addLine(*card_, data.text(kSoul) + (player ? player->getPower() : std::string()), kSoulAt);
    addLine(*card_, data.text(kWood) + wood_, kWoodAt);
    addLine(*card_, data.text(kStone) + stone_, kStoneAt);
    addLine(*card_, data.text(kIron) + iron_, kIronAt);
    // Level 35 still gets the hint and level 36 does not. This return ends the method, so anything
    // meant for every player has to be drawn above it.
    if (player != nullptr && player->getLevel() > kHintUpToLevel) return;
    if (auto hint = engine::Label::create(data.text(kSmallHallHint), kFont, kHintSize, {kHintWidth, 0})) {
        hint->setAnchorPoint({0, 0});
        hint->setPosition(kHintAt);
        hint->setColor(kHintColour);
        card_->addChild(std::move(hint));
    }
}

void HallScene::drawPlaces(const Row& cur) {
    addLine(*card_, dataManager().text(kPrisonersHeading), kPrisonersHeadingAt, kHeadingSize, kHeadingColour);
    const int places = cur.integer("param_2");
    for (int i = 0; i < places; ++i) {
        if (auto slot = makePicture("npc_itembg.png", slotPosition(static_cast<std::size_t>(i)))) {
            // The scale fits the width to 80 and keeps the proportions: a picture 160 wide is
            // drawn at 0.5.
            slot->setScale(kSlotWidth / slot->getContentSize().width);
            card_->addChild(std::move(slot));
        }
    }
}

// setHall calls this only when param_10 is above 0, because the next level's row is looked up by
// that value.
void HallScene::drawUpgrade(const Row& cur) {
    const DataManager& data = dataManager();
    addLine(*card_, data.text(kCostHeading), kCostHeadingAt, kHeadingSize, kHeadingColour);
    for (const auto& cost : kCosts) {
        if (auto icon = makePicture(cost.icon, cost.iconAt)) card_->addChild(std::move(icon));
        addLine(*card_, cur.text(cost.column), cost.amountAt, kCostSize);
    }
    // The costs are the current level's; the next level gives only what it offers.
    describeLevel(*card_, kNextLevel, data.getConfig(Table::Param, cur.text("param_10")));
    // The button is a child of the card, so the next setHall removes it and draws a new one only
    // if there is a further level.
    if (auto upgrade = makeButton("btn_dadianup_normal.png", "btn_dadianup_over.png", kUpgradeAt,
                                  [this](engine::Node*) { menuAddCallback(); }))
        card_->addChild(engine::Menu::create(std::move(upgrade)));
}

void HallScene::onHall(JsonReader& answer, bool finished) {
    const JsonReader hall = answer.requiredObject("hall");
    const auto wood = hall.optionalText("mu");
    const auto stone = hall.optionalText("si");
    const auto iron = hall.optionalText("ti");
    const auto level = hall.optionalText("hall");
    // An absent list stays nullopt and leaves the present panel alone; an empty list still
    // replaces it, with a panel without prisoners.
    std::optional<std::vector<Furu>> prisoners;
    if (const auto outside = answer.optionalArray("outside")) prisoners = readPrisoners(*outside);
    const auto reward = finished ? answer.optionalObject("info") : std::nullopt;
    // Everything is read before this test, so a bad answer changes neither the stores nor the
    // card.
    if (!answer.ok()) return;

    // The stores come first because setHall prints them; a field the answer lacks keeps its old
    // text.
    if (wood) wood_ = *wood;
    if (stone) stone_ = *stone;
    if (iron) iron_ = *iron;
    // This is called even without a level, so that new stores appear on the card.
    setHall(level ? *level : hallId_);
    if (prisoners) showPrisoners(std::move(*prisoners));
    if (finished) {
        // By now panel_ is the new panel if the answer listed prisoners, so the finished job is
        // reported to the panel on show.
        if (panel_ != nullptr) panel_->finishWork(answeredPrisoner());
        if (reward) dialogs().showDrop(*reward);
    } else {
        guide().redrawAt(GuideScene::Hall);
    }
}

void HallScene::showPrisoners(std::vector<Furu> prisoners) {
    // The new panel is made before the old one goes, so a failure leaves the old one in place.
    auto panel = HallNpcLayer::create();
    if (!panel) return;
    if (panel_ != nullptr) panel_->removeFromParent();
    panel_ = panel.get();
    panel->initData(std::move(prisoners));
    addChild(std::move(panel), kPanelZ);
    schedule([this](float) { checkTimer(); }, 1.0f, kTick);
}

void HallScene::onUpgrade(JsonReader& answer) {
    const JsonReader info = answer.requiredObject("info");
    const auto wood = info.optionalInt("mu");
    const auto stone = info.optionalInt("si");
    const auto iron = info.optionalInt("tie");
    const auto level = answer.optionalText("hall");
    if (!answer.ok()) return;

    // These amounts are combined with the stored texts, whereas onHall overwrites them. They must
    // be in place before setHall draws the card.
    if (wood) wood_ = addToStore(wood_, *wood);
    if (stone) stone_ = addToStore(stone_, *stone);
    if (iron) iron_ = addToStore(iron_, *iron);
    if (level) setHall(*level);
}

void HallScene::onWork(JsonReader& answer) {
    std::string work = answer.requiredText("work");
    if (!answer.ok() || panel_ == nullptr) return;
    panel_->work(answeredPrisoner(), std::move(work));
}

void HallScene::onFree(JsonReader& answer) {
    const int result = answer.requiredInt("result");
    // Only a result of 1 frees the prisoner; any other number leaves the panel as it is.
    if (!answer.ok() || result != 1 || panel_ == nullptr) return;
    panel_->free(answeredPrisoner());
}

void HallScene::checkTimer() {
    if (panel_ != nullptr) panel_->updateTimer();
}

void HallScene::menuAddCallback() {
    send(Request::forPlayer("HallService.upgradeHall"));
}

}  // namespace rpg
