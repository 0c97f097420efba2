/*
 * Runs the contest screen through the choice of a side, the fight between the two sides and the
 * result panel. Every entry asks for the whole state, and onState picks what to show by the
 * members the answer carries. The buttons only send requests; the handlers registered in init take
 * the answers. A timer of one second counts down the two waiting times that onState stores and
 * then frees the matching button. While installed as the RobTalk receiver, the screen also draws
 * the talk lines passed to it.
 */
#include "pvp/DizhurandomScene.h"

#include <algorithm>
#include <optional>

#include "battle/DuelStarter.h"
#include "battle/FightScene.h"
#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Upcall.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "pvp/BoardParts.h"
#include "pvp/ContestRules.h"
#include "ui/ChatLine.h"
#include "ui/DialogManager.h"
#include "ui/MiniChatLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/jiefu.plist", "ui/pk.plist"},
};

constexpr engine::Color3 kBlue{0, 0, 255};
constexpr engine::Color3 kRed{255, 0, 0};
constexpr engine::Color3 kResultColour{228, 155, 24};

// Text ids.
constexpr int kSelectHint = 40313;
constexpr int kFirstSide = 40315;
constexpr int kSecondSide = 40316;
constexpr int kSide = 40317;
constexpr int kWins = 40318;
constexpr int kLosses = 40319;
constexpr int kCountdown = 40321;
constexpr int kNoCountdown = 40322;
constexpr int kTimes = 40324;
constexpr int kStreak = 40325;
constexpr int kStreakEnd = 40326;
constexpr int kShare = 40327;
constexpr int kCooldown = 40331;
constexpr int kResult = 40342;
constexpr int kBigReward = 40343;
constexpr int kSmallReward = 40344;
constexpr int kStreakLineWins = 40364;
constexpr int kStreakLineRun = 40366;
constexpr int kStreakLineBonus = 40365;
constexpr int kStreakLineEnd = 40357;

/// The reward row of the side that won.
constexpr std::string_view kWinnersReward = "284001";

// The selection phase.
struct Picture {
    const char* frame;
    engine::Point at;
};
constexpr Picture kSelectPictures[] = {
    {"icon_baixing.png", {24, 78}}, {"icon_dizhu.png", {590, 78}}, {"PK_vs.png", {456, 125}}};
constexpr engine::Point kSelectHintAt{385, 468};
constexpr engine::Point kCountdownAt{346, 375};
constexpr engine::Size kCountdownBox{338, 67};
constexpr engine::Point kSelectAt{440, 389};

// The battle phase.
struct Frame {
    engine::Size size;
    engine::Point corner;
};
// The middle frame runs from x 313 to 718, so it overlaps the outer two, which end at 317 and
// begin at 714, by 4 on each side.
constexpr Frame kFightFrames[] = {{{295, 440}, {22, 88}}, {{295, 440}, {714, 88}}, {{405, 254}, {313, 88}}};
constexpr engine::Point kFirstHeadingAt{161, 477};
constexpr engine::Point kSecondHeadingAt{866, 477};
constexpr engine::Point kShareCaptionAt[] = {{80, 95}, {780, 95}};
constexpr engine::Point kSideAt{369, 482};
constexpr engine::Point kWinAt{364, 455};
constexpr engine::Point kLostAt{554, 455};
constexpr engine::Point kContiAt{364, 425};
constexpr engine::Point kLeftShareAt{160, 95};
constexpr engine::Point kRightShareAt{860, 95};
constexpr engine::Point kPkAt{439, 346};
constexpr engine::Point kCooldownAt{339, 400};
constexpr engine::Size kCooldownBox{350, 26};

// The lists: the ten with the most wins, 35 apart from the top.
constexpr std::size_t kListed = 10;
constexpr float kLeftListX = 50;
constexpr float kRightListX = 758;
constexpr float kListTop = 447;
// The tenth name stands at 447 - 9 * 35 = 132, still above the share line at 95; a longer list or
// a wider step would run into it.
constexpr float kListStep = 35;

// The result panel slides down from above the screen.
constexpr engine::Point kResultHidden{220, 576};
constexpr engine::Point kResultShown{220, 165};
constexpr float kResultSlide = 0.5f;
// Two halves of 300 make a panel 600 wide, which covers x 220 to 820 once it has come to rest.
constexpr engine::Size kResultHalf{300, 280};
// This and the next three points are relative to the result layer, so the button and texts travel
// with the panel while it slides.
constexpr engine::Point kClaimAt{403, 15};
constexpr engine::Point kResultTextAt{198, 201};
constexpr engine::Point kResultWinAt{223, 125};
constexpr engine::Point kResultLostAt{223, 87};

constexpr float kChallengeCooldown = 0.5f;
constexpr float kCloseAfterClaim = 3.0f;
constexpr const char* kTick = "contest tick";

// The text is centred in a box of fixed size, so a countdown stays in place when its length
// changes. `at` is the lower-left corner of that box, not its middle. Null when the label cannot
// be made, which init checks for.
engine::Label* addBoxed(engine::Node& parent, float size, engine::Size box, engine::Point at, engine::Color3 colour) {
    auto label = engine::Label::create({}, kFont, size, box, engine::TextAlign::Center, engine::VerticalAlign::Center);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    label->setColor(colour);
    engine::Label* raw = label.get();
    parent.addChild(std::move(label));
    return raw;
}

// The parent owns the layer; the returned pointer is for use only as long as the parent keeps it.
engine::Layer* addLayer(engine::Node& parent, bool visible = true) {
    auto layer = engine::Layer::create();
    layer->setVisible(visible);
    engine::Layer* raw = layer.get();
    parent.addChild(std::move(layer));
    return raw;
}

// Missing members are tolerated: level and name stay empty and the wins are not raised. An entry
// that is not an object marks the reader as failed and ends the reading with a partial side, so
// the caller must test the answer again before using the result.
DizhurandomScene::Side readSide(const JsonReader& list) {
    DizhurandomScene::Side side;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonReader one = list[i];
        if (!one.isObject()) {
            one.fail("not an object");
            return side;
        }
        Puser user;
        user.level = one.optionalText("level").value_or("");
        user.name = one.optionalText("name").value_or("");
        if (const auto win = one.optionalText("win")) {
            user.win = *win;
            side.wins += static_cast<std::uint32_t>(engine::toInt(*win));
        }
        side.users.push_back(std::move(user));
    }
    return side;
}

}  // namespace

// Wins are kept as text and compared as numbers, since as text "9" would come before "10". The
// comparison is strict, as sorting requires; two equal counts are ranked neither way.
bool rule(const Puser& a, const Puser& b) {
    return engine::toInt(a.win) > engine::toInt(b.win);
}

engine::Ref<DizhurandomScene> DizhurandomScene::create() {
    return engine::makeNode<DizhurandomScene>();
}

DizhurandomScene::~DizhurandomScene() {
    // Another receiver may have been installed since, and that one must stay. If this screen is
    // still the receiver, leaving it there would let the next talk line reach a destroyed object.
    if (&Upcall<RobTalk>::get() == this) Upcall<RobTalk>::install(nullptr);
}

bool DizhurandomScene::init() {
    if (!initPopup(kLayout)) return false;
    // The chat strip passes the contest's news to the running scene that carries this tag.
    setTag(RobTalk::kSceneTag);
    const DataManager& data = dataManager();

    // Both layers start hidden, because only the first state answer tells which of them applies.
    selectLayer_ = addLayer(*this, false);
    fightLayer_ = addLayer(*this, false);

    for (const Picture& picture : kSelectPictures)
        if (auto sprite = makePicture(picture.frame, picture.at)) selectLayer_->addChild(std::move(sprite));
    selectHintLabel_ = addLabel(*selectLayer_, data.text(kSelectHint), 33, kSelectHintAt);
    countdownLabel_ = addBoxed(*selectLayer_, 27, kCountdownBox, kCountdownAt, engine::kBlack);
    auto selectMenu = engine::Menu::create();
    if (auto item = makeButton("btn_sjzy_normal.png", "btn_sjzy_over.png", kSelectAt,
                               [this](engine::Node*) { menuSjzyCallback(); })) {
        selectItem_ = item.get();
        // Shown by onState when the answer has no waiting time, or by checkTimer when the
        // countdown ends.
        selectItem_->setVisible(false);
        selectMenu->addChild(std::move(item));
    }
    selectLayer_->addChild(std::move(selectMenu));

    for (const Frame& frame : kFightFrames) pvp::addStretched(*fightLayer_, "grid_frame.png", frame.size, frame.corner);
    for (const auto& [text, at] : {std::pair{kFirstSide, kFirstHeadingAt}, std::pair{kSecondSide, kSecondHeadingAt}})
        if (auto* heading = addLabel(*fightLayer_, data.text(text), 32, at)) heading->setAnchorPoint({0.5f, 0});
    for (const engine::Point at : kShareCaptionAt) addLabel(*fightLayer_, data.text(kShare), 30, at, kBlue);
    sideLabel_ = addLabel(*fightLayer_, "", 30, kSideAt, kBlue);
    winLabel_ = addLabel(*fightLayer_, "", 25, kWinAt);
    lostLabel_ = addLabel(*fightLayer_, "", 25, kLostAt);
    contiLabel_ = addLabel(*fightLayer_, "", 25, kContiAt);
    // The names have a layer of their own, so that clearing them with removeAllChildren leaves the
    // labels and frames of the fight layer alone. The talk layer below is separate for the same
    // reason.
    listLayer_ = addLayer(*fightLayer_);
    leftTotalLabel_ = addLabel(*fightLayer_, "", 30, kLeftShareAt, kBlue);
    rightTotalLabel_ = addLabel(*fightLayer_, "", 30, kRightShareAt, kBlue);
    auto pkMenu = engine::Menu::create();
    if (auto item = makeButton("btn_pkds_normal.png", "btn_pkds_over.png", kPkAt,
                               [this](engine::Node*) { menuPkdsCallback(); })) {
        pkItem_ = item.get();
        // Stays disabled until a state answer reports a cooldown of 0 or checkTimer has counted
        // one down.
        pkItem_->setEnabled(false);
        pkMenu->addChild(std::move(item));
    }
    fightLayer_->addChild(std::move(pkMenu));
    cooldownLabel_ = addBoxed(*fightLayer_, 26, kCooldownBox, kCooldownAt, kRed);
    talkLayer_ = addLayer(*fightLayer_);

    resultLayer_ = addLayer(*this);
    resultLayer_->setPosition(kResultHidden);

    // The handlers use these pointers without testing them, so the screen must not come up if one
    // is missing. Pictures, frames and headings are not checked: nothing refers to them later. The
    // hint can be hidden only after this test.
    if (selectHintLabel_ == nullptr || countdownLabel_ == nullptr || selectItem_ == nullptr || sideLabel_ == nullptr ||
        winLabel_ == nullptr || lostLabel_ == nullptr || contiLabel_ == nullptr || leftTotalLabel_ == nullptr ||
        rightTotalLabel_ == nullptr || pkItem_ == nullptr || cooldownLabel_ == nullptr)
        return false;
    selectHintLabel_->setVisible(false);

    on("getJiefuInfo", [this](JsonReader& answer) { onState(answer); });
    on("selectJiefu", [this](JsonReader& answer) { onSelected(answer); });
    on("pkJiefu", [this](JsonReader& answer) { onDuel(answer); });
    on("giftJiefu", [this](JsonReader& answer) { onClaimed(answer); });
    // The interval has to stay one second, because checkTimer takes one off the waiting times at
    // each call.
    schedule([this](float) { checkTimer(); }, 1.0f, kTick);
    return true;
}

void DizhurandomScene::onEnter() {
    PopupScreen::onEnter();
    // Installed at each entry rather than once in init, so the screen becomes the receiver again
    // if another took its place in the meantime.
    Upcall<RobTalk>::install(this);
    // Every entry, also back from a duel, reads the whole state again.
    send(Request::forPlayer("JiefuService.getJiefuInfo"));
}

// Talk stops when the closing begins, not only when the object is destroyed; the destructor covers
// a screen that goes without being closed.
void DizhurandomScene::willClose() {
    if (&Upcall<RobTalk>::get() == this) Upcall<RobTalk>::install(nullptr);
}

std::string DizhurandomScene::sideName(bool first) const {
    return dataManager().text(first ? kFirstSide : kSecondSide);
}

// A streak of 0 or less empties the line instead of showing a zero.
void DizhurandomScene::setStreak(const std::string& conti) {
    const DataManager& data = dataManager();
    const int streak = engine::toInt(conti);
    contiLabel_->setString(streak > 0 ? data.text(kStreak) + DataManager::toString(streak) + data.text(kStreakEnd)
                                      : std::string());
}

// An answer with "select" is handled as the choice of a side, one with "drop" as the result, and
// one with neither as the running fight. Each branch reads its members and tests ok() before it
// touches a label or field, so a malformed answer leaves the screen as it was.
void DizhurandomScene::onState(JsonReader& answer) {
    const DataManager& data = dataManager();
    if (answer.has("select")) {
        const auto rectime = answer.optionalInt("rectime");
        if (!answer.ok()) return;
        listLayer_->removeAllChildren();
        leftUsers_.clear();
        rightUsers_.clear();
        selectLayer_->setVisible(true);
        // Without a waiting time the hint and the button appear at once. With a positive one the
        // countdown is shown and checkTimer brings them up at its end; -1 shows a fixed text and
        // starts no count.
        if (rectime) {
            rectime_ = *rectime;
            if (rectime_ > 0) {
                countdownLabel_->setString(data.text(kCountdown) + data.toTime(rectime_));
                selectHintLabel_->setVisible(false);
            } else if (rectime_ == -1) {
                countdownLabel_->setString(data.text(kNoCountdown));
                selectHintLabel_->setVisible(false);
            }
        } else {
            selectHintLabel_->setVisible(true);
            selectItem_->setVisible(true);
        }
    } else if (answer.has("drop")) {
        const JsonReader drop = answer.requiredObject("drop");
        // The values are thrown away here; reading them makes a member of the wrong kind fail the
        // answer now, before showResult reads them again and has half the panel drawn.
        for (const char* member : {"side", "jdrop", "win", "lost", "conti"}) (void)drop.optionalText(member);
        if (!answer.ok()) return;
        listLayer_->removeAllChildren();
        leftUsers_.clear();
        rightUsers_.clear();
        showResult(drop);
    } else {
        std::optional<std::string> side, win, lost, conti;
        if (const auto self = answer.optionalObject("self")) {
            side = self->optionalText("side");
            win = self->optionalText("win");
            // The streak is read only beside a win count, because it is shown only together with
            // one.
            if (win) conti = self->optionalText("conti");
            lost = self->optionalText("lost");
        }
        const auto cdtime = answer.optionalInt("cdtime");
        const JsonReader left = answer.requiredArray("left");
        const JsonReader right = answer.requiredArray("right");
        Side leftSide, rightSide;
        // The lists are walked only if everything so far was well formed. Reading their entries
        // can fail the answer too, hence the second test below, before anything is shown.
        if (answer.ok()) {
            leftSide = readSide(left);
            rightSide = readSide(right);
        }
        if (!answer.ok()) return;

        fightLayer_->setVisible(true);
        if (side) sideLabel_->setString(data.text(kSide) + sideName(engine::toInt(*side) == 0));
        if (win) {
            winLabel_->setString(data.text(kWins) + *win + data.text(kTimes));
            if (conti) setStreak(*conti);
        }
        if (lost) lostLabel_->setString(data.text(kLosses) + *lost + data.text(kTimes));
        // At 0 the challenge button is freed directly; a positive value is left to checkTimer,
        // which hides the label and frees the button when the count is over.
        if (cdtime) {
            cdtime_ = *cdtime;
            if (cdtime_ == 0) {
                pkItem_->setEnabled(true);
            } else {
                cooldownLabel_->setString(data.text(kCooldown) + data.toTime(cdtime_));
                cooldownLabel_->setVisible(true);
            }
        }
        showSides(std::move(leftSide), std::move(rightSide));
    }
    if (infoBar() != nullptr) infoBar()->updateInfo();
}

void DizhurandomScene::showSides(Side left, Side right) {
    const DataManager& data = dataManager();
    listLayer_->removeAllChildren();
    const auto fill = [&](Side& side, std::vector<Puser>& users, float x) {
        users = std::move(side.users);
        // The stable sort keeps contestants with equal wins in the order received, so ties do not
        // change places between two answers that list them alike.
        std::ranges::stable_sort(users, rule);
        if (users.size() > kListed) users.resize(kListed);
        for (std::size_t i = 0; i < users.size(); ++i) {
            const float y = kListTop - kListStep * static_cast<float>(i);
            addLabel(*listLayer_, "Lv " + users[i].level + "  " + users[i].name, 27, {x, y});
        }
    };
    // The shares count every contestant received, also those past the ten shown.
    const auto leftCount = static_cast<std::uint32_t>(left.users.size());
    const auto rightCount = static_cast<std::uint32_t>(right.users.size());
    // Both shares must be worked out before `fill`, which moves the users out and cuts them to
    // ten. With 6 wins each, a left side of 3 and a right side of 1 get 6 * 1 * 100 / 4 = 150 and
    // 6 * 3 * 100 / 4 = 450: equal wins weigh more for the smaller side.
    const std::uint32_t leftShare = contest::share(left.wins, rightCount, leftCount);
    const std::uint32_t rightShare = contest::share(right.wins, leftCount, rightCount);
    fill(left, leftUsers_, kLeftListX);
    fill(right, rightUsers_, kRightListX);
    leftTotalLabel_->setString(toWan(std::to_string(leftShare), data.tables));
    rightTotalLabel_->setString(toWan(std::to_string(rightShare), data.tables));
}

// Expects a `drop` whose members onState has already checked, so the reads below do not fail
// halfway through the drawing. Side, wins and losses go to the panel and also to the fight layer's
// labels behind it.
void DizhurandomScene::showResult(const JsonReader& drop) {
    const DataManager& data = dataManager();
    // The result can be the first answer after entering, when the fight layer is still hidden.
    fightLayer_->setVisible(true);
    pkItem_->setVisible(false);

    // A later result answer draws the panel afresh rather than over what an earlier one drew.
    resultLayer_->stopAllActions();
    resultLayer_->removeAllChildren();
    if (auto half = makePanel("dialog_bg.png", kResultHalf, {0, 0})) {
        half->setAnchorPoint({0, 0});
        resultLayer_->addChild(std::move(half));
    }
    if (auto half = makePanel("dialog_bg.png", kResultHalf, {kResultHalf.width, 0})) {
        half->setAnchorPoint({1, 0});
        // The same half picture is mirrored about its right edge, which stands at x 300, so it
        // covers 300 to 600 and meets the first half without a gap.
        half->setScaleX(-1);
        resultLayer_->addChild(std::move(half));
    }
    if (auto portrait = makePicture("npc_bg.png", {0, 0})) resultLayer_->addChild(std::move(portrait));

    auto claimMenu = engine::Menu::create();
    if (auto claim = makeButton("btn_lqjl_normal.png", "btn_lqjl_over.png", kClaimAt,
                                [this](engine::Node*) { menuGetCallback(); }))
        claimMenu->addChild(std::move(claim));
    resultLayer_->addChild(std::move(claimMenu));

    std::string result = data.text(kResult);
    if (const auto side = drop.optionalText("side")) {
        const std::string name = sideName(*side == "0");
        result += name;
        sideLabel_->setString(data.text(kSide) + name);
    }
    // Only the winners' row names the big reward, any other value the small one; without the
    // member the sentence ends at the side's name.
    if (const auto jdrop = drop.optionalText("jdrop"))
        result += data.text(*jdrop == kWinnersReward ? kBigReward : kSmallReward);
    addLabel(*resultLayer_, result, 30, kResultTextAt, kResultColour);
    if (const auto win = drop.optionalText("win")) {
        const std::string line = data.text(kWins) + *win + data.text(kTimes);
        addLabel(*resultLayer_, line, 26, kResultWinAt, engine::kWhite);
        winLabel_->setString(line);
    }
    if (const auto lost = drop.optionalText("lost")) {
        const std::string line = data.text(kLosses) + *lost + data.text(kTimes);
        addLabel(*resultLayer_, line, 26, kResultLostAt, engine::kWhite);
        lostLabel_->setString(line);
    }
    if (const auto conti = drop.optionalText("conti")) setStreak(*conti);
    contiLabel_->setVisible(false);  // the panel comes to rest over it
    // Set back to the start each time, so that a later result slides in from above too instead of
    // staying where the last one came to rest.
    resultLayer_->setPosition(kResultHidden);
    resultLayer_->runAction(engine::MoveTo::create(kResultSlide, kResultShown));
}

// Switches to the fight layer at once, then asks for the state, because this answer is read for
// the side only: the lists, shares and cooldown come with the next getJiefuInfo answer.
void DizhurandomScene::onSelected(JsonReader& answer) {
    const auto side = answer.optionalInt("side");
    if (!answer.ok()) return;
    selectLayer_->setVisible(false);
    fightLayer_->setVisible(true);
    if (side) sideLabel_->setString(dataManager().text(kSide) + sideName(*side == 0));
    send(Request::forPlayer("JiefuService.getJiefuInfo"));
}

void DizhurandomScene::onDuel(JsonReader& answer) {
    if (!answer.has("pk")) return;
    const JsonReader pk = answer.requiredObject("pk");
    (void)pk.requiredInt("win");
    const auto conti = pk.optionalInt("conti");
    if (!answer.ok()) return;
    // The report is read whole and its reward merged before the streak is told or paid.
    auto fight = makeDuel(answer, duels::kDizhu);
    // Without a duel to show, neither the notice nor the bonus below happens.
    if (!fight) return;

    DataManager& data = dataManager();
    if (conti && data.user != nullptr) {
        // The bonus is paid at 10, at 20 and from 30 on. A streak of 20 adds 20000 and names it in
        // the notice; a streak of 11 is still announced, but with the number left out and the
        // power unchanged.
        const int bonus = contest::streakBonus(*conti);
        const std::string name = data.user->getName();
        MiniChatLayer::sendMsg(ChatLine::robNotice(name + data.text(kStreakLineWins) + DataManager::toString(*conti) +
                                                   data.text(kStreakLineRun) + "," + data.text(kStreakLineBonus) +
                                                   (bonus > 0 ? std::to_string(bonus) : std::string()) +
                                                   data.text(kStreakLineEnd)));
        // Power is held as text, so it is converted, added in 64 bits and written back as text.
        if (bonus > 0) data.user->setPower(std::to_string(sat::add64(engine::toInt64(data.user->getPower()), bonus)));
    }
    dialogs().showPk(std::move(fight));
}

// An answer without "info" shows nothing. The closing of the screen does not depend on it, as
// menuGetCallback has scheduled that already.
void DizhurandomScene::onClaimed(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    if (!answer.ok() || !info) return;
    dialogs().showDrop(*info);
    if (infoBar() != nullptr) infoBar()->updateInfo();
}

// The request names no side; the answer tells onSelected which one the player is on.
void DizhurandomScene::menuSjzyCallback() {
    send(Request::forPlayer("JiefuService.selectJiefu"));
}

void DizhurandomScene::menuPkdsCallback() {
    // Disabled before sending, so that a quick second press cannot send another challenge; the
    // action below frees the button after half a second, whether or not an answer has come.
    pkItem_->setEnabled(false);
    send(Request::forPlayer("JiefuService.pkJiefu"));
    pkItem_->runAction(engine::Sequence::create(engine::Delay::create(kChallengeCooldown),
                                                engine::CallFunc::create([](engine::Node* target) {
                                                    // Works on the node the action runs on, the button
                                                    // itself, so the callback needs nothing from the
                                                    // screen.
                                                    if (auto* item = dynamic_cast<engine::MenuItem*>(target))
                                                        item->setEnabled(true);
                                                })));
}

void DizhurandomScene::menuGetCallback() {
    send(Request::forPlayer("JiefuService.giftJiefu"));
    // Every press schedules a close; the first to come closes the screen, and closing happens once.
    runAction(engine::Sequence::create(engine::Delay::create(kCloseAfterClaim),
                                       engine::CallFunc::create([this](engine::Node*) { close(); })));
}

// Shows each value before lowering it: from 3 the ticks show 3, 2 and 1, and the third one also
// reaches 0 and frees the button. Values of 0 and below, such as the -1 for no countdown, are
// skipped, so the release happens once per count. The two counts run independently of each other.
void DizhurandomScene::checkTimer() {
    if (rectime_ > 0) {
        countdownLabel_->setString(dataManager().text(kCountdown) + dataManager().toTime(rectime_));
        if (--rectime_ == 0) {
            selectHintLabel_->setVisible(true);
            countdownLabel_->setVisible(false);
            selectItem_->setVisible(true);
        }
    }
    if (cdtime_ > 0) {
        cooldownLabel_->setString(dataManager().text(kCooldown) + dataManager().toTime(cdtime_));
        if (--cdtime_ == 0) {
            cooldownLabel_->setVisible(false);
            pkItem_->setEnabled(true);
        }
    }
}

void DizhurandomScene::showTalk(std::string_view line) {
    talks_.emplace_back(line);
    // Only the lines the log can show are kept.
    if (talks_.size() > contest::kTalkLines)
        talks_.erase(talks_.begin(), talks_.end() - static_cast<std::ptrdiff_t>(contest::kTalkLines));
    // The whole log is redrawn, because each new line moves the older ones down.
    talkLayer_->removeAllChildren();
    const std::size_t n = talks_.size();
    // The index is unsigned, so it is tested before it is lowered and the loop ends after 0. With
    // three lines, index 2 stands at y 303, index 1 at 273 and index 0 at 243.
    for (std::size_t i = n; i-- > 0;) addLabel(*talkLayer_, talks_[i], 26, contest::talkLinePosition(i, n));
}

}  // namespace rpg
