// The display's player values: the portrait panel, the level and what it unlocks, the row of activity buttons, the
// story target, the combat-power notice and the new skill's flight.

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/widgets/ProgressBar.h"
#include "town/FeatureMenu.h"
#include "town/IdlePanel.h"
#include "town/NpcsPath.h"
#include "town/UIView.h"
#include "ui/GuideManager.h"
#include "ui/SysMsgLayer.h"

namespace rpg {

namespace {

using Handler = void (UIView::*)(engine::Node*);

constexpr engine::Point kVipLevelPlace{49, 460};
constexpr float kNewTargetPortraitScale = 1.2f;

// The handler is a pointer to a member, not a bound function, so the table can be constexpr;
// `updateLevel` binds it to the view when it makes the button.
struct FeatureLook {
    hudrules::Feature feature;
    const char* normal;
    const char* pressed;
    Handler handler;
};
// Looked up by feature, so the order of the rows does not matter: the menu's order is that of
// `featuresFor`. A feature without a row gets no button.
constexpr FeatureLook kFeatures[] = {
    {hudrules::Feature::Hero, "UI_btn_student.png", "UI_btn_student_over.png", &UIView::menuHeroCallback},
    {hudrules::Feature::Repair, "UI_btn_repair.png", "UI_btn_repair_over.png", &UIView::menuRepairCallback},
    {hudrules::Feature::Skill, "UI_btn_skill.png", "UI_btn_skill_over.png", &UIView::menuSkillCallback},
    {hudrules::Feature::Shop, "UI_btn_shop.png", "UI_btn_shop_over.png", &UIView::menuShopCallback},
    {hudrules::Feature::Tour, "UI_btn_wa_normal.png", "UI_btn_wa_over.png", &UIView::menuTourCallback},
    {hudrules::Feature::Package, "UI_btn_package.png", "UI_btn_package_over.png", &UIView::menuPackageCallback},
    {hudrules::Feature::Books, "UI_btn_bamai_normal.png", "UI_btn_bamai_over.png", &UIView::menuTechCallback},
    {hudrules::Feature::Study, "UI_btn_study_normal.png", "UI_btn_study_over.png", &UIView::menuStudyCallback},
    {hudrules::Feature::Drive, "UI_btn_ma_normal.png", "UI_btn_ma_over.png", &UIView::menuDriveCallback},
    {hudrules::Feature::Friends, "UI_btn_friend_normal.png", "UI_btn_friend_over.png", &UIView::menuFriendCallback},
};
// The combat-power notice: a shadowed line that rises over the town's bottom and fades.
constexpr int kZhanliText = 40283;
constexpr engine::Point kZhanliNoticePlace{512, 75};
constexpr float kZhanliNoticeSize = 45;
// One point right of the text and one below it, measured inside the notice's layer.
constexpr engine::Point kZhanliShadowPlace{1, -1};
constexpr engine::Color3 kZhanliColor{255, 230, 0};
constexpr float kZhanliStaySeconds = 2;
constexpr float kZhanliFadeSeconds = 1;

// The new skill's icon flies from the middle of the screen to the feature menu.
constexpr const char* kNewSkillIcon = "skill/5001.png";
constexpr float kNewSkillScale = 0.8f;
constexpr engine::Point kNewSkillFrom{480, 256};
constexpr engine::Point kNewSkillTo{780, 60};
constexpr float kNewSkillSeconds = 0.7f;
constexpr int kNewSkillStep = 700021;

// The experience bar fills in this long, or, when a level-up wrapped it, fills up, empties and fills again.
constexpr float kExpFillSeconds = 1.2f;
// Filling, emptying and filling again takes 0.6 + 0.01 + 0.6 = 1.21 seconds, about as long as a
// plain fill.
constexpr float kExpWrapSeconds = 0.6f;
constexpr float kExpEmptySeconds = 0.01f;

// The tutorial's screens on which the display redraws the current step.
constexpr int kGuideTown = static_cast<int>(GuideScene::Town);
constexpr int kGuideTownNoMenu = static_cast<int>(GuideScene::TownNoMenu);
// The result can be null when the picture can't be loaded, so the caller has to check it.
engine::Ref<engine::Sprite> fileSprite(std::string_view path) {
    return engine::Sprite::createWithFile(dataManager().findResPath(path));
}

}  // namespace

// Redraws the values from the session's user, which must be set. The feature menu and the activity
// buttons are not touched here; they belong to `updateLevel`.
void UIView::updateValue() {
    auto& session = dataManager();
    const VUser& player = *session.user;

    // The layer holds nothing but the VIP picture, so it is emptied first; without that, each
    // update would stack another picture on the last. If the new one can't be made, the layer
    // stays empty.
    vipLayer_->removeAllChildren();
    if (auto vip = makePicture("vip_" + player.getVIP() + ".png", kVipLevelPlace)) vipLayer_->addChild(vip);
    nameLabel_->setString(player.getName());

    const int level = player.getLevel();
    const int guideScene = guide().checkIn();
    // Redraws the tutorial's current step on the two town screens only; on other screens the
    // tutorial is left as it is.
    if (guideScene == kGuideTown || guideScene == kGuideTownNoMenu) guide().startGuide(GuideManager::kRedraw);
    // Must run before `lastLevel_` is overwritten below, because `reactToLevel` compares the old
    // level with the new one.
    if (level != lastLevel_) reactToLevel(level);
    showExperience(player.getExp(), level);

    // Stamina is kept as text. A negative amount is shown as 0, so "-3" gives "0", while "25" is
    // shown unchanged.
    staminaLabel_->setString(engine::toInt(player.getPhysical()) < 0 ? "0" : player.getPhysical());
    goldLabel_->setString(toWan(player.getGold(), session.tables));
    silverLabel_->setString(toWan(player.getSilver(), session.tables));
    powerLabel_->setString(toWan(player.getPower(), session.tables));
    // From here on the level counts as shown, and the next update with the same level skips
    // `reactToLevel`.
    lastLevel_ = level;
    zhanliLabel_->setString(toShiWan(player.getZhanli(), session.tables));
}

// Runs only when the level differs from the last one shown. The rules are asked with both levels,
// so a jump over several levels can still be recognised as crossing a threshold.
void UIView::reactToLevel(int level) {
    auto& session = dataManager();
    levelLabel_->setString(std::to_string(level));
    if (hudrules::startsGiftGlow(lastLevel_, level)) {
        // The ring is a child of the gift button and may be missing. One that already runs an
        // action is left alone, so the glow is not started twice.
        auto* ring = getButton(HudButton::Gift)->getChildByTag(kGlowTag);
        if (ring != nullptr && ring->numberOfRunningActions() == 0) glow(ring);
    }
    // The load is tried only when the level change enters the second story. A failure is logged
    // and the rest of the level-up goes on.
    if (hudrules::entersSecondStory(lastLevel_, level) && !session.tables.loadSecondStory())
        engine::logMessage("the second story could not be loaded");
    // The first values shown are no level-up.
    if (lastLevel_ <= 0) return;
    // There may be no town map at this moment; the level effect is then skipped, but the tutorial
    // step below still starts.
    auto* map = NpcsPath::getInstance();
    if (map != nullptr) map->runLevelEffect();
    // The level's row can name a tutorial step; zero or less means that this level starts none.
    const int step = session.getConfig(Table::Level, level).integer("guide");
    if (step > 0) {
        guide().startGuide(step);
        if (map != nullptr) map->stopNpc();
    }
}

// Shows the experience as text and as a bar. It compares with `lastExp_` to choose the bar's
// movement, so that field is updated last.
void UIView::showExperience(int exp, int level) {
    const Row row = dataManager().getConfig(Table::Level, level);
    const std::string need = row.text("exp");
    // A level whose row names no amount shows 0 as the need: with 50 points the text is "50/0",
    // and with a need of 200 it is "50/200".
    expLabel_->setString(std::to_string(exp) + "/" + (need.empty() ? "0" : need));
    const float percent = hudrules::expPercent(exp, row.integer("exp"));
    // Experience that fell since the last call is taken as a level-up that started the count anew.
    // Going from 180 to 20 runs the bar to full, drops it to zero and fills it to the new
    // percentage; going from 20 to 60 moves it there directly.
    if (exp >= lastExp_) {
        expBar_->runAction(engine::ProgressTo::create(kExpFillSeconds, percent));
    } else {
        // The short middle step takes the bar to zero, so that the last step fills upwards instead
        // of sliding back from full.
        expBar_->runAction(engine::Sequence::create(engine::ProgressTo::create(kExpWrapSeconds, hudrules::kFullBar),
                                                    engine::ProgressTo::create(kExpEmptySeconds, 0),
                                                    engine::ProgressTo::create(kExpWrapSeconds, percent)));
    }
    lastExp_ = exp;
}

// Applies what the current level unlocks: first the feature menu, built anew from the rules, then
// the single buttons and idle panels. It can be called again at any time, since each value is set
// outright and not toggled.
void UIView::updateLevel() {
    auto& session = dataManager();
    const int level = session.user->getLevel();
    std::vector<engine::Ref<engine::MenuItem>> entries;
    for (const hudrules::Feature feature : hudrules::featuresFor(level, session.tables)) {
        for (const FeatureLook& look : kFeatures) {
            if (look.feature != feature) continue;
            // The lambda outlives this loop, so it captures its own copy of the member pointer.
            const Handler handler = look.handler;
            auto entry = makeButton(look.normal, look.pressed, {0, 0},
                                    [this, handler](engine::Node* sender) { (this->*handler)(sender); });
            // A button that could not be made is left out, and the others are still shown.
            if (entry) entries.push_back(std::move(entry));
        }
    }
    featureMenu_->setEntries(entries);

    const auto unlocks = hudrules::unlocksFor(level, session.tables);
    getButton(HudButton::Arena)->setVisible(unlocks.arena);
    getButton(HudButton::Home)->setVisible(unlocks.home);
    // Unlike its neighbours this button is switched on and off, not hidden, so it stays in its
    // place before it is unlocked.
    getButton(HudButton::Zhanli)->setEnabled(unlocks.zhanli);
    getButton(HudButton::Branch)->setVisible(unlocks.branch);
    getButton(HudButton::Fuben)->setVisible(unlocks.fuben);
    getButton(HudButton::Lake)->setVisible(unlocks.lake);
    branchPanel_->setVisible(unlocks.branchPanel);
    studyPanel_->setVisible(unlocks.studyPanel);
    // The activity row depends on the level as well, so it is laid out again here.
    updateActivity();
}

// Lays out the activity buttons by level, gift state and first-charge state. The rule gives only
// horizontal places; each button keeps its own height.
void UIView::updateActivity() {
    auto& session = dataManager();
    const auto row = hudrules::activityRow(session.user->getLevel(), session.tables, highGift_, firstCharge_);
    // A place without a value means that the button is not offered: it is hidden and keeps its old
    // position. With a value it is shown and moved there.
    const auto place = [this](HudButton id, std::optional<float> x) {
        engine::MenuItem* button = getButton(id);
        button->setVisible(x.has_value());
        if (x) button->setPosition(*x, button->getPositionY());
    };
    place(HudButton::Escort, row.escort);
    place(HudButton::Lottery, row.lottery);
    place(HudButton::HighGift, row.highGift);
    place(HudButton::FirstCharge, row.firstCharge);
    engine::MenuItem* online = getButton(HudButton::OnlineReward);
    // Only moved, never shown or hidden here: `menuLQZXJLcallback` hides this button after the
    // last reward, and a new layout must not bring it back.
    online->setPosition(row.onlineReward, online->getPositionY());
}

void UIView::takeHighGift() {
    // `activityRow` reads this mark, so it must be set before the row is laid out again.
    highGift_ = 1;
    updateActivity();
}

// An empty row changes nothing: the old target, its text and its portrait stay.
void UIView::setTask(const Row& story) {
    if (!story) return;
    story_ = story;
    taskLabel_->setString(story.text("content"));
    // The text is already in place by now, so a missing portrait is only logged.
    if (!showTargetPortrait(story, kNewTargetPortraitScale)) engine::logMessage("no portrait for the story target");
}

bool UIView::isNoticeBoardShown() const {
    return noticeBoard_->isVisible();
}

// Each call makes a layer of its own that removes itself, so a second notice can appear while the
// first is still up. With a value of 1200 and a gain of 50 the line ends in "+50".
void UIView::showZhanli(int value, int gain) {
    const std::string text =
        joinWithBlank(dataManager().text(kZhanliText), std::to_string(value)) + " +" + std::to_string(gain);
    auto notice = engine::Layer::create();
    auto shadow = makeLabel(text, kZhanliNoticeSize, kZhanliShadowPlace);
    auto line = makeLabel(text, kZhanliNoticeSize, {0, 0}, kZhanliColor);
    // Nothing has been added to the view yet, so leaving here drops the layer and whichever label
    // was made.
    if (!shadow || !line) return;
    notice->setPosition(kZhanliNoticePlace);
    // The shadow is added first so that the coloured line is drawn over it.
    for (const auto& label : {shadow, line}) {
        label->setAnchorPoint({0.5f, 0});
        notice->addChild(label);
    }
    // The notice stays for 2 seconds and fades for 1, so it is removed after 3. The callback gets
    // the layer it ran on, and no field has to remember it.
    notice->runAction(
        engine::Sequence::create(engine::Delay::create(kZhanliStaySeconds), engine::FadeOut::create(kZhanliFadeSeconds),
                                 engine::CallFunc::create([this](engine::Node* done) { finishCallback(done); })));
    addChild(notice);
}

// Detaching comes last, because the parent's reference may be the one that keeps the notice alive.
void UIView::finishCallback(engine::Node* notice) {
    notice->stopAllActions();
    notice->removeAllChildren();
    notice->removeFromParent();
}

// Starts the flight and remembers it in `skillFlight_`; the tutorial goes on only when
// `stopAnimation` runs at its end. If the icon can't be loaded there is no flight, and that step
// is not started from here.
void UIView::moveSkillClip() {
    auto flight = engine::Layer::create();
    auto icon = fileSprite(kNewSkillIcon);
    if (!icon) return;
    // With the anchor in its lower left corner the icon extends right and up from the layer's
    // position, so the two flight points name that corner.
    icon->setAnchorPoint({0, 0});
    flight->addChild(icon);
    flight->setScale(kNewSkillScale);
    flight->setPosition(kNewSkillFrom);
    flight->runAction(engine::Sequence::create(engine::MoveTo::create(kNewSkillSeconds, kNewSkillTo),
                                               engine::CallFunc::create([this] { stopAnimation(); })));
    // `stopAnimation` needs this pointer to find the flight; the view holds the layer itself as
    // its child.
    skillFlight_ = flight.get();
    addChild(flight);
}

// Ends the flight, whether it has arrived or is cut short. Clearing the pointer makes a second
// call do nothing, so one flight starts the tutorial step once.
void UIView::stopAnimation() {
    if (skillFlight_ == nullptr) return;
    skillFlight_->stopAllActions();
    skillFlight_->removeFromParent();
    skillFlight_ = nullptr;
    // Started after the icon is gone and the pointer is cleared, so the step begins with no flight
    // pending.
    guide().startGuide(kNewSkillStep);
}

}  // namespace rpg
