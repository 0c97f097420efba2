/*
 * Runs the shop screen from two server requests. init builds the rows and registers the answer
 * handlers, onEnter asks for the counts, and onShopInfo stores them and writes the prices and
 * amounts. A tap on a buy button goes through menuDoCallback, which sends the row's kind, and
 * onBuy stores the count that comes back and redraws that row. Buttons and labels belong to the
 * node tree; the arrays hold plain pointers to them, indexed by kind minus one.
 */
#include "rewards/ShopPopupScene.h"

#include <string>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "rewards/ShopRules.h"
#include "ui/DialogManager.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/normal_popup.plist"},
    .backdrop = "ui/shop_bg.jpg",
    .tips = "42020|42021|42022",
};

// The part after the dot is the name under which init registers the handler of the answer, so the
// two must change together.
constexpr const char* kInfoRequest = "ShopService.getShopInfo";
constexpr const char* kBuyRequest = "ShopService.buy";

/// A row: its buy button, its title (a word and the resource's name), and its price and amount lines, which are
/// centred above their points.
struct ShopRow {
    engine::Point button;
    int titleText;
    engine::Point title;
    engine::Point price;
    engine::Point amount;
};
/// By kind 1 to 3.
constexpr ShopRow kShopRows[] = {
    {{150, 180}, 40020, {150, 447}, {205, 125}, {205, 85}},
    {{440, 180}, 40047, {440, 447}, {505, 125}, {505, 85}},
    {{730, 180}, 40050, {730, 447}, {805, 125}, {805, 85}},
};
constexpr float kTitleSize = 40;
constexpr float kLineSize = 30;

// Text ids.
constexpr int kBuyWord = 40051;
constexpr int kGoldWord = 40090;
constexpr int kSilverWord = 40002;
constexpr int kSoulWord = 40046;
constexpr int kStaminaWord = 40108;

/// A button rests this long after a purchase, so that a quick second tap sends nothing.
constexpr float kBuyRestSeconds = 0.5f;

// Tutorial steps: the two purchases it asks for, then the exit.
constexpr int kFirstBuyStep = 700009;
constexpr int kSecondBuyStep = 700010;
constexpr int kExitStep = 700011;

// Does no range check: kind 0 would wrap round to a huge index. A kind that comes from a tag, an
// answer or a caller has to pass isKind first.
std::size_t slotOf(int kind) {
    return static_cast<std::size_t>(kind - 1);
}

bool isKind(int kind) {
    return kind >= 1 && kind <= ShopPopupScene::kRows;
}

std::string staminaLine() {
    return joinWithBlank(dataManager().text(kStaminaWord), std::to_string(shop::kStaminaAmount));
}

}  // namespace

engine::Ref<ShopPopupScene> ShopPopupScene::create() {
    return engine::makeNode<ShopPopupScene>();
}

// Fails when the frame or a buy button cannot be made, but a missing label is tolerated: its slot
// stays null, and the update methods test for that.
bool ShopPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });
    const DataManager& data = dataManager();

    for (int kind = 1; kind <= kRows; ++kind) {
        const ShopRow& row = kShopRows[slotOf(kind)];
        auto buy = makeButton(
            "btn_sell_normal.png", "btn_sell_over.png", row.button, [this](engine::Node* s) { menuDoCallback(s); },
            "btn_sell_select.png");
        if (!buy) return false;
        buy->setTag(kind);
        // The pointer has to be read before the move below hands the reference to the menu.
        buttons_[slotOf(kind)] = buy.get();
        menu()->addChild(std::move(buy));

        if (auto title = makeLabel(data.text(kBuyWord) + data.text(row.titleText), kTitleSize, row.title))
            addChild(std::move(title));
        // Pairs a position with the array that keeps the label, so one body makes both lines. The
        // text stays empty until the counts arrive.
        for (auto [at, slot] : {std::pair{row.price, &prices_}, std::pair{row.amount, &amounts_}}) {
            auto line = makeLabel({}, kLineSize, at, engine::kBlack);
            if (!line) continue;
            // Anchored at the middle of its bottom edge, so a price that gains digits grows evenly
            // to both sides.
            line->setAnchorPoint({0.5f, 0});
            (*slot)[slotOf(kind)] = line.get();
            addChild(std::move(line));
        }
    }
    // The amount of stamina never depends on the count, so it is written once here and updateTili
    // sets the price alone.
    if (auto* stamina = amounts_[slotOf(static_cast<int>(shop::Kind::Stamina))]) stamina->setString(staminaLine());

    // Registered before onEnter sends the first request, so the answer finds its handler.
    on("getShopInfo", [this](JsonReader& answer) { onShopInfo(answer); });
    on("buy", [this](JsonReader& answer) { onBuy(answer); });
    return true;
}

void ShopPopupScene::onEnter() {
    PopupScreen::onEnter();
    askInfo();
}

void ShopPopupScene::askInfo() {
    const Request request = Request::forPlayer(kInfoRequest);
    engine::logLine(request.body());
    send(request);
}

// The field silver decides whether the counts are there: with it, power (martial soul) and social
// (stamina) become required. Without it the tutorial is still redrawn, but loaded_ stays false.
void ShopPopupScene::onShopInfo(JsonReader& answer) {
    const auto silver = answer.optionalText("silver");
    std::string power;
    std::string social;
    if (silver) {
        power = answer.requiredText("power");
        social = answer.requiredText("social");
    }
    // Everything is read before anything is stored, so a faulty answer leaves the counts and
    // labels as they were.
    if (!answer.ok()) return;

    guide().redrawAt(GuideScene::Shop);
    if (!silver) return;
    loaded_ = true;
    silverCount_ = engine::toInt(*silver);
    wunhunCount_ = engine::toInt(power);
    tiliCount_ = engine::toInt(social);
    updateSilver();
    updateWunhun();
    updateTili();
}

// The two halves of the answer are independent: info shows what was gained, kind and count update
// a row. An answer may carry either one without the other.
void ShopPopupScene::onBuy(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    const auto kind = answer.optionalText("kind");
    const int count = kind ? answer.requiredInt("count") : 0;
    if (!answer.ok()) return;

    if (info) {
        if (infoBar() != nullptr) infoBar()->updateInfo();
        dialogs().showDrop(*info);
    }
    if (!kind) return;
    const int row = engine::toInt(*kind);
    // Guards the enum cast and the array index: a kind of 0 or 4 ends here, after the drop has
    // been shown.
    if (!isKind(row)) return;
    switch (static_cast<shop::Kind>(row)) {
        // The server's count replaces the old one and is not added to it, so a repeated answer
        // does no harm to the total.
        case shop::Kind::Silver: silverCount_ = count; break;
        case shop::Kind::Soul: wunhunCount_ = count; break;
        case shop::Kind::Stamina: tiliCount_ = count; break;
    }
    updateRow(row);
}

void ShopPopupScene::updateRow(int kind) {
    switch (static_cast<shop::Kind>(kind)) {
        case shop::Kind::Silver: updateSilver(); break;
        case shop::Kind::Soul: updateWunhun(); break;
        case shop::Kind::Stamina: updateTili(); break;
    }
}

// With level 30 and 6 bought, the row shows a price of 5 and an amount of (30 + 6) * 50 + 4000 =
// 5800. Without a user the level counts as 0.
void ShopPopupScene::updateSilver() {
    const DataManager& data = dataManager();
    const int level = data.user ? data.user->getLevel() : 0;
    const auto slot = slotOf(static_cast<int>(shop::Kind::Silver));
    if (prices_[slot] != nullptr)
        prices_[slot]->setString(data.text(kGoldWord) + std::to_string(shop::risingPrice(silverCount_)));
    if (amounts_[slot] != nullptr)
        amounts_[slot]->setString(data.text(kSilverWord) + std::to_string(shop::silverAmount(level, silverCount_)));
}

// Same price curve as silver on its own count, with a lower base amount: level 30 and 6 bought
// give 4800.
void ShopPopupScene::updateWunhun() {
    const DataManager& data = dataManager();
    const int level = data.user ? data.user->getLevel() : 0;
    const auto slot = slotOf(static_cast<int>(shop::Kind::Soul));
    if (prices_[slot] != nullptr)
        prices_[slot]->setString(data.text(kGoldWord) + std::to_string(shop::risingPrice(wunhunCount_)));
    if (amounts_[slot] != nullptr)
        amounts_[slot]->setString(data.text(kSoulWord) + std::to_string(shop::soulAmount(level, wunhunCount_)));
}

// With 2 bought, the next costs 2 * 5 + 5 = 15.
void ShopPopupScene::updateTili() {
    const auto slot = slotOf(static_cast<int>(shop::Kind::Stamina));
    if (prices_[slot] != nullptr)
        prices_[slot]->setString(dataManager().text(kGoldWord) + std::to_string(shop::staminaPrice(tiliCount_)));
}

void ShopPopupScene::menuDoCallback(engine::Node* sender) {
    auto* button = dynamic_cast<engine::MenuItem*>(sender);
    // The cast yields null for a null sender or another node type, and the tag check keeps a stray
    // button from sending an unknown kind.
    if (button == nullptr || !isKind(button->getTag())) return;
    // The purchases that the tutorial asks for move it on; no step holds this button back.
    const int step = tutorial().currentStep();
    // Moves on with the tap, before the request goes out, so the tutorial does not wait for the
    // answer.
    if (step == kFirstBuyStep || step == kSecondBuyStep) tutorial().playGuide();

    button->setEnabled(false);
    const Request request = Request::forPlayer(kBuyRequest, button->getTag());
    engine::logLine(request.body());
    send(request);
    // The delay runs on the button itself and hands it to the callback as the target, so the
    // lambda captures neither the screen nor the button.
    button->runAction(engine::Sequence::create(engine::Delay::create(kBuyRestSeconds),
                                               engine::CallFunc::create([](engine::Node* target) {
                                                   if (auto* rested = dynamic_cast<engine::MenuItem*>(target))
                                                       rested->setEnabled(true);
                                               })));
}

// Three cases in order: the exit step advances the tutorial and closes, another step drawn on the
// shop keeps it open, and otherwise it simply closes.
void ShopPopupScene::menuExitCallback() {
    if (tutorial().currentStep() == kExitStep) {
        tutorial().playGuide();
        close();
        return;
    }
    // Only a step drawn on this screen holds its exit: a shop opened during another screen's step still closes.
    if (dataManager().guiding && guide().checkIn() == static_cast<int>(GuideScene::Shop)) {
        // A held tap doubles as a retry while the counts are missing; the answer also redraws the
        // tutorial.
        if (!loaded_) askInfo();
        return;
    }
    close();
}

engine::MenuItem* ShopPopupScene::buyButton(int kind) const {
    return isKind(kind) ? buttons_[slotOf(kind)] : nullptr;
}

// Null for a kind outside 1 to 3, and also when the label could not be made.
engine::Label* ShopPopupScene::priceLabel(int kind) const {
    return isKind(kind) ? prices_[slotOf(kind)] : nullptr;
}

engine::Label* ShopPopupScene::amountLabel(int kind) const {
    return isKind(kind) ? amounts_[slotOf(kind)] : nullptr;
}

}  // namespace rpg
