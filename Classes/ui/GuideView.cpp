#include "ui/GuideView.h"

#include <memory>

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "ui/AnimatePacker.h"
#include "ui/GuideManager.h"
#include "ui/GuideTown.h"

namespace rpg {

namespace {

// The letter-box frame: a lower band with the words and an upper band, both out of view until a talk starts.
constexpr engine::Point kLowerOut{0, -300};
constexpr engine::Point kLowerIn{0, 0};
constexpr engine::Point kUpperOut{0, 800};
constexpr engine::Point kUpperIn{0, 468};
constexpr float kSlideInSeconds = 0.4f;
constexpr float kSlideOutSeconds = 0.25f;
/// The frame's slide, which the next one replaces.
constexpr int kSlideTag = 1;

// In the lower band.
constexpr int kHintText = 40025;
constexpr float kHintSize = 20;
constexpr engine::Point kHintAt{730, 3};
constexpr engine::Color3 kHintColor{0, 200, 255};
constexpr float kNameSize = 28;
constexpr engine::Point kNameAt{394, 104};
constexpr engine::Color3 kNameColor{255, 246, 3};
constexpr float kTextSize = 24;
constexpr engine::Size kTextBox{418, 93};
constexpr engine::Point kTextAt{450, 104};  // its upper-left corner

constexpr engine::Point kBattleHintAt{388, 280};
constexpr int kBattleHintZ = 50;

constexpr engine::Point kHandShadowAt{770, 220};
constexpr engine::Point kHandAt{770, 226};

// The marker over the NPC to visit.
constexpr float kMarkerLeftOfNpc = 36;
constexpr float kMarkerY = 325;
constexpr float kMarkerBounceSeconds = 2;
constexpr float kMarkerBounceHeight = 16;
/// After a change of area the marker bounces higher.
constexpr float kMarkerAreaBounceHeight = 30;
constexpr int kMarkerBounces = 4;
enum MarkerIcon { kAsk = 0, kNotice = 1 };

constexpr float kCaptionSize = 30;
constexpr engine::Point kCaptionAt{512, 330};
constexpr engine::Color3 kCaptionColor{255, 210, 40};
constexpr float kCaptionFadeIn = 0.2f;
constexpr float kCaptionHold = 1.2f;
constexpr float kCaptionFadeOut = 0.4f;

/// The talk's portraits, by id.
constexpr const char* kPortraitFolder = "npc/big/";
constexpr const char* kBackdrop = "ui/black_bg.jpg";
constexpr const char* kOpeningAnimations = "ui/create_npc_eff.xml";

std::weak_ptr<GuideView>& instance() {
    static std::weak_ptr<GuideView> view;
    return view;
}

/// A frame of the loaded sheets, or an empty picture in its place so that the layout still stands.
engine::Ref<engine::Sprite> pictureOr(const std::string& frame, engine::Point at) {
    if (auto picture = makePicture(frame, at)) return picture;
    auto empty = engine::Sprite::create();
    empty->setPosition(at);
    return empty;
}

/// The player's current story step.
Row storyRow() {
    const auto& session = dataManager();
    return session.user ? session.getConfig(Table::Story, session.user->getStory()) : Row();
}

Row targetOf(const Row& story) {
    return dataManager().getConfig(Table::Target, story.text("target"));
}

void addFile(engine::Node& parent, const std::string& path) {
    if (auto picture = makeFilePicture(path, {})) parent.addChild(picture);
}

}  // namespace

engine::Ref<GuideView> GuideView::create() {
    return engine::makeNode<GuideView>();
}

GuideView* GuideView::getInstance() {
    return instance().lock().get();
}

void GuideView::setInstance(const engine::Ref<GuideView>& view) {
    instance() = view;
}

bool GuideView::init() {
    // The tutorial takes the dialogs' calls from when the town is built.
    guide();
    portraits_ = engine::Layer::create();
    effects_ = engine::Layer::create();

    lowerFrame_ = engine::Layer::create();
    lowerFrame_->addChild(pictureOr("CR_dn_mask.png", {0, 0}));
    lowerFrame_->setPosition(kLowerOut);
    lowerFrame_->setVisible(false);
    upperFrame_ = pictureOr("SY_up_mask.png", kUpperOut);
    upperFrame_->setVisible(false);
    addChild(upperFrame_);
    addChild(lowerFrame_);
    addChild(effects_);
    addChild(portraits_);

    hint_ = makeLabel(dataManager().text(kHintText), kHintSize, kHintAt, kHintColor);
    lowerFrame_->addChild(hint_);
    name_ = makeLabel({}, kNameSize, kNameAt, kNameColor);
    lowerFrame_->addChild(name_);
    text_ = engine::Label::create({}, kFont, kTextSize, kTextBox, engine::TextAlign::Left);
    text_->setAnchorPoint({0, 1});
    text_->setPosition(kTextAt);
    lowerFrame_->addChild(text_);

    battleHint_ = pictureOr("zb_tips.png", kBattleHintAt);
    battleHint_->setVisible(false);
    addChild(battleHint_, kBattleHintZ);

    canWait_ = true;
    continue_ = false;
    debounced_ = false;
    framesIn_ = false;
    setTouchEnabled(true);
    return true;
}

void GuideView::startGuide(const std::string& id) {
    if (!shown_.empty()) clearGuide();
    shown_.push_back(id);
    row_ = dataManager().getConfig(Table::Guide, id);

    if (id == kHandRow) {
        effects_->addChild(pictureOr("hand_shadow.png", kHandShadowAt));
        effects_->addChild(pictureOr("hand.png", kHandAt));
    }
    if (row_.integer("in") > 0) guideTown().comeIn(row_.text("in"));

    switch (static_cast<Kind>(row_.integer("type"))) {
        case Kind::Marker: showMarker(); break;
        case Kind::Talk: showTalk(); break;
        case Kind::Caption: showCaption(); break;
    }

    if (engine::toInt(id) == kOpeningRow) {
        guide().startGuide(GuideManager::kOpeningTalk);
        // The town's first talk brings the hero in with these.
        animatePacker().loadAnimations(dataManager().findResPath(kOpeningAnimations));
    }
}

void GuideView::showMarker() {
    if (framesIn()) slideOut();
    guideTown().lockMouse(false, true);

    marker_ = engine::Layer::create();
    if (engine::Node* map = guideTown().mapLayer()) {
        map->addChild(marker_, static_cast<int>(map->getChildren().size()) - 1);
    }
    const int icon = row_.integer("content");
    const char* frame = icon == kAsk ? "icon_ask.png" : icon == kNotice ? "icon_notice.png" : "icon_fight.png";
    const Row target = targetOf(storyRow());
    markerIcon_ = pictureOr(frame, {static_cast<float>(target.number("x")) - kMarkerLeftOfNpc, kMarkerY});
    marker_->addChild(markerIcon_);
    bounceMarker(target.text("ui") == dataManager().sceneId, kMarkerBounceHeight);
}

void GuideView::bounceMarker(bool inArea, float height) {
    marker_->stopAllActions();
    marker_->setVisible(inArea);
    if (!inArea) return;
    marker_->runAction(
        engine::RepeatForever::create(engine::JumpBy::create(kMarkerBounceSeconds, {0, 0}, height, kMarkerBounces)));
}

void GuideView::showTalk() {
    guideTown().lockMouse(true, true);
    if (!framesIn()) slideIn();
    text_->setString(row_.text("content"));

    int portrait = 0;
    if (row_.integer("direction") > 0) {
        const auto& player = dataManager().user;
        name_->setString(player ? player->getName() : std::string());
        portrait = player ? engine::toInt(player->getIcon()) : 0;
    } else {
        name_->setString(row_.text("direction"));
        portrait = row_.integer("icon");
    }
    if (portrait > 0) addFile(*portraits_, engine::concat(kPortraitFolder, portrait, ".png"));
}

void GuideView::showCaption() {
    if (framesIn()) slideOut();
    addFile(*effects_, kBackdrop);
    auto caption = makeLabel(row_.text("content"), kCaptionSize, kCaptionAt, kCaptionColor);
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setOpacity(0);
    caption->runAction(engine::Sequence::create(
        engine::FadeIn::create(kCaptionFadeIn), engine::Delay::create(kCaptionHold),
        engine::FadeOut::create(kCaptionFadeOut), engine::CallFunc::create([this] { finishShow(); })));
    effects_->addChild(caption);
}

void GuideView::doPlayGuide() {
    if (!shown_.empty()) shown_.pop_back();
    clearGuide();

    auto& session = dataManager();
    const Row story = storyRow();
    if (row_.integer("fight") > 0 && session.canFight) {
        requestBattle();
        release();
        return;
    }
    if (row_.integer("play") > 0) {
        session.call(Request::forPlayer("StoryService.playStory", session.user ? session.user->getStory() : ""));
        release();
        return;
    }
    if (row_.integer("next") > 0) {
        startGuide(row_.text("next"));
        return;
    }
    if (continue_) {
        startStoryStep();
        return;
    }
    if (shown_.empty()) {
        release();
        return;
    }
    const std::string beneath = shown_.back();
    shown_.pop_back();
    const int id = engine::toInt(beneath);
    if (id >= kOnceFirst && id <= kOnceLast) return;
    startGuide(beneath);
    if (story) guideTown().runTo(story);
}

void GuideView::playGuide() {
    if (row_.integer("next") > 0) {
        startGuide(row_.text("next"));
        return;
    }
    startStoryStep();
}

void GuideView::startStoryStep() {
    // An unknown story step has no first row and nothing to walk to.
    const Row story = storyRow();
    if (story.integer("guide") > 0) startGuide(story.text("guide"));
    if (story) guideTown().runTo(story);
    continue_ = false;
}

void GuideView::hideArrow() {
    if (!shown_.empty()) {
        clearGuide();
        shown_.pop_back();
    }
    const Row story = storyRow();
    if (story.integer("guide") > 0) startGuide(story.text("guide"));
}

GuideView::Arrival GuideView::checkGuide(const std::string& npc) {
    const Row story = storyRow();
    if (story.integer("target") != engine::toInt(npc)) return kNotTarget;
    if (row_.integer("fight") <= 0) {
        doPlayGuide();
        return kTalking;
    }
    if (battleHint_->isVisible() || !canWait_) return kBattle;

    canWait_ = false;
    runAction(engine::Sequence::create(engine::Delay::create(kBattleWaitSeconds),
                                       engine::CallFunc::create([this] { finishWaitCallback(); })));
    // The hint says a battle is on its way, so it shows only when the request has gone out.
    if (requestBattle()) battleHint_->setVisible(true);
    return kBattle;
}

bool GuideView::requestBattle() {
    // Sent only while no battle request is pending; an answer without a battle lets the next one through.
    return dataManager().callFight(Request::forPlayer("StoryService.fightStory", storyRow().text("target")));
}

void GuideView::switchSence(const std::string& area) {
    if (static_cast<Kind>(row_.integer("type")) != Kind::Marker || !marker_) return;
    bounceMarker(targetOf(storyRow()).text("ui") == area, kMarkerAreaBounceHeight);
}

void GuideView::clearGuide() {
    effects_->removeAllChildren();
    portraits_->removeAllChildren();
    if (marker_) {
        marker_->stopAllActions();
        marker_->removeFromParent();
        marker_ = nullptr;
        markerIcon_ = nullptr;
    }
}

void GuideView::finishShow() {
    doPlayGuide();
}

void GuideView::finishWaitCallback() {
    canWait_ = true;
}

void GuideView::canCallback() {
    debounced_ = false;
}

void GuideView::hideBattleHint() {
    battleHint_->setVisible(false);
}

bool GuideView::isBattleHintShown() const {
    return battleHint_->isVisible();
}

bool GuideView::framesIn() const {
    return framesIn_;
}

void GuideView::slideIn() {
    slide(true, kSlideInSeconds, kLowerIn, kUpperIn);
}

void GuideView::slideOut() {
    slide(false, kSlideOutSeconds, kLowerOut, kUpperOut);
}

void GuideView::slide(bool in, float seconds, engine::Point lower, engine::Point upper) {
    // While another screen covers the town the slide waits for it, and the frame keeps its old place until then; so
    // where the frame is going is what the last slide asked, not where it stands.
    framesIn_ = in;
    const auto move = [&](engine::Node& frame, engine::Point to) {
        frame.stopActionByTag(kSlideTag);
        frame.setVisible(true);
        // Out of view, the frame and its words are hidden too, so that nothing of the last talk stays on the scene.
        engine::Ref<engine::Action> action = engine::MoveTo::create(seconds, to);
        if (!in) action = engine::Sequence::create(std::move(action), engine::Hide::create());
        action->setTag(kSlideTag);
        frame.runAction(std::move(action));
    };
    move(*lowerFrame_, lower);
    move(*upperFrame_, upper);
}

void GuideView::release() {
    guideTown().lockMouse(false, true);
    slideOut();
}

void GuideView::touchesEnded(const std::vector<engine::Touch>& /*touches*/) {
    if (debounced_) return;
    if (row_.integer("type") > static_cast<int>(Kind::Talk)) return;
    // The last row's play has been reported and nothing is on show: a tap would only report it again.
    if (shown_.empty() && row_.integer("play") > 0) return;
    doPlayGuide();
    debounced_ = true;
    runAction(engine::Sequence::create(engine::Delay::create(kTouchDebounceSeconds),
                                       engine::CallFunc::create([this] { canCallback(); })));
}

}  // namespace rpg
