#include "heroes/OtherInfoLayer.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Request.h"
#include "core/VMatter.h"
#include "core/VSkill.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/Sprite.h"
#include "heroes/HeroRoster.h"
#include "heroes/HeroRules.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

struct Panel {
    engine::Size size;
    engine::Point at;
    /// Placed by the centre, or by the lower-left corner.
    bool centred;
};
constexpr Panel kPanels[] = {
    {{250, 200}, {155, 311}, true},
    {{730, 200}, {280, 210}, false},
    {{980, 130}, {30, 80}, false},
};
/// The figure stands behind the first column's equipment lines, on a plate of the middle tone that their light values
/// and dark names both read on.
constexpr engine::Point kBodyAt{345, 107};

constexpr engine::Point kLevelAt{40, 324};
constexpr engine::Point kNameAt{40, 357};
constexpr float kTitleSize = 36;
constexpr engine::Color3 kLevelColour{0, 211, 255};
/// At 26 points the longest caption ("Defense") ends before its value at x 110.
constexpr float kCaptionSize = 26;
constexpr float kValueSize = 32;
constexpr engine::Color3 kCaptionColour{83, 28, 6};
constexpr float kCaptionX = 40;
constexpr float kValueX = 110;
constexpr float kStarsY = 290, kAttackY = 263, kDefenseY = 236, kHpY = 209;
constexpr engine::Point kPowerCaptionAt{710, 480};
constexpr engine::Point kTypeCaptionAt{40, 170};
constexpr engine::Color3 kTypeCaptionColour{0, 0, 255};
constexpr engine::Point kTypeIconAt{172, 182};
constexpr float kStarX = 110, kStarStep = 30, kStarY = 295;

constexpr float kHeroY = 480;
constexpr float kBadgeY = 490;
constexpr float kHeroNameY = 428;
constexpr float kHeroNameSize = 22;
constexpr float kPointerY = 431;
constexpr float kPointerSeconds = 0.25f;

constexpr const char* kSkillFrames[] = {"lgf_bg_4.png", "lgf_bg_5.png", "lgf_bg_6.png"};
constexpr engine::Point kSkillFrameAt[] = {{90, 128}, {338, 128}, {692, 129}};
constexpr const char* kMatterFrames[] = {"lgf_bg_1.png", "lgf_bg_2.png", "lgf_bg_3.png", "lgf_bg_3.png"};
constexpr engine::Point kMatterFrameAt[] = {{338, 356}, {338, 260}, {692, 356}, {692, 260}};
constexpr float kSkillY = 128;
constexpr float kSkillFirstX = 90;

// Inside an icon, from its lower-left corner.
constexpr float kIconTextSize = 22;
constexpr engine::Point kSkillTitleAt{85, 54};
constexpr engine::Point kSkillTypeCaptionAt{100, 23};
constexpr engine::Point kSkillTypeAt{190, 24};
constexpr float kSkillTypeScale = 0.8f;
constexpr engine::Point kSkillPowerAt{100, 0};
constexpr engine::Color3 kValueColour{35, 255, 35};
constexpr engine::Point kMatterTitleAt{85, 53};
constexpr float kValueLineX = 100;
constexpr float kValueLineStep = 23;

constexpr engine::Point kExpFrameAt{140, 330};
constexpr engine::Point kExpBarAt{190, 342};
constexpr float kBarSeconds = 0.3f;
constexpr engine::Point kFriendAt{780, 430};

// Text ids.
constexpr int kStarsText = 40011;
constexpr int kAttackText = 40005;
constexpr int kDefenseText = 40006;
constexpr int kHpText = 40007;
constexpr int kPowerCaption = 40220;
constexpr int kTypeText = 40012;
constexpr int kPowerText = 40054;

engine::Point linePlace(int place, float y) {
    return {120.0f * static_cast<float>(place) + 280, y};
}

/// Equipment slot 1 to 4, two columns of two; skill slot 2 and 3 stand in the same columns.
float slotX(int slot) {
    const int column = (slot - 1) / 2;
    return 338.0f + 355.0f * static_cast<float>(column);
}

engine::Ref<engine::Label> valueLabel(engine::Point at, float size, engine::Color3 colour) {
    return makeLabel("", size, at, colour);
}

/// A picture file by its centre, carrying its record's id.
engine::Ref<engine::Sprite> makeIcon(const std::string& path, engine::Point centre, const std::string& id) {
    auto icon = engine::Sprite::createWithFile(dataManager().findResPath(path));
    if (!icon) return nullptr;
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(centre);
    icon->setName(id);
    return icon;
}

}  // namespace

engine::Ref<OtherInfoLayer> OtherInfoLayer::create() {
    return engine::makeNode<OtherInfoLayer>();
}

OtherInfoLayer::OtherInfoLayer() = default;
OtherInfoLayer::~OtherInfoLayer() = default;

bool OtherInfoLayer::init() {
    setKeypadEnabled(true);
    const DataManager& data = dataManager();

    auto panels = engine::Node::create();
    for (const Panel& panel : kPanels) {
        auto frame = makePanel("grid_frame.png", panel.size, panel.at);
        if (!frame) continue;
        if (!panel.centred) frame->setAnchorPoint({0, 0});
        panels->addChild(std::move(frame));
    }
    addChild(std::move(panels));
    if (auto body = makePicture("renti.png", kBodyAt)) addChild(std::move(body));

    auto level = valueLabel(kLevelAt, kTitleSize, kLevelColour);
    auto name = valueLabel(kNameAt, kTitleSize, engine::kBlack);
    auto attack = valueLabel({kValueX, kAttackY}, kValueSize, engine::kBlack);
    auto defense = valueLabel({kValueX, kDefenseY}, kValueSize, engine::kBlack);
    auto hp = valueLabel({kValueX, kHpY}, kValueSize, engine::kBlack);
    if (!level || !name || !attack || !defense || !hp) return false;
    levelLabel_ = level.get();
    nameLabel_ = name.get();
    attackLabel_ = attack.get();
    defenseLabel_ = defense.get();
    hpLabel_ = hp.get();
    addChild(std::move(level));
    addChild(std::move(name));
    const struct {
        int text;
        float y;
    } captions[] = {{kStarsText, kStarsY}, {kAttackText, kAttackY}, {kDefenseText, kDefenseY}, {kHpText, kHpY}};
    for (const auto& caption : captions)
        addLabel(*this, data.text(caption.text), kCaptionSize, {kCaptionX, caption.y}, kCaptionColour);
    addChild(std::move(attack));
    addChild(std::move(defense));
    addChild(std::move(hp));
    addLabel(*this, data.text(kPowerCaption), kValueSize, kPowerCaptionAt, kCaptionColour);
    addLabel(*this, data.text(kTypeText), kValueSize, kTypeCaptionAt, kTypeCaptionColour);

    auto lineup = engine::Node::create();
    auto matterFrames = engine::Node::create();
    auto skillFrames = engine::Node::create();
    auto names = engine::Node::create();
    auto icons = engine::Node::create();
    auto matters = engine::Node::create();
    auto skills = engine::Node::create();
    for (int place = 1; place <= heroes::kLineUpPlaces; ++place) {
        if (auto frame = makePicture("npc_head_bg.png", linePlace(place, kHeroY))) {
            frame->setAnchorPoint({0.5f, 0.5f});
            frame->setTag(place);
            lineup->addChild(std::move(frame));
        }
        if (auto badge = makePicture("panel_" + std::to_string(place) + ".png", linePlace(place, kBadgeY)))
            addChild(std::move(badge));
    }
    for (int slot = 0; slot < heroes::kSkillSlots; ++slot) {
        if (auto frame = makePicture(kSkillFrames[slot], kSkillFrameAt[slot])) {
            frame->setAnchorPoint({0.5f, 0.5f});
            frame->setTag(slot + 1);
            skillFrames->addChild(std::move(frame));
        }
    }
    for (int slot = 0; slot < heroes::kEquipmentSlots; ++slot) {
        if (auto frame = makePicture(kMatterFrames[slot], kMatterFrameAt[slot])) {
            frame->setAnchorPoint({0.5f, 0.5f});
            frame->setTag(slot + 1);
            matterFrames->addChild(std::move(frame));
        }
    }
    heroNames_ = names.get();
    heroIcons_ = icons.get();
    matterIcons_ = matters.get();
    skillIcons_ = skills.get();
    addChild(std::move(lineup));
    addChild(std::move(matterFrames));
    addChild(std::move(skillFrames));
    addChild(std::move(names));
    addChild(std::move(icons));
    addChild(std::move(matters));
    addChild(std::move(skills));

    if (auto frame = makePicture("UI_lgf_exp_dn.png", kExpFrameAt)) addChild(std::move(frame));
    if (auto bar = engine::ProgressBar::createWithFrameName("UI_lgf_exp_up.png")) {
        bar->setType(engine::ProgressType::Bar);
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setPosition(kExpBarAt);
        expBar_ = bar.get();
        addChild(std::move(bar));
    }
    if (auto pointer = engine::Sprite::createWithFrameName("point.png")) {
        pointer->setAnchorPoint({0.5f, 1});
        pointer->setVisible(false);
        pointer_ = pointer.get();
        addChild(std::move(pointer));
    }
    auto decor = engine::Node::create();
    heroDecor_ = decor.get();
    addChild(std::move(decor));

    if (auto friendButton = makeButton(
            "btn_friend_normal.png", "btn_friend_over.png", kFriendAt, [this](engine::Node*) { menuFriendCallback(); },
            "btn_friend_dis.png"))
        addChild(engine::Menu::create(std::move(friendButton)));

    setTouchEnabled(true);
    return true;
}

void OtherInfoLayer::setRoster(std::unique_ptr<HeroRoster> roster) {
    // A second answer shows in place of the first, not beside it.
    roster_ = std::move(roster);
    selected_ = nullptr;
    updateHeros();
    const auto& heroes = roster_->heroes();
    const VUser* first = heroes.empty() ? nullptr : heroes.front().get();
    setTarget(first);
    updateSkills();
    updateMatters();
    if (pointer_ != nullptr) {
        pointer_->stopAllActions();
        pointer_->setVisible(first != nullptr);
        if (first != nullptr) pointer_->setPosition(linePlace(positionOf(first->getPosition()), kPointerY));
    }
}

void OtherInfoLayer::updateHeros() {
    heroIcons_->removeAllChildren();
    heroNames_->removeAllChildren();
    for (const VUser* hero : roster_->lineUp()) {
        const int place = positionOf(hero->getPosition());
        if (place > heroes::kLineUpPlaces) continue;
        if (auto icon = makeIcon("npc/icon/" + hero->getIcon() + ".png", linePlace(place, kHeroY), hero->getID()))
            heroIcons_->addChild(std::move(icon));
        if (auto name = makeLabel(hero->getName(), kHeroNameSize, linePlace(place, kHeroNameY), engine::kBlack)) {
            name->setAnchorPoint({0.5f, 0});
            heroNames_->addChild(std::move(name));
        }
    }
}

void OtherInfoLayer::setTarget(const VUser* hero) {
    heroDecor_->removeAllChildren();
    selected_ = hero;
    if (hero == nullptr) {
        for (engine::Label* label : {nameLabel_, levelLabel_, attackLabel_, defenseLabel_, hpLabel_})
            label->setString("");
        if (expBar_ != nullptr) expBar_->setPercentage(0);
        return;
    }
    const DataManager& data = dataManager();
    nameLabel_->setString(hero->getName());
    nameLabel_->setColor(getTypeColor(hero->grade));
    levelLabel_->setString("Lv" + std::to_string(hero->getLevel()));
    if (expBar_ != nullptr) {
        const Row level = data.getConfig(Table::Level, hero->getLevel());
        expBar_->stopAllActions();
        expBar_->runAction(
            engine::ProgressTo::create(kBarSeconds, heroes::barPercent(hero->getExp(), level.integer("exp"))));
    }
    if (auto type = makePicture("icon_type_" + hero->getType() + ".png", kTypeIconAt))
        heroDecor_->addChild(std::move(type));
    // A hero has at most five stars, whatever the server says.
    for (int i = 0; i < std::min(hero->getStar(), 5); ++i) {
        if (auto star = makePicture("star.png", {kStarX + kStarStep * static_cast<float>(i), kStarY}))
            heroDecor_->addChild(std::move(star));
    }
    attackLabel_->setString(hero->getGJ());
    defenseLabel_->setString(hero->getFY());
    hpLabel_->setString(std::to_string(hero->getHp()));
}

void OtherInfoLayer::updateSkills() {
    skillIcons_->removeAllChildren();
    if (selected_ == nullptr) return;
    const DataManager& data = dataManager();
    for (const VSkill* skill : roster_->heldBy(selected_->getID())) {
        const int slot = positionOf(skill->getPosition());
        if (slot > heroes::kSkillSlots) continue;
        const engine::Point at{slot == 1 ? kSkillFirstX : slotX(slot), kSkillY};
        auto icon = makeIcon("skill/" + skill->getIcon() + ".png", at, skill->getID());
        if (!icon) continue;
        addLabel(*icon, "Lv" + skill->getLevel() + " " + skill->getName(), kIconTextSize, kSkillTitleAt,
                 engine::kBlack);
        addLabel(*icon, data.text(kTypeText), kIconTextSize, kSkillTypeCaptionAt, engine::kBlack);
        if (auto type = makePicture("icon_type_" + skill->getType() + ".png", kSkillTypeAt)) {
            type->setScale(kSkillTypeScale);
            icon->addChild(std::move(type));
        }
        addLabel(*icon, joinWithBlank(data.text(kPowerText), skill->getWeili()), kIconTextSize, kSkillPowerAt,
                 kValueColour);
        skillIcons_->addChild(std::move(icon));
    }
}

void OtherInfoLayer::updateMatters() {
    matterIcons_->removeAllChildren();
    if (selected_ == nullptr) return;
    const DataManager& data = dataManager();
    for (const VMatter* item : roster_->wornBy(selected_->getID())) {
        const int slot = positionOf(item->getPosition());
        if (slot > heroes::kEquipmentSlots) continue;
        const engine::Point at{slotX(slot), 356.0f - 96.0f * static_cast<float>((slot - 1) % 2)};
        auto icon = makeIcon("matter/" + item->getIconId() + ".png", at, item->getID());
        if (!icon) continue;
        addLabel(*icon, item->getName() + "  (Lv " + item->getDuan() + ")", kIconTextSize, kMatterTitleAt,
                 engine::kBlack);
        const struct {
            int text;
            int base;
            int bonus;
        } values[] = {
            {kAttackText, item->getBaseAttack(), item->getAddAttack()},
            {kDefenseText, item->getBaseDefense(), item->getAddDefense()},
            {kHpText, item->getBaseHp(), item->getAddHp()},
        };
        int line = 0;
        for (const auto& value : values) {
            if (value.base <= 0) continue;
            addLabel(*icon, data.text(value.text) + " +" + std::to_string(std::int64_t{value.base} + value.bonus),
                     kIconTextSize, {kValueLineX, kValueLineStep * static_cast<float>(line++)}, kValueColour);
        }
        matterIcons_->addChild(std::move(icon));
    }
}

void OtherInfoLayer::touchesBegan(const std::vector<engine::Touch>& touches) {
    if (std::ranges::find(kTouchSteps, guide().currentStep()) != std::end(kTouchSteps)) guide().playGuide();
    if (touches.empty() || !roster_) return;
    const engine::Point at = touches.front().location;
    for (const auto& child : heroIcons_->getChildren()) {
        const engine::Point centre = child->getPosition();
        if (std::hypot(centre.x - at.x, centre.y - at.y) >= heroes::kPickRadius) continue;
        const VUser* hero = roster_->hero(child->getName());
        if (hero == nullptr) return;
        if (guide().currentStep() == kPickStep) guide().playGuide();
        setTarget(hero);
        updateMatters();
        updateSkills();
        pointer_->stopAllActions();
        pointer_->setVisible(true);
        pointer_->runAction(engine::MoveTo::create(kPointerSeconds, {centre.x, kPointerY}));
        return;
    }
}

void OtherInfoLayer::menuFriendCallback() {
    const Request request = Request::forPlayer("FriendService.addFirend", targetUid_);
    engine::logMessage("friend request: ", request.body());
    dataManager().call(request);
}

void OtherInfoLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
