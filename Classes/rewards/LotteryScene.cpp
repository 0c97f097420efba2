/*
 * Builds the lottery wheel screen once in init, then lets the server's answers fill it. A single
 * spin goes from menuLotteryCallback through coldCallback to the request, while ten or a hundred
 * draws pass through a dialog; onDraw takes the answers to all three. It turns the pointer, queues
 * the prizes in drops_ and asks for the lists again, and onLists then refreshes both tabs and the
 * spin count. When a spin ends, animateCallback starts a loop of animateDrop and finishCallback
 * that empties drops_ from the back. The callbacks use raw node pointers stored by init, so those
 * nodes must stay in the scene's tree.
 */
#include "rewards/LotteryScene.h"

#include <array>
#include <optional>

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "rewards/LotteryRules.h"
#include "ui/AnimatePacker.h"
#include "ui/DialogViewLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

/// The claim buttons' disabled look is the gift pop-up's.
constexpr PopupLayout kLayout{.sheets = {"ui/pan.plist", "ui/giftpopup.plist"}};
constexpr const char* kLampAnimations = "ui/pan_light.xml";
constexpr const char* kLampBlink = "shine";

constexpr engine::Size kWheelFrameSize{565, 452};
constexpr engine::Point kWheelFrameCentre{305, 303};
constexpr engine::Size kListFrameSize{422, 452};
constexpr engine::Point kListFrameCentre{797, 303};
constexpr engine::Point kWheelAt{46, 106};
constexpr float kWheelScale = 1.2f;
constexpr engine::Point kPointerAt{228, 288};

// A picture and the place where it stands, used for both the sector prizes and the lamps.
struct Icon {
    const char* path;
    engine::Point at;
};
/// The prize of each sector, clockwise from the one just left of the top, on a layer at `kSectorsAt`.
constexpr engine::Point kSectorsAt{203, 116};
constexpr float kSectorIconScale = 0.6f;
// Places are relative to kSectorsAt and mark an icon's lower left corner: the first one, {-31,
// 256}, lands at {172, 372} on the scene.
constexpr Icon kSectorIcons[] = {
    {"matter/a3.png", {-31, 256}}, {"matter/a1.png", {27, 256}}, {"matter/a1.png", {90, 218}},
    {"matter/a1.png", {112, 156}}, {"matter/a0.png", {88, 90}},  {"matter/a0.png", {32, 44}},
    {"matter/a5.png", {-37, 44}},  {"matter/a1.png", {-93, 87}}, {"matter/a3.png", {-115, 152}},
    {"matter/a3.png", {-93, 218}},
};
// Read twice in init, for the steady lamps and for the blinking ones, so that the two sets cover
// the same spots.
constexpr Icon kLamps[] = {
    {"pan_light_green.png", {212, 444}},  {"pan_light_green.png", {212, 95}},  {"pan_light_red.png", {104, 411}},
    {"pan_light_red.png", {104, 131}},    {"pan_light_red.png", {318, 411}},   {"pan_light_red.png", {318, 131}},
    {"pan_light_yellow.png", {47, 327}},  {"pan_light_yellow.png", {47, 217}}, {"pan_light_yellow.png", {374, 327}},
    {"pan_light_yellow.png", {374, 217}},
};
constexpr const char* kBlinkLamp = "pan_light_green.png";

constexpr float kCaptionSize = 26;
constexpr engine::Point kTenCaptionAt{428, 356};
constexpr engine::Point kHundredCaptionAt{428, 206};
constexpr engine::Point kStartAt{168, 229};
constexpr engine::Point kTenAt{425, 291};
constexpr engine::Point kHundredAt{425, 141};
constexpr engine::Point kTodayTabAt{589, 467};
constexpr engine::Point kYesterdayTabAt{798, 467};
constexpr engine::Point kCountAt{83, 483};
constexpr float kCountSize = 28;
constexpr engine::Point kRulesAt{597, 5};
constexpr engine::Size kRulesBox{405, 160};
constexpr float kRulesSize = 24;

// The lists: five rows, the rank caption above each.
constexpr int kRows = 5;
constexpr float kRankX = 597;
constexpr float kRankTop = 426;
constexpr float kNameX = 630;
constexpr float kCountX = 755;
constexpr float kClaimX = 870;
constexpr float kRowTop = 395;
constexpr float kRowStep = 55;
constexpr engine::Color3 kNameColour{0, 0, 255};
constexpr float kClaimedX = 880;
constexpr float kClaimedStep = 60;
constexpr engine::Color3 kClaimedColour{0, 0, 200};

// The prizes fly from the wheel to the middle.
constexpr engine::Point kPrizeFrom{0, 145};
constexpr engine::Point kPrizeTo{300, 330};
constexpr float kPrizeScale = 0.6f;
constexpr float kPrizeFlight = 0.2f;
constexpr float kSpinEndPause = 0.2f;
constexpr float kInfoBarDelay = 2;

// The line of yesterday's gift.
constexpr engine::Point kGiftAt{416, 280};
constexpr float kGiftSize = 30;
constexpr engine::Color3 kGiftColour{0, 211, 255};

// Text ids.
constexpr int kFreeSpins = 40368;
constexpr int kTenCaption = 40369;
constexpr int kHundredCaption = 40370;
constexpr int kDrew = 40371;
constexpr int kPayQuestion = 40382;
constexpr int kGiftWords = 40384;
constexpr int kRules = 40390;
constexpr int kClaimed = 40171;
constexpr int kRankBefore = 40261;
// The ordinals have consecutive text ids, one for each list row: 40061 for the first row up to
// 40065 for the fifth.
constexpr int kFirstOrdinal = 40061;
constexpr int kRankAfter = 42080;
constexpr int kTimes = 42050;
constexpr int kLevelWord = 40026;
// The keys under which the gift answer names its stones. Their order is the order in the shown
// line, and their number sizes the array in onGift.
constexpr const char* kGiftStones[] = {"matter1", "matter2", "matter3"};

// The prices are text for the confirmation question; the request that confirm builds is given the
// method name and no price.
constexpr const char* kTenPrice = "90";
constexpr const char* kHundredPrice = "800";

// Rows count from 0 at the top and go downwards: row 2 stands at y 395 - 2 * 55 = 285.
engine::Point rowAt(float x, int row) {
    return {x, kRowTop - kRowStep * static_cast<float>(row)};
}

// Expects a row from 0 to 4, since the row is added to the first ordinal's id: row 2 reads text
// 40063. readRows keeps that bound by returning at most kRows rows.
std::string rankCaption(int row) {
    const DataManager& data = dataManager();
    return data.text(kRankBefore) + data.text(kFirstOrdinal + row) + data.text(kRankAfter);
}

std::string drewLine(const std::string& count) {
    const DataManager& data = dataManager();
    return data.text(kDrew) + count + data.text(kTimes);
}

/// A row of a list, as the answer gives it.
struct ListRow {
    // A missing name or count just leaves its label out of the row.
    std::optional<std::string> name;
    std::optional<std::string> count;
    // This and seat are filled for yesterday's rows that have a name and stay empty otherwise.
    // onLists reads them for the player's own row alone, which has a name by definition.
    std::string cdrop;
    std::string seat;
};

/// The rows of a list, of which the page has room for five; nothing when the list is malformed, with the reader
/// failed. Yesterday's rows that name a player must say whether the gift is still there, and for which line.
std::optional<std::vector<ListRow>> readRows(const JsonReader& list, bool yesterday) {
    std::vector<ListRow> rows;
    // The loop checks the entries past the fifth as well, so a malformed sixth entry still rejects
    // the whole list although it would not be shown.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonReader one = list[i];
        if (!one.isObject()) {
            one.fail("not an object");
            return std::nullopt;
        }
        ListRow row{one.optionalText("name"), one.optionalText("count"), {}, {}};
        if (yesterday && row.name) {
            row.cdrop = one.requiredText("cdrop");
            row.seat = one.requiredText("seat");
        }
        if (static_cast<int>(rows.size()) < kRows) rows.push_back(std::move(row));
    }
    // A missing required text does not stop the loop; it is noticed here, once all entries have
    // been read.
    if (!list.ok()) return std::nullopt;
    return rows;
}

}  // namespace

engine::Ref<LotteryScene> LotteryScene::create() {
    return engine::makeNode<LotteryScene>();
}

// Returns false when the popup, the pointer, one of the five buttons or the count label cannot be
// made, because later callbacks use such nodes without a null test. Other pictures and labels are
// decoration and are skipped when missing.
bool LotteryScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();

    if (auto frame = makePanel("grid_frame.png", kWheelFrameSize, kWheelFrameCentre)) addChild(std::move(frame));
    if (auto frame = makePanel("grid_frame.png", kListFrameSize, kListFrameCentre)) addChild(std::move(frame));
    if (auto wheel = makePicture("ui_pan_bg.png", kWheelAt)) {
        wheel->setScale(kWheelScale);
        addChild(std::move(wheel));
    }

    // The lamps share one parent so that a single setVisible call switches them all.
    auto lights = engine::Node::create();
    for (const Icon& lamp : kLamps)
        if (auto one = makePicture(lamp.path, lamp.at)) lights->addChild(std::move(one));
    // The raw pointer must be taken before the move hands the reference over to the scene.
    lights_ = lights.get();
    addChild(std::move(lights));

    auto sectors = engine::Node::create();
    sectors->setPosition(kSectorsAt);
    for (const Icon& icon : kSectorIcons) {
        if (auto one = engine::Sprite::createWithFile(data.findResPath(icon.path))) {
            one->setAnchorPoint({0, 0});
            one->setPosition(icon.at);
            one->setScale(kSectorIconScale);
            sectors->addChild(std::move(one));
        }
    }
    addChild(std::move(sectors));

    auto pointer = makePicture("ui_pan_point.png", kPointerAt);
    if (!pointer) return false;
    // The pointer is placed by the middle of its top edge, not by a corner.
    pointer->setAnchorPoint({0.5f, 1});
    pointer_ = pointer.get();
    addChild(std::move(pointer));

    auto drops = engine::Node::create();
    dropLayer_ = drops.get();
    addChild(std::move(drops));

    addLabel(*this, data.text(kTenCaption), kCaptionSize, kTenCaptionAt, engine::kBlack);
    addLabel(*this, data.text(kHundredCaption), kCaptionSize, kHundredCaptionAt, engine::kBlack);

    auto start = makeButton("btn_kscj_normal.png", "btn_kscj_over.png", kStartAt,
                            [this](engine::Node*) { menuLotteryCallback(); });
    auto ten =
        makeButton("btn_pan10_normal.png", "btn_pan10_over.png", kTenAt, [this](engine::Node*) { menuTenCallback(); });
    auto hundred = makeButton("btn_pan100_normal.png", "btn_pan100_over.png", kHundredAt,
                              [this](engine::Node*) { menuHunCallback(); });
    auto today = makeButton(
        "btn_pantoday_normal.png", "btn_pantoday_over.png", kTodayTabAt,
        [this](engine::Node* s) { menuSelectCallback(s->getTag()); }, "btn_pantoday_over.png");
    auto yesterday = makeButton(
        "btn_panyesterday_normal.png", "btn_panyesterday_over.png", kYesterdayTabAt,
        [this](engine::Node* s) { menuSelectCallback(s->getTag()); }, "btn_panyesterday_over.png");
    // Checked before the raw pointers are kept: menuSelectCallback, called further down in this
    // method, uses both tabs without testing them.
    if (!start || !ten || !hundred || !today || !yesterday) return false;
    start_ = start.get();
    // The tag is what the tab's callback passes to menuSelectCallback, so it must be the matching
    // Tab value.
    today->setTag(kToday);
    yesterday->setTag(kYesterday);
    todayTab_ = today.get();
    yesterdayTab_ = yesterday.get();

    auto todayPage = engine::Node::create();
    auto yesterdayPage = engine::Node::create();
    todayPage->setVisible(false);
    yesterdayPage->setVisible(false);
    todayPage_ = todayPage.get();
    yesterdayPage_ = yesterdayPage.get();
    addChild(std::move(todayPage));
    addChild(std::move(yesterdayPage));

    // A second set of lamps over the same places, hidden until a spin starts. The animations have
    // to be loaded before getAnimate is asked for one; without it a lamp is still added, as a
    // still picture.
    auto blink = engine::Node::create();
    blink->setVisible(false);
    animatePacker().loadAnimations(data.findResPath(kLampAnimations));
    for (const Icon& lamp : kLamps) {
        auto one = makePicture(kBlinkLamp, lamp.at);
        if (!one) continue;
        if (auto shine = animatePacker().getAnimate(kLampBlink)) one->runAction(engine::RepeatForever::create(shine));
        blink->addChild(std::move(one));
    }
    blinkLights_ = blink.get();
    addChild(std::move(blink));

    menu()->addChild(std::move(start));
    menu()->addChild(std::move(ten));
    menu()->addChild(std::move(hundred));
    menu()->addChild(std::move(today));
    menu()->addChild(std::move(yesterday));

    auto count = makeLabel("", kCountSize, kCountAt, engine::kBlack);
    if (!count) return false;
    countLabel_ = count.get();
    addChild(std::move(count));

    // The "claimed" marks are made once, one for each line, with tags 1 to 5. They are children of
    // the page itself, so they outlive the rebuilding of the list and getChildByTag finds them
    // there.
    for (int i = 0; i < kRows; ++i) {
        auto claimed = makeLabel(data.text(kClaimed), kCaptionSize,
                                 {kClaimedX, kRowTop - kClaimedStep * static_cast<float>(i)}, kClaimedColour);
        if (!claimed) continue;
        claimed->setTag(i + 1);
        claimed->setVisible(false);
        yesterdayPage_->addChild(std::move(claimed));
    }
    if (auto rules = engine::Label::create(data.text(kRules), kFont, kRulesSize, kRulesBox, engine::TextAlign::Left)) {
        rules->setColor(engine::kBlack);
        rules->setPosition(kRulesAt);
        addChild(std::move(rules));
    }
    // Yesterday's rows get a node of their own, which onLists can empty without losing the marks
    // above.
    auto list = engine::Node::create();
    yesterdayList_ = list.get();
    yesterdayPage_->addChild(std::move(list));
    // Both pages start hidden, so this call is what shows the first one. It needs the tabs and
    // pages stored above.
    menuSelectCallback(kToday);

    // Handlers are registered under the method name without its service prefix. The three kinds of
    // draw share one handler, as their answers are read alike.
    on("getZpInfo", [this](JsonReader& answer) { onLists(answer); });
    for (const char* draw : {"oneGuess", "tenGuess", "hundredGuess"})
        on(draw, [this](JsonReader& answer) { onDraw(answer); });
    on("getYesterdayGift", [this](JsonReader& answer) { onGift(answer); });
    return true;
}

// The lists and the count label stay empty until the answer to this request reaches onLists.
void LotteryScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("ChoujiangService.getZpInfo"));
}

// The chosen tab is disabled, which gives it its pressed picture and keeps it from being tapped
// again. A tag other than kToday selects yesterday.
void LotteryScene::menuSelectCallback(int tag) {
    todayTab_->setEnabled(tag != kToday);
    yesterdayTab_->setEnabled(tag == kToday);
    todayPage_->setVisible(tag == kToday);
    yesterdayPage_->setVisible(tag != kToday);
}

void LotteryScene::menuLotteryCallback() {
    // Disabled for the half second of kSpinDelay, so that a second tap cannot queue a second
    // request; coldCallback enables it again. The lamps blink until animateCallback switches them
    // back.
    start_->setEnabled(false);
    start_->runAction(engine::Sequence::create(engine::Delay::create(kSpinDelay),
                                               engine::CallFunc::create([this] { coldCallback(); })));
    lights_->setVisible(false);
    blinkLights_->setVisible(true);
}

void LotteryScene::coldCallback() {
    start_->setEnabled(true);
    // The label counts down at once, from 3 to 2 for instance, without waiting for the server; the
    // number in the next list answer replaces it. At 0 the count stays and the request still goes
    // out.
    if (count_ > 0) {
        --count_;
        showCount();
    }
    send(Request::forPlayer("ChoujiangService.oneGuess"));
}

void LotteryScene::menuTenCallback() {
    confirm(kPayQuestion, kTenPrice, "ChoujiangService.tenGuess");
}

void LotteryScene::menuHunCallback() {
    confirm(kPayQuestion, kHundredPrice, "ChoujiangService.hundredGuess");
}

// Sends nothing itself: the dialog is handed the body of the finished request along with the
// question, which ends with the price.
void LotteryScene::confirm(int priceText, const char* price, const char* method) {
    auto dialog = DialogViewLayer::create();
    if (!dialog) return;
    dialog->setDialog(dataManager().text(priceText) + price);
    dialog->setServer(Request::forPlayer(method).body());
    dialog->show();
}

void LotteryScene::showCount() {
    const DataManager& data = dataManager();
    countLabel_->setString(data.text(kFreeSpins) + std::to_string(count_) + data.text(kTimes));
}

// Works in two passes: the whole answer is read and checked first, and only then are the screen
// and the player's data changed. An answer that fails the check leaves both as they were.
void LotteryScene::onDraw(JsonReader& answer) {
    const auto list = answer.optionalArray("drops");
    struct Prize {
        std::optional<int> seat;
        std::optional<std::string> drop;
        std::optional<JsonReader> info;
    };
    std::vector<Prize> prizes;
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const JsonReader one = (*list)[i];
            if (!one.isObject()) {
                one.fail("not an object");
                break;
            }
            Prize prize{one.optionalInt("seat"), one.optionalText("drop"), one.optionalObject("dropinfo")};
            // Checked here because addDrop below applies the drop to the player, and by then it is
            // too late to refuse the answer.
            if (prize.info && !VUser::checkDrop(*prize.info)) break;
            prizes.push_back(std::move(prize));
        }
    }
    const bool rewarded = answer.has("info");
    if (!answer.ok()) return;

    if (list) {
        // A new draw ends the parade of the last one.
        dropLayer_->removeAllChildren();
        drops_.clear();
        engine::Random& random = engine::Random::shared();
        // A draw of several prizes starts one turn for each valid seat, and they run side by side
        // until the first one ends. A seat outside 1 to 10 turns nothing, but its prize is queued
        // and credited all the same.
        for (const Prize& prize : prizes) {
            if (prize.seat && lottery::isSector(*prize.seat)) {
                const int turns = random.index(lottery::kMostTurns) + 1;
                const int spread = random.index(lottery::kStopSpread);
                // From rotation 0 to seat 3 with one turn and spread 0 this gives 360 + 72 + 2 =
                // 434 degrees, which is 74 on the wheel, inside the sector from 72 to 108. That
                // turn lasts 0.75 seconds, and one of three turns 1.75.
                const int degrees = lottery::spinDegrees(pointer_->getRotation(), *prize.seat, turns, spread);
                pointer_->runAction(engine::Sequence::create(
                    engine::RotateBy::create(lottery::spinSeconds(turns), static_cast<float>(degrees)),
                    engine::Delay::create(kSpinEndPause), engine::CallFunc::create([this] { animateCallback(); })));
            }
            // Queued in the answer's order and taken from the back, so the last prize of the
            // answer flies first. The player is credited right away, before the prize has been
            // seen.
            if (prize.drop) drops_.push_back(*prize.drop);
            if (prize.info && dataManager().user) dataManager().user->addDrop(*prize.info);
        }
    }
    if (rewarded) {
        scheduleOnce(
            [this](float) {
                // Tested when the timer fires, since the bar may have gone in the two seconds
                // between.
                if (infoBar() != nullptr) infoBar()->updateInfo();
            },
            kInfoBarDelay, "info bar");
    }
    // The draw changes the count and perhaps today's ranking, so both are fetched anew.
    send(Request::forPlayer("ChoujiangService.getZpInfo"));
}

void LotteryScene::animateCallback() {
    // The first spin to end ends every other one still turning.
    pointer_->stopAllActions();
    lights_->setVisible(true);
    blinkLights_->setVisible(false);
    // The parade keeps the pace that the whole draw gives it, to its last prize.
    prizePause_ = lottery::prizePause(drops_.size());
    animateDrop();
}

// One step of the parade, with a single prize on the layer at a time; an empty queue ends it. A
// prize takes 0.2 seconds of flight plus the pause, so ten take about 4 seconds and a hundred
// about 25.
void LotteryScene::animateDrop() {
    dropLayer_->removeAllChildren();
    if (drops_.empty()) return;
    auto prize = getDropItems(drops_.back(), true, false, dataManager().tables, dataManager().resRoot);
    if (!prize) return;
    prize->setScale(kPrizeScale);
    prize->setPosition(kPrizeFrom);
    // The callback gets a raw pointer: a counted reference inside the node's own action would make
    // the node keep itself alive.
    engine::Node* flying = prize.get();
    prize->runAction(engine::Sequence::create(engine::MoveTo::create(kPrizeFlight, kPrizeTo),
                                              engine::Delay::create(prizePause_),
                                              engine::CallFunc::create([this, flying] { finishCallback(flying); })));
    dropLayer_->addChild(std::move(prize));
}

void LotteryScene::finishCallback(engine::Node* prize) {
    prize->stopAllActions();
    prize->removeFromParent();
    // The prize leaves the queue only after its flight, so drops() still includes the one in the
    // air. The test guards pop_back, which is undefined on an empty vector.
    if (!drops_.empty()) drops_.pop_back();
    animateDrop();
}

// Both lists are read in full before anything is redrawn, so one malformed list leaves both tabs
// and the count untouched. A list or count that is absent leaves its part of the page as it
// stands.
void LotteryScene::onLists(JsonReader& answer) {
    const auto today = answer.optionalArray("today");
    const auto old = answer.optionalArray("old");
    const auto count = answer.optionalInt("count");
    const auto todayRows = today ? readRows(*today, false) : std::nullopt;
    const auto oldRows = old ? readRows(*old, true) : std::nullopt;
    if (!answer.ok()) return;

    if (todayRows) {
        todayPage_->removeAllChildren();
        for (int i = 0; i < static_cast<int>(todayRows->size()); ++i) {
            const ListRow& row = (*todayRows)[static_cast<std::size_t>(i)];
            addLabel(*todayPage_, rankCaption(i), kCaptionSize, {kRankX, kRankTop - kRowStep * static_cast<float>(i)},
                     engine::kBlack);
            if (row.name) addLabel(*todayPage_, *row.name, kCaptionSize, rowAt(kNameX, i), kNameColour);
            if (row.count) addLabel(*todayPage_, drewLine(*row.count), kCaptionSize, rowAt(kCountX, i), engine::kBlack);
        }
    }
    if (oldRows) {
        yesterdayList_->removeAllChildren();
        const std::string me = dataManager().user ? dataManager().user->getName() : std::string();
        // The marks survive the rebuild, so those shown for an earlier answer have to be hidden
        // here first.
        for (int tag = 1; tag <= kRows; ++tag)
            if (auto* claimed = yesterdayPage_->getChildByTag(tag)) claimed->setVisible(false);
        for (int i = 0; i < static_cast<int>(oldRows->size()); ++i) {
            const ListRow& row = (*oldRows)[static_cast<std::size_t>(i)];
            addLabel(*yesterdayList_, rankCaption(i), kCaptionSize,
                     {kRankX, kRankTop - kRowStep * static_cast<float>(i)}, engine::kBlack);
            auto claim = makeButton(
                "btn_gjlj_normal.png", "btn_gjlj_over.png", rowAt(kClaimX, i),
                [this](engine::Node* s) { menuLingjiangCallback(s); }, "btn_gjlj_dis.png");
            const bool mine = row.name && *row.name == me;
            if (claim) {
                // The first row gets tag 1, the same as the first "claimed" mark, which is how
                // menuLingjiangCallback finds the mark for a button.
                claim->setTag(i + 1);
                // Each row has a button, but it works only on the player's own row while cdrop is
                // above 0. With cdrop "0" the button stays disabled and the mark tagged with the
                // row's seat appears instead.
                claim->setEnabled(mine && engine::toInt(row.cdrop) > 0);
                yesterdayList_->addChild(engine::Menu::create(std::move(claim)));
            }
            if (row.name) addLabel(*yesterdayList_, *row.name, kCaptionSize, rowAt(kNameX, i), kNameColour);
            if (mine && engine::toInt(row.cdrop) == 0) {
                // A seat that names none of the five lines shows nothing.
                if (auto* claimed = yesterdayPage_->getChildByTag(engine::toInt(row.seat))) claimed->setVisible(true);
            }
            if (row.count)
                addLabel(*yesterdayList_, drewLine(*row.count), kCaptionSize, rowAt(kCountX, i), engine::kBlack);
        }
    }
    if (count) {
        count_ = *count;
        showCount();
    }
}

// Swaps the button for its mark before the server has answered; requestFailed undoes this by
// asking for the list again.
void LotteryScene::menuLingjiangCallback(engine::Node* sender) {
    sender->setVisible(false);
    if (auto* claimed = yesterdayPage_->getChildByTag(sender->getTag())) claimed->setVisible(true);
    send(Request::forPlayer("ChoujiangService.getYesterdayGift"));
}

void LotteryScene::onGift(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    std::array<std::optional<std::string>, std::size(kGiftStones)> stones;
    if (info) {
        for (std::size_t k = 0; k < stones.size(); ++k) stones[k] = info->optionalText(kGiftStones[k]);
    }
    // Nothing is shown when the answer has no info, even if it is otherwise well formed.
    if (!answer.ok() || !info) return;

    const DataManager& data = dataManager();
    std::string line = data.text(kGiftWords);
    for (const auto& stone : stones) {
        if (!stone) continue;
        // The level is the last digit of the stone's id plus one: an id ending in 3 gives level 4,
        // one ending in 9 level 10. The second remainder keeps a negative id within 1 to 10 too.
        const int level = ((engine::toInt(*stone) % 10) + 10) % 10 + 1;
        line += " " + getChineseNumber(level, data.tables) + data.text(kLevelWord) + " " +
                data.getConfig(Table::Stone, *stone).text("name");
    }
    auto layer = engine::Node::create();
    addLabel(*layer, line, kGiftSize, kGiftAt, kGiftColour);
    engine::Node* shown = layer.get();
    // The line fades in, rises 80 points, waits and fades out, 1.5 seconds in all, and then the
    // layer removes itself. The lambda holds a raw pointer for the same reason as in animateDrop.
    layer->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::MoveTo::create(0.3f, {0, 80}),
                                              engine::Delay::create(0.5f), engine::FadeOut::create(0.5f),
                                              engine::CallFunc::create([shown] { shown->removeFromParent(); })));
    addChild(std::move(layer));
}

void LotteryScene::requestFailed(const FailedRequest& failure) {
    // A claim that came to nothing: the list, asked again, gives the button back if the gift is still there.
    if (failure.method() == "ChoujiangService.getYesterdayGift") send(Request::forPlayer("ChoujiangService.getZpInfo"));
}

}  // namespace rpg
