/*
 * Builds the escort screen, sends its requests and turns the answers into button states, notes and
 * countdowns. A press goes through menuCallback, which sends a request and locks the button; the
 * handlers registered in init take the answer, and applyButtons or showRoad then sets the buttons
 * anew. onInfo, onRefresh, onStart and onRobInfo read their whole answer before they change a
 * field, so a malformed one leaves the screen as it was. The state answer starts the one-second
 * count, and the first start answer builds the road with a tick of its own. Both ticks share
 * timer_ and remaining_: countTick moves them, roadTick reads them.
 */
#include "side/EscortTreasureScene.h"

#include <algorithm>
#include <vector>

#include "battle/DuelStarter.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "side/EscortRules.h"
#include "side/EscortTreasureLayer.h"
#include "ui/MiniChatLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{.sheets = {"ui/biaoche.plist"}};

// A panel's size and its lower left corner; init sets the anchor to {0, 0} so that the corner, not
// the centre, lands on the point.
struct Frame {
    engine::Size size;
    engine::Point corner;
};
// The three panels meet without gaps: the first spans x 25 to 695 and y 205 to 525, the second
// fills y 85 to 205 below it, and the third starts at x 695 and is as high as both.
constexpr Frame kFrames[] = {{{670, 320}, {25, 205}}, {{670, 120}, {25, 85}}, {{320, 440}, {695, 85}}};

/// A button of the screen: its tag, frames and place.
struct Button {
    EscortTreasureScene::Tag tag;
    const char* normal;
    const char* pressed;
    // Empty for the view button, which is hidden where the others show a disabled look.
    const char* disabled;
    engine::Point at;
};
// Start and view share the place {460, 100}, so the two must not show together; showRoad shows
// view only while start is hidden.
constexpr Button kButtons[] = {
    {EscortTreasureScene::kRefresh, "btn_sxbc_normal.png", "btn_sxbc_over.png", "btn_sxbc_disable.png", {120, 100}},
    {EscortTreasureScene::kStart, "btn_ksyb_normal.png", "btn_ksyb_over.png", "btn_ksyb_disable.png", {460, 100}},
    {EscortTreasureScene::kView, "btn_look_normal.png", "btn_look_over.png", "", {460, 100}},
    {EscortTreasureScene::kReward,
     "btn_roundgift_normal.png",
     "btn_roundgift_over.png",
     "btn_roundgift_disable.png",
     {550, 450}},
};

/// The kinds' frames stand in a row, their icons a little inside them, each with the kind's name below.
constexpr float kCartStep = 130;
// The place for kind 1; kind k stands 130 * (k - 1) further right, so the frame of kind 5 is at x
// 555.
constexpr engine::Point kFrameAt{35, 280};
constexpr engine::Point kIconAt{40, 285};
constexpr float kIconScale = 1.2f;
constexpr int kFrameTag = 99;
constexpr float kCartNameSize = 22;
constexpr float kCartNameWidth = 110;

constexpr engine::Point kRulesAt{710, 480};
constexpr float kRulesSize = 24;
constexpr float kRulesWidth = 290;
constexpr engine::Point kRulesHeadingAt{780, 480};
constexpr float kHeadingSize = 32;
constexpr engine::Point kWindowAt{45, 490};
constexpr engine::Point kRobberyAt{45, 462};
constexpr engine::Point kHintAt{45, 434};
constexpr float kLineSize = 24;
constexpr engine::Point kNoteAt{55, 165};
constexpr float kNoteSize = 32;

/// The chat strip lies under the screen's panels and buttons, which stand low on the screen. The road lies over
/// everything but the info bar and the exit; its own exit stands where the screen's does, and takes the taps while
/// the screen's buttons let them be.
constexpr int kChatZ = -1;
constexpr int kRoadZ = PopupScreen::kChromeZ - 1;
/// The road asks for the news of robberies every this many count ticks.
constexpr int kNewsEvery = 120;
constexpr int kFreeRefreshesADay = 2;

// Text ids.
constexpr int kFirstKindName = 40377;
// init walks the ids 42122 to 42127 one by one and makes a label of each, so the six rules must
// keep consecutive ids.
constexpr int kFirstRule = 42122;
constexpr int kLastRule = 42127;
constexpr int kRulesHeading = 40373;
constexpr int kHint = 40374;
constexpr int kStartWindow = 40375;
constexpr int kStartClosed = 42119;
constexpr int kRobWindow = 40376;
constexpr int kRefreshesLeft = 40372;
constexpr int kRefreshesAfter = 42050;
constexpr int kNoFreeRefresh = 42129;
constexpr int kEscortOver = 42118;
constexpr int kTimeLeft = 40387;

constexpr const char* kCountTick = "escort count";
constexpr const char* kRoadTick = "escort road";

// Kinds are kept and compared as text in myType_, and picture names carry them too: kind 3 gives
// "3" and "cheIcon3.png".
std::string kindText(int kind) {
    return std::to_string(kind);
}

/// The convoys of an "others" array, those of no kind left out; the reader fails on a malformed one.
std::vector<EscortTreasureLayer::MyStruct> convoysOf(const JsonReader& others) {
    std::vector<EscortTreasureLayer::MyStruct> out;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const JsonReader other = others[i];
        EscortTreasureLayer::MyStruct convoy;
        convoy.type = other.requiredText("type");
        convoy.uid = other.requiredText("uid");
        convoy.name = other.requiredText("name");
        convoy.level = other.requiredText("level");
        convoy.mid = other.requiredText("mid");
        convoy.robbedNum = engine::toInt(other.requiredText("robbedNum"));
        convoy.robNum = engine::toInt(other.requiredText("robNum"));
        // A bad entry spoils the whole list: the empty result is never shown, as the callers test
        // the answer before they use it.
        if (!others.ok()) return {};
        // An unknown kind is dropped without failing the answer, so the result can be shorter than
        // the array, or empty.
        if (escort::kindOf(convoy.type)) out.push_back(std::move(convoy));
    }
    return out;
}

}  // namespace

engine::Ref<EscortTreasureScene> EscortTreasureScene::create() {
    return engine::makeNode<EscortTreasureScene>();
}

// Fails when a button or one of the five text lines cannot be made. Panels, rules, cart frames and
// icons may be missing, which is why showKind tests each frame for null.
bool EscortTreasureScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();
    for (const Frame& frame : kFrames) {
        if (auto panel = makePanel("grid_frame.png", frame.size, {})) {
            panel->setAnchorPoint({0, 0});
            panel->setPosition(frame.corner);
            addChild(std::move(panel));
        }
    }
    // Each rule hangs by its top left corner and pushes the next one down by its own wrapped
    // height: heights of 30 and 60 put the first three rules at y 480, 450 and 390.
    float ruleY = kRulesAt.y;
    for (int id = kFirstRule; id <= kLastRule; ++id) {
        auto rule = engine::Label::create(data.text(id), kFont, kRulesSize, {kRulesWidth, 0});
        if (!rule) continue;
        rule->setAnchorPoint({0, 1});
        rule->setColor(engine::kBlack);
        rule->setPosition({kRulesAt.x, ruleY});
        ruleY -= rule->getContentSize().height;
        addChild(std::move(rule));
    }

    auto buttons = engine::Menu::create();
    buttonsMenu_ = buttons.get();
    for (const Button& look : kButtons) {
        auto button = makeButton(
            look.normal, look.pressed, look.at, [this, tag = look.tag](engine::Node*) { menuCallback(tag); },
            look.disabled);
        if (!button) return false;
        // The raw pointer is taken before the move hands the button to the menu. The tag is the
        // index, so tags must stay within 0 to 3.
        buttons_[look.tag] = button.get();
        buttons->addChild(std::move(button));
    }
    // Nothing can be pressed before the first state answer: three buttons are disabled and the
    // fourth is hidden.
    buttons_[kRefresh]->setEnabled(false);
    buttons_[kStart]->setEnabled(false);
    buttons_[kView]->setVisible(false);
    buttons_[kReward]->setEnabled(false);

    for (int kind = 1; kind <= escort::kKinds; ++kind) {
        const float x = kCartStep * static_cast<float>(kind - 1);
        const std::string set = std::to_string(escort::frameSet(kind));
        const std::string cover = "biao_bgcover_" + set + ".png";
        // A frame is a button without a callback, used for its looks: enabled it shows the cover
        // picture, disabled the select one. All start disabled until showKind enables the
        // player's.
        auto frame = makeButton(cover, cover, {kFrameAt.x + x, kFrameAt.y}, {}, "biao_bgselect_" + set + ".png");
        if (frame) {
            frame->setTag(kFrameTag + kind);
            frame->setEnabled(false);
            frames_[kind - 1] = frame.get();
            buttons->addChild(std::move(frame));
        }
        if (auto icon = makePicture("cheIcon" + kindText(kind) + ".png", {kIconAt.x + x, kIconAt.y})) {
            icon->setScale(kIconScale);
            auto name =
                engine::Label::create(data.text(kFirstKindName + kind - 1), kFont, kCartNameSize, {kCartNameWidth, 0});
            if (name) {
                name->setAnchorPoint({0, 1});
                name->setColor(engine::kBlack);
                name->setPosition({0, -5});
                name->setTag(5);
                icon->addChild(std::move(name));
            }
            addChild(std::move(icon));
        }
    }

    auto window = makeLabel("", kLineSize, kWindowAt, engine::kBlack);
    auto robbery = makeLabel("", kLineSize, kRobberyAt, engine::kBlack);
    auto hint = makeLabel(data.text(kHint), kLineSize, kHintAt, engine::kBlack);
    auto note = makeLabel("", kNoteSize, kNoteAt, engine::kBlack);
    auto heading = makeLabel(data.text(kRulesHeading), kHeadingSize, kRulesHeadingAt, engine::kBlack);
    if (!window || !robbery || !hint || !note || !heading) return false;
    // Three of the five labels are kept because ticks and answers rewrite them; the hint and the
    // heading keep the text given here.
    windowLine_ = window.get();
    robberyLine_ = robbery.get();
    refreshNote_ = note.get();
    addChild(std::move(window));
    addChild(std::move(robbery));
    addChild(std::move(hint));
    addChild(std::move(note));
    addChild(std::move(heading));
    addChild(std::move(buttons));

    // Answers are matched by the request's method name without its "ExpressService." prefix.
    on("finishExpress", [this](JsonReader& answer) { onFinish(answer); });
    on("getExpressRobInfo", [this](JsonReader& answer) { onRobInfo(answer); });
    on("cutExpress", [this](JsonReader& answer) { onRob(answer); });
    on("startExpress", [this](JsonReader& answer) { onStart(answer); });
    on("refreshVehicle", [this](JsonReader& answer) { onRefresh(answer); });
    on("getExpressInfo", [this](JsonReader& answer) { onInfo(answer); });
    return true;
}

// Asks for the state on every entry; its answer, in onInfo, unlocks the buttons and starts the
// count.
void EscortTreasureScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("ExpressService.getExpressInfo"));
    MiniChatLayer::showIn(*this, kChatZ);
}

void EscortTreasureScene::willClose() {
    MiniChatLayer::hideFrom(*this);
}

// The tag indexes buttons_, so others are turned away first. Start and view send the same request,
// and onStart tells them apart by whether the road exists already.
void EscortTreasureScene::menuCallback(int tag) {
    if (tag < kRefresh || tag > kReward) return;
    engine::MenuItem* pressed = buttons_[tag];
    switch (tag) {
        case kRefresh:
            send(Request::forPlayer("ExpressService.refreshVehicle"));
            // A paid refresh shows its price at once, and keeps it if the server says no.
            if (freeRefreshes_ <= 0 && dataManager().user) {
                // Goes by the count before this press is answered: with 1 free refresh left the
                // press costs nothing and onRefresh brings the count to 0, so the next press is
                // the first to get here.
                VUser& player = *dataManager().user;
                player.setGold(std::to_string(sat::sub64(engine::toInt64(player.getGold()), escort::kRefreshGold)));
                infoBar()->updateInfo();
            }
            break;
        case kStart:
        case kView:
            send(Request::forPlayer("ExpressService.startExpress"));
            pressed->setVisible(false);
            break;
        case kReward: send(Request::forPlayer("ExpressService.finishExpress")); break;
        default: break;
    }
    // Keeps a second press from sending the request again. The button comes back with the answer,
    // or through requestFailed when there is none.
    pressed->setEnabled(false);
}

// Takes the server's state in two steps: every value is read into a local first, and stored only
// if the answer is well formed. `express` may be absent; then only the two windows are set and the
// count started, while the buttons stay as they are.
void EscortTreasureScene::onInfo(JsonReader& answer) {
    const std::int64_t deadStart = answer.member("deadStart").asInt64();
    const std::int64_t deadCut = answer.member("deadCut").asInt64();
    const auto express = answer.optionalObject("express");
    std::string count, type, updateTime, protectTime, robNum, robbedNum, receive;
    int time = 0;
    if (express) {
        count = express->requiredText("count");
        type = express->requiredText("type");
        updateTime = express->requiredText("updateTime");
        protectTime = express->requiredText("protectTime");
        robNum = express->requiredText("robNum");
        robbedNum = express->requiredText("robbedNum");
        receive = express->requiredText("receive");
        time = express->requiredInt("time");
    }
    if (!answer.ok()) return;

    deadStart_ = deadStart;
    deadCut_ = deadCut;
    // Must be reset together with the two deadlines, or ticks counted against the old ones would
    // be taken off the new.
    ticksSinceInfo_ = 0;
    if (express) {
        // A count of 0 leaves 2 free refreshes, a count of 2 leaves none. A count of 3 gives -1,
        // which showFreeRefreshes writes as 0.
        freeRefreshes_ = sat::sub(kFreeRefreshesADay, engine::toInt(count));
        showFreeRefreshes();
        // A kind the game does not know leaves the convoy as it was.
        if (const auto kind = escort::kindOf(type)) {
            myType_ = kindText(*kind);
            buttons_[kStart]->setEnabled(true);
        }
        showKind();
        updateTime_ = engine::toInt(updateTime);
        protectTime_ = engine::toInt(protectTime);
        robNum_ = engine::toInt(robNum);
        robbedNum_ = engine::toInt(robbedNum);
        // applyButtons decides only whether the reward button is visible; whether it can be
        // pressed is settled here.
        buttons_[kReward]->setEnabled(engine::toInt(receive) != 0);
        time_ = time;
        // With no escort on the road, or one arrived, no time is left of it, however the ticks counted it down.
        if (time_ <= 0) remaining_ = std::min(remaining_, 0);
        // Comes last, since it works from the time, the free refreshes and the windows stored
        // above.
        applyButtons(true);
    }
    // The countdown lines are written by the tick, the first a second from now.
    schedule([this](float) { countTick(); }, 1, kCountTick);
}

// A known kind in `vehicle` is the only sign of a successful roll; without one the kind, the free
// count and the note stay as they were.
void EscortTreasureScene::onRefresh(JsonReader& answer) {
    const auto vehicle = answer.optionalInt("vehicle");
    if (!answer.ok()) return;
    const auto kind = vehicle ? escort::kindOf(std::to_string(*vehicle)) : std::nullopt;
    if (kind) {
        // From 2 the count falls to 1 and the note says so. From 1 it falls to 0, and the line
        // after this block replaces the note with the text for no free refresh.
        if (freeRefreshes_ > 0) {
            --freeRefreshes_;
            showFreeRefreshes();
        }
        if (freeRefreshes_ < 1) refreshNote_->setString(dataManager().text(kNoFreeRefresh));
        myType_ = kindText(*kind);
        showKind();
        buttons_[kStart]->setEnabled(true);
    }
    // Runs without a new kind too, because menuCallback has disabled the refresh button and it
    // needs its state back.
    applyButtons(false);
}

// Answers both start and view. The first answer builds the road, places the convoys and starts the
// road's tick; later ones only turn the road on or off and leave their times and lists unused.
void EscortTreasureScene::onStart(JsonReader& answer) {
    const auto self = answer.optionalObject("self");
    const int selfTime = self ? self->requiredInt("time") : 0;
    const auto others = answer.optionalArray("others");
    auto convoys = others ? convoysOf(*others) : std::vector<EscortTreasureLayer::MyStruct>{};
    if (!answer.ok()) return;

    buttons_[kRefresh]->setEnabled(false);
    // Closing the road only hides it and road_ is never reset, so a set pointer means it was built
    // once and can be shown again.
    if (road_ != nullptr) {
        showRoad(!road_->isVisible());
        return;
    }
    auto road = EscortTreasureLayer::create(myType_);
    if (!road) return;
    road_ = road.get();
    road_->onClosed([this] { showRoad(false); });
    addChild(std::move(road), kRoadZ);
    showRoad(true);
    if (self) {
        remaining_ = selfTime;
        road_->placeOwnConvoy(remaining_);
    }
    if (others) road_->setList(std::move(convoys));
    // Reached only when the road has just been made, so the road's tick is set up once.
    schedule([this](float) { roadTick(); }, 1, kRoadTick);
}

void EscortTreasureScene::onRobInfo(JsonReader& answer) {
    const auto news = answer.optionalArray("exprob");
    std::vector<EscortTreasureLayer::News> lines;
    if (news) {
        for (std::size_t i = 0; i < news->size(); ++i) {
            const JsonReader line = (*news)[i];
            lines.push_back({line.requiredText("robname"), line.requiredText("silvernum")});
        }
    }
    const auto others = answer.optionalArray("others");
    auto convoys = others ? convoysOf(*others) : std::vector<EscortTreasureLayer::MyStruct>{};
    if (!answer.ok() || road_ == nullptr) return;  // news without a road has nowhere to show

    // News and convoys are independent: when one is absent, its part of the road stays as it is.
    if (news) road_->showNews(lines);
    // Tests the array as sent, not the filtered list: an empty array keeps the present convoys,
    // while one with only unknown kinds clears them.
    if (others && others->size() > 0) road_->setList(std::move(convoys));
}

void EscortTreasureScene::onRob(JsonReader& answer) {
    if (!answer.has("pk")) {
        dataManager().canFight = true;  // no duel came: the next robbery may be asked for
        return;
    }
    if (startDuel(answer, duels::kEscort)) infoBar()->updateInfo();
}

void EscortTreasureScene::onFinish(JsonReader&) {
    infoBar()->updateInfo();
    // The reward taken, the convoy starts over: the state shows it.
    send(Request::forPlayer("ExpressService.getExpressInfo"));
}

// menuCallback has disabled the pressed button, and hidden it for start and view, so the state is
// asked for again and onInfo sets the buttons. getExpressInfo is not among the methods tested, so
// a failed state request does not set off another.
void EscortTreasureScene::requestFailed(const FailedRequest& failure) {
    // A refused or lost press gives its button back, as the server's state has it.
    const auto method = failure.method();
    if (method == "ExpressService.refreshVehicle" || method == "ExpressService.startExpress" ||
        method == "ExpressService.finishExpress")
        send(Request::forPlayer("ExpressService.getExpressInfo"));
}

// remaining_ runs on below zero, which roadTick shows as an escort that is over. timer_ is not
// reset by a state answer, unlike ticksSinceInfo_, so the news keeps its rhythm.
void EscortTreasureScene::countTick() {
    ++timer_;
    remaining_ = sat::sub(remaining_, 1);
    ++ticksSinceInfo_;
    showWindows();
}

void EscortTreasureScene::showWindows() {
    const DataManager& data = dataManager();
    // The deadline stays as the server gave it and the ticks since are taken off at each call: a
    // deadStart_ of 600 after 5 ticks shows 595 seconds.
    const int startLeft = sat::toInt(sat::sub64(deadStart_, ticksSinceInfo_));
    windowLine_->setString(data.text(deadStart_ != 0 ? kStartWindow : kStartClosed) + data.toTime(startLeft));
    // A deadCut_ of 0 blanks the line instead of showing a time.
    robberyLine_->setString(deadCut_ != 0
                                ? data.text(kRobWindow) + data.toTime(sat::toInt(sat::sub64(deadCut_, ticksSinceInfo_)))
                                : std::string());
}

// Also runs while the road is hidden, so the convoys move on and the news is still asked for.
void EscortTreasureScene::roadTick() {
    if (road_ == nullptr) return;
    const DataManager& data = dataManager();
    road_->wander();
    // Once for each count that is a multiple, should the count stand still.
    if (timer_ % kNewsEvery == 0 && timer_ != newsAskedAt_) {
        // At count 120 the request goes out and 120 is noted, so another road tick at the same
        // count sends nothing; the next request is due at 240.
        newsAskedAt_ = timer_;
        send(Request::forPlayer("ExpressService.getExpressRobInfo"));
    }
    road_->showRemaining(remaining_ > 0 ? data.text(kTimeLeft) + data.toTime(remaining_) : data.text(kEscortOver));
    // Keeps the road as it is but sets the menus and the view button again, as an answer may have
    // changed the start button since.
    showRoad(road_->isVisible());
}

// escort::buttonsFor makes the choice from the stored state and this carries it out. Without a
// player the gold counts as 0.
void EscortTreasureScene::applyButtons(bool afterInfo) {
    const VUser* player = dataManager().user.get();
    const std::int64_t gold = player ? engine::toInt64(player->getGold()) : 0;
    const escort::Buttons shown = escort::buttonsFor(time_, freeRefreshes_, gold, deadStart_, deadCut_, afterInfo);
    buttons_[kRefresh]->setEnabled(shown.refreshEnabled);
    buttons_[kStart]->setVisible(shown.startVisible);
    buttons_[kStart]->setEnabled(shown.startEnabled);
    // The view button is held back while the road is up, whatever the rules say, since it would
    // only bring up what already shows.
    buttons_[kView]->setVisible(shown.viewVisible && (road_ == nullptr || !road_->isVisible()));
    buttons_[kView]->setEnabled(true);
    buttons_[kReward]->setVisible(shown.rewardVisible);
    // With neither of these two notes the text is left alone, so the count written by
    // showFreeRefreshes stays.
    if (shown.note == escort::Note::NoFreeRefresh) refreshNote_->setString(dataManager().text(kNoFreeRefresh));
    if (shown.note == escort::Note::EscortOver) refreshNote_->setString(dataManager().text(kEscortOver));
}

// When myType_ gives no kind, every frame is disabled.
void EscortTreasureScene::showKind() {
    const auto kind = escort::kindOf(myType_);
    for (int k = 1; k <= escort::kKinds; ++k)
        if (frames_[k - 1] != nullptr) frames_[k - 1]->setEnabled(kind && *kind == k);
}

void EscortTreasureScene::showFreeRefreshes() {
    const DataManager& data = dataManager();
    const std::string count = freeRefreshes_ < 1 ? "0" : std::to_string(freeRefreshes_);
    refreshNote_->setString(data.text(kRefreshesLeft) + count + data.text(kRefreshesAfter));
}

// road_ must be set: onStart calls this after making or finding the road, roadTick after its null
// test, and the closing callback belongs to the road itself.
void EscortTreasureScene::showRoad(bool shown) {
    road_->setVisible(shown);
    // The road covers the screen: the buttons beneath it take no tap while it shows, and the view button brings it
    // back once it has gone, unless the start button stands in its place.
    menu()->setEnabled(!shown);
    // The screen's buttons are spread over two menus, the popup's own and this one, so both have
    // to be switched.
    buttonsMenu_->setEnabled(!shown);
    buttons_[kView]->setVisible(!shown && !buttons_[kStart]->isVisible());
    buttons_[kView]->setEnabled(true);
}

}  // namespace rpg
