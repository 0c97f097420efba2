/*
 * Polls a flag in DataManager on a timer and turns a shake found there into a wobble and a duel
 * request. init() builds the labels and registers the two answer handlers; onEnter() then asks for
 * the ling and starts the timer. checkShake() hands the flag and the ling to shake::check() and
 * carries out what it decides. The ling shown is a local count: onInfo() sets it from the server's
 * text and onDuel() takes the cost off after each answered duel.
 */
#include "side/ShakePhoneScene.h"

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Widgets.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "side/MyMsgLayer.h"
#include "side/ShakeRules.h"
#include "ui/DialogManager.h"
#include "ui/ShakeScreen.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{.sheets = {"ui/giftpopup.plist", "ui/fb_popup.plist"}};

constexpr engine::Size kPanelSize{790, 170};
constexpr engine::Point kPanelCorner{130, 80};
constexpr engine::Point kPhoneAt{400, 280};

constexpr engine::Point kLingAt{745, 540};
constexpr engine::Point kCostAt{745, 470};
constexpr float kLineWidth = 250;
constexpr float kLingSize = 25;
/// The ling sign stands this far left of the count.
constexpr float kLingSignGap = 5;
constexpr engine::Color3 kCostColour{97, 21, 0};

constexpr float kMessageSize = 30;
constexpr engine::Point kHintAt{280, 250};
constexpr float kHintSize = 35;
constexpr engine::Color3 kOutOfLingColour{255, 50, 50};

/// The phone picture's wobble on a shake: seconds, and points.
constexpr float kWobbleSeconds = 1;
constexpr float kWobbleStrength = 8;

// Text ids.
constexpr int kPrompt = 40264;
constexpr int kCostBefore = 40393;
constexpr int kCostAfter = 40394;
constexpr int kOutOfLing = 42101;

constexpr const char* kWatch = "shake watch";

}  // namespace

engine::Ref<ShakePhoneScene> ShakePhoneScene::create() {
    return engine::makeNode<ShakePhoneScene>();
}

bool ShakePhoneScene::init() {
    DataManager& data = dataManager();
    // A shake before the screen opened is not one for this screen.
    data.shaken = false;
    if (!initPopup(kLayout)) return false;

    if (auto panel = makePanel("grid_frame.png", kPanelSize, {})) {
        panel->setAnchorPoint({0, 0});
        panel->setPosition(kPanelCorner);
        addChild(std::move(panel));
    }
    auto phone = makePicture("yaoyiyao.png", kPhoneAt);
    auto ling = engine::Label::create("", kFont, kLingSize, {kLineWidth, 0}, engine::TextAlign::Left,
                                      engine::VerticalAlign::Center);
    auto cost = engine::Label::create(data.text(kCostBefore) + std::to_string(shake::kCost) + data.text(kCostAfter),
                                      kFont, kLingSize, {kLineWidth, 0}, engine::TextAlign::Center);
    auto messages = MyMsgLayer::create();
    // The list starts as a single blank, so the first outcome is put above that blank and not
    // above older text.
    auto message = engine::Label::create(" ", kFont, kMessageSize);
    auto hint = makeLabel(data.text(kPrompt), kHintSize, kHintAt, engine::kBlack);
    // The nodes used later through raw pointers are tested here, before any is added, so the other
    // methods need no null tests once init() has returned true.
    if (!phone || !ling || !cost || !messages || !message || !hint) return false;

    shakeSprite_ = phone.get();
    addChild(std::move(phone));

    lingLabel_ = ling.get();
    ling->setAnchorPoint({0, 0});
    ling->setPosition(kLingAt);
    ling->setColor(engine::kBlack);
    // The sign is a child of the count and anchored at its right edge, so it ends 5 points left of
    // the number and goes wherever the label goes.
    if (auto sign = makePicture("ling_text.png", {-kLingSignGap, 0})) {
        sign->setAnchorPoint({1, 0});
        ling->addChild(std::move(sign));
    }
    addChild(std::move(ling));

    costLabel_ = cost.get();
    cost->setAnchorPoint({0, 0});
    cost->setPosition(kCostAt);
    cost->setColor(kCostColour);
    addChild(std::move(cost));

    msgLayer_ = messages.get();
    messageLabel_ = message.get();
    // Anchored at its top left corner, so the text extends downwards as lines are added.
    message->setAnchorPoint({0, 1});
    message->setColor(engine::kBlack);
    messages->content()->addChild(std::move(message));
    addChild(std::move(messages));

    hintLabel_ = hint.get();
    addChild(std::move(hint));

    on("getShakeInfo", [this](JsonReader& answer) { onInfo(answer); });
    on("shakePk", [this](JsonReader& answer) { onDuel(answer); });
    return true;
}

void ShakePhoneScene::onEnter() {
    PopupScreen::onEnter();
    sendWait(Request::forPlayer("RankPKService.getShakeInfo"));
    // Once the ling has run out, watching_ stays false, and entering the screen again asks for the
    // ling but starts no timer.
    if (watching_) schedule([this](float) { checkShake(); }, kCheckSeconds, kWatch);
}

void ShakePhoneScene::checkShake() {
    // exchange() reads and clears the flag in one step, so a shake that comes in between is kept
    // for the next look.
    DataManager& data = dataManager();
    // Several shakes between two looks count as one.
    const shake::Check step = shake::check(data.shaken.exchange(false), ling_, lingKnown_);
    if (step.wobble) {
        // A wobble still running is ended first, so that two never move the picture at once.
        shakeSprite_->stopAllActions();
        shakeSprite_->runAction(ShakeScreen::create(kWobbleSeconds, kWobbleStrength));
    }
    // Nothing is paid here: the ling falls in onDuel(), when the answer has come.
    if (step.duel) send(Request::forPlayer("RankPKService.shakePk"));
    if (step.outOfLing) {
        hintLabel_->setString(data.text(kOutOfLing));
        hintLabel_->setColor(kOutOfLingColour);
        dialogs().showWord(std::to_string(kOutOfLing));
        watching_ = false;
        unschedule(kWatch);
    }
}

// Three cases: a whole number is stored and shown; an answer without "ling" counts as told and
// leaves the count as it was, 0 at first; text that is no number is ignored and the ling stays
// unknown.
void ShakePhoneScene::onInfo(JsonReader& answer) {
    const auto text = answer.optionalText("ling");
    const auto ling = text ? shake::lingOf(*text) : std::nullopt;
    if (!answer.ok() || (text && !ling)) return;
    lingKnown_ = true;
    if (!ling) return;
    ling_ = *ling;
    showLing();
}

void ShakePhoneScene::onDuel(JsonReader& answer) {
    const auto outcome = answer.optionalInt("pid");
    if (!answer.ok() || !outcome) return;
    // An outcome the table does not know still cost the duel; it only has no line to tell.
    const std::string line = dataManager().getConfig(Table::Param, *outcome).text("param_1");
    if (!line.empty()) messageLabel_->setString(shake::prepend(messageLabel_->getString(), line));
    // From 7 ling, one answered duel leaves 5.
    ling_ = sat::sub(ling_, shake::kCost);
    showLing();
}

void ShakePhoneScene::showLing() {
    lingLabel_->setString(DataManager::toString(ling_));
}

}  // namespace rpg
