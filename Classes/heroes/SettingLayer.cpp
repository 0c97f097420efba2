/*
 * Builds the fixed parts of the hero screen once, then redraws the changing parts from the roster.
 * init makes the main menu first and runs the five build steps, which leave borrowed pointers to
 * nodes that their parents own. setRoster fills the screen, and ready_ turns true at its end. A
 * hero redraw runs from updateHeros through select to setTarget, and select redraws items and
 * skills when the selected id changes. The player's level decides which panels, locks and star
 * controls appear.
 */
#include "heroes/SettingLayer.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/Sprite.h"
#include "heroes/HeroRules.h"
#include "heroes/SettingLayerLayout.h"
#include "ui/DialogManager.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"

namespace rpg {

using namespace heroes;

namespace {

// Gives the label to the parent and, when kept is given, stores a borrowed pointer there. If no
// label can be made, *kept stays as it was and nothing is added.
void addLabel(engine::Node& parent, const std::string& text, float size, engine::Point at,
              engine::Color3 colour = engine::kBlack, engine::Label** kept = nullptr) {
    auto label = makeLabel(text, size, at, colour);
    if (!label) return;
    if (kept != nullptr) *kept = label.get();
    parent.addChild(std::move(label));
}

/// A menu item of the arrow images turned to point left.
engine::Ref<engine::MenuItemImage> makeArrow(engine::Point at, bool mirrored, engine::MenuCallback onTap) {
    auto arrow = makeButton("btn_arrow_right_normal.png", "btn_arrow_right_over.png", at, std::move(onTap),
                            "btn_arrow_right_dis.png");
    if (arrow && mirrored) arrow->setScaleX(-1);
    return arrow;
}

engine::Ref<engine::Node> makeGroup(engine::Point at = {}) {
    auto group = engine::Node::create();
    group->setPosition(at);
    return group;
}

/// A frame centred on each slot, tagged with the slot's number from 1.
engine::Ref<engine::Node> makeSlotFrames(std::span<const char* const> frames, engine::Point (*place)(int)) {
    auto group = makeGroup();
    for (int slot = 1; slot <= static_cast<int>(frames.size()); ++slot) {
        // A picture that cannot be made leaves a gap, and later frames keep their own numbers:
        // with the second missing, the tags run 1, 3, 4 and so on.
        if (auto frame = makePicture(frames[static_cast<std::size_t>(slot - 1)], place(slot))) {
            frame->setAnchorPoint({0.5f, 0.5f});
            frame->setTag(slot);
            group->addChild(std::move(frame));
        }
    }
    return group;
}

}  // namespace

engine::Ref<SettingLayer> SettingLayer::create() {
    return engine::makeNode<SettingLayer>();
}

bool SettingLayer::init() {
    setKeypadEnabled(true);
    ready_ = false;
    auto menu = engine::Menu::create();
    mainMenu_ = menu.get();
    addChild(std::move(menu), Depth::MainMenu);
    // The steps add their buttons to mainMenu_, so the menu has to exist by now. The first step
    // that fails ends the chain, and init returns false.
    if (!buildHeroPanel() || !buildRows() || !buildSlots() || !buildBag() || !buildImprovePanel()) return false;
    heroPage_ = 0;
    bagPage_ = 0;
    setTouchEnabled(true);
    return true;
}

bool SettingLayer::buildHeroPanel() {
    const DataManager& data = dataManager();
    const int level = playerLevel();

    if (auto back = makePicture("nametext_bg.png", kNameBackAt)) addChild(std::move(back), Depth::NameBack);
    auto name = makeLabel("", kNameSize, kNameAt, engine::kBlack);
    auto levelLabel = makeLabel("", kNameSize, kLevelAt, kCaptionColour);
    if (!name || !levelLabel) return false;
    // The raw pointer is taken before the move below, which hands ownership to the layer;
    // afterwards the local reference can no longer supply it. The same order holds for the other
    // nodes kept in members.
    labels_.name = name.get();
    labels_.level = levelLabel.get();
    addChild(std::move(levelLabel), Depth::LevelLabel);
    addChild(std::move(name), Depth::NameLabel);

    auto captions = makeGroup();
    for (const auto& caption : kCaptions)
        addLabel(*captions, data.text(caption.text), kCaptionSize, caption.at, kCaptionColour);
    addLabel(*captions, "", kValueSize, kAttackAt, engine::kBlack, &labels_.attack);
    addLabel(*captions, "", kValueSize, kDefenseAt, engine::kBlack, &labels_.defense);
    addLabel(*captions, "", kValueSize, kHpAt, engine::kBlack, &labels_.hp);
    addChild(std::move(captions), Depth::Captions);

    auto more = makeGroup();
    for (const auto& caption : kMoreCaptions)
        addLabel(*more, data.text(caption.text), kCaptionSize, caption.at, kCaptionColour);
    addLabel(*more, "", kValueSize, kBodyAt, engine::kBlack, &labels_.body);
    addLabel(*more, "", kValueSize, kForceAt, engine::kBlack, &labels_.force);
    addLabel(*more, "", kValueSize, kSwordAt, engine::kBlack, &labels_.sword);
    // Both panels start hidden; setTarget shows one of the two by the player's level.
    more->setVisible(false);
    morePanel_ = more.get();
    addChild(std::move(more), Depth::MorePanel);

    auto less = makeGroup();
    addLabel(*less, data.text(kTypeCaption), kCaptionSize, kTypeCaptionAt, kCaptionColour);
    less->setVisible(false);
    lessPanel_ = less.get();
    addChild(std::move(less), Depth::LessPanel);

    if (auto frame = makePicture("UI_lgf_exp_dn.png", kExpFrameAt)) addChild(std::move(frame), Depth::ExpFrame);
    if (auto bar = engine::ProgressBar::createWithFrameName("UI_lgf_exp_up.png")) {
        bar->setType(engine::ProgressType::Bar);
        // The midpoint at the left and a change rate of 1 by 0 make the bar fill from left to
        // right at full height.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        bar->setPosition(kExpBarAt);
        expBar_ = bar.get();
        addChild(std::move(bar), Depth::ExpBar);
    }
    if (auto body = makePicture("renti.png", kBodyPictureAt)) addChild(std::move(body), Depth::Body);

    // The buttons of the lower left stand higher for a player who has no body, force and sword rows to show.
    const float buttonsY = level > kMorePanelAbove ? kButtonsLowY : kButtonsHighY;
    auto better = makeButton("btn_ts_normal.png", "btn_ts_over.png", {kBetterX, buttonsY},
                             [this](engine::Node*) { menuBetterCallback(); });
    auto remove = makeButton(
        "btn_remove_normal.png", "btn_remove_over.png", {kRemoveX, buttonsY},
        [this](engine::Node*) { menuRemoveNpcCallback(); }, "btn_remove_dis.png");
    auto mount = makeButton(
        "btn_qima_normal.png", "btn_qima_over.png", kMountAt, [this](engine::Node*) { menuQimaCallback(); },
        "btn_qima_dis.png");
    if (!better || !remove || !mount) return false;
    // The test is strict: a player exactly at kMountAbove still gets a disabled button.
    mount->setEnabled(level > kMountAbove);
    // The mount's picture is a child of its button, so it moves with it. Without a player, or with
    // a car id that yields no positive number, the button stays bare.
    if (const VUser* player = data.user.get(); player != nullptr && positionOf(player->getCar()) > 0) {
        const std::string icon = data.getConfig(Table::Car, player->getCar()).text("icon_id");
        if (auto picture = engine::Sprite::createWithFile(data.findResPath("ma/icon/" + icon + ".png"))) {
            picture->setAnchorPoint({0, 0});
            picture->setPosition(kMountIconAt);
            mount->addChild(std::move(picture));
        }
    }
    buttons_.better = better.get();
    buttons_.remove = remove.get();
    buttons_.mount = mount.get();
    mainMenu_->addChild(std::move(better));
    mainMenu_->addChild(std::move(remove));
    mainMenu_->addChild(std::move(mount));
    return true;
}

bool SettingLayer::buildRows() {
    auto frames = makeGroup();
    for (int place = 1; place <= kLineUpPlaces; ++place) {
        if (auto frame = makePicture("npc_head_bg.png", lineUpFrame(place))) {
            frame->setAnchorPoint({0.5f, 0.5f});
            frame->setTag(place);
            frames->addChild(std::move(frame));
        }
        const std::string badge = "panel_" + std::to_string(place) + ".png";
        if (auto number = makePicture(badge, lineUpBadge(place))) addChild(std::move(number), Depth::PlaceBadges);
    }
    lineupFrames_ = frames.get();
    addChild(std::move(frames), Depth::LineupFrames);

    auto pointer = engine::Sprite::createWithFrameName("point.png");
    if (pointer) {
        pointer->setAnchorPoint({0.5f, 1});
        pointer->setVisible(false);
        pointer_ = pointer.get();
        addChild(std::move(pointer), Depth::Pointer);
    }

    auto left = makeArrow(kReserveLeftAt, true, [this](engine::Node*) { menuLeftCallback(); });
    auto right = makeArrow(kReserveRightAt, false, [this](engine::Node*) { menuRightCallback(); });
    if (!left || !right) return false;
    // No roster is loaded yet, so there is no bench page to turn to; updateHeros sets both arrows
    // afterwards.
    left->setEnabled(false);
    right->setEnabled(false);
    buttons_.left = left.get();
    buttons_.right = right.get();
    mainMenu_->addChild(std::move(left));
    mainMenu_->addChild(std::move(right));

    // Names and icons are emptied by updateHeros, the decor by setTarget, so the decor can change
    // while the rows stay.
    auto names = makeGroup();
    heroNames_ = names.get();
    addChild(std::move(names), Depth::HeroNames);
    auto icons = makeGroup();
    heroIcons_ = icons.get();
    addChild(std::move(icons), Depth::HeroIcons);
    auto decor = makeGroup();
    heroDecor_ = decor.get();
    addChild(std::move(decor), Depth::HeroDecor);
    return true;
}

bool SettingLayer::buildSlots() {
    const DataManager& data = dataManager();
    const int level = playerLevel();

    auto matterFrames = makeSlotFrames(kEquipmentFrames, equipmentSlot);
    matterFrames_ = matterFrames.get();
    addChild(std::move(matterFrames), Depth::MatterFrames);
    auto skillFrames = makeSlotFrames(kSkillFrames, skillSlot);
    skillFrames_ = skillFrames.get();
    addChild(std::move(skillFrames), Depth::SkillFrames);

    auto lock1 =
        makeButton("barlayer_lock.png", "barlayer_lock.png", kLock1At, [this](engine::Node*) { menuLockCallback(1); });
    auto lock2 =
        makeButton("barlayer_lock.png", "barlayer_lock.png", kLock2At, [this](engine::Node*) { menuLockCallback(2); });
    if (!lock1 || !lock2) return false;
    lock1->setTag(1);
    lock2->setTag(2);
    // A lock is visible while the level is below its limit and hidden from the limit on. The first
    // limit is a constant, the second is looked up in the data. The levels are compared here once,
    // when the slots are built.
    lock1->setVisible(level < kSecondSkillSlotLevel);
    lock2->setVisible(level < data.getLevelLock(kThirdSkillSlotLock));
    buttons_.lock1 = lock1.get();
    buttons_.lock2 = lock2.get();
    addChild(engine::Menu::create(std::move(lock1), std::move(lock2)), Depth::LockMenu);

    auto tools = makeButton(
        "btn_lgf_zb_normal.png", "btn_lgf_zb_over.png", kToolsAt, [this](engine::Node*) { menuToolsCallback(); },
        "btn_lgf_zb_over.png");
    auto skill = makeButton(
        "btn_lgf_skill_normal.png", "btn_lgf_skill_over.png", kSkillTabAt,
        [this](engine::Node*) { menuSkillCallback(); }, "btn_lgf_skill_over.png");
    if (!tools || !skill) return false;
    tools->setEnabled(false);  // the equipment page comes first
    buttons_.tools = tools.get();
    buttons_.skill = skill.get();
    mainMenu_->addChild(std::move(tools));
    mainMenu_->addChild(std::move(skill));

    auto matterIcons = makeGroup();
    matterIcons_ = matterIcons.get();
    addChild(std::move(matterIcons), Depth::MatterIcons);
    auto skillIcons = makeGroup();
    skillIcons_ = skillIcons.get();
    addChild(std::move(skillIcons), Depth::SkillIcons);
    return true;
}

bool SettingLayer::buildBag() {
    auto frames = makeGroup();
    if (auto bag = makePanel("grid_frame.png", kBagFrameSize, kBagFrameAt)) frames->addChild(std::move(bag));
    if (auto detail = makePanel("grid_frame.png", kDetailFrameSize, kDetailFrameAt))
        frames->addChild(std::move(detail));
    if (auto back = makePicture("bagitem_bg_select.png", kDetailBackAt)) frames->addChild(std::move(back));
    bagFrames_ = frames.get();
    addChild(std::move(frames), Depth::BagFrames);

    auto cells = makeGroup(kBagCellsAt);
    for (int i = 0; i < kBagPerPage; ++i) {
        // Three columns, filled rightwards and then down from the group's own position: i = 4
        // gives column 1 and row 1, so the point {100, -90}.
        const engine::Point at{100.0f * static_cast<float>(i % 3), -90.0f * static_cast<float>(i / 3)};
        if (auto cell = makePicture("bagitem_bg.png", at)) cells->addChild(std::move(cell));
    }
    bagCells_ = cells.get();
    addChild(std::move(cells), Depth::BagCells);

    auto highlight = engine::Sprite::createWithFrameName("bagitem_bg_select.png");
    if (highlight) {
        highlight->setAnchorPoint({0.5f, 0.5f});
        highlight->setPosition(kHighlightAway);
        highlight_ = highlight.get();
        addChild(std::move(highlight), Depth::Highlight);
    }

    auto detail = makeGroup();
    detailPanel_ = detail.get();
    addChild(std::move(detail), Depth::Detail);

    auto left = makeArrow(kBagLeftAt, true, [this](engine::Node*) { menuDnLeftCallback(); });
    auto right = makeArrow(kBagRightAt, false, [this](engine::Node*) { menuDnRightCallback(); });
    if (!left || !right) return false;
    left->setEnabled(false);
    right->setEnabled(false);
    buttons_.bagLeft = left.get();
    buttons_.bagRight = right.get();
    mainMenu_->addChild(std::move(left));
    mainMenu_->addChild(std::move(right));
    return true;
}

bool SettingLayer::buildImprovePanel() {
    const DataManager& data = dataManager();
    // Strictly above kStarsAbove. At or below it the star bar, the star label and the insight
    // label are not made and their pointers stay null, which is why setTarget tests the first two
    // before use.
    const bool stars = playerLevel() > kStarsAbove;

    auto panel = makeGroup(kImproveAway);
    if (auto back = makePanel("grid_china.png", kImproveBackSize, kImproveBackAt)) panel->addChild(std::move(back));
    auto cost = makeLabel("", kImproveTextSize, kCostAt, engine::kBlack);
    auto addExp = makeButton("btn_add_exp.png", "btn_add_exp_over.png", kAddExpAt,
                             [this](engine::Node*) { menuAddExpCallback(); });
    auto addStar =
        makeButton("btn_add_zz.png", "btn_add_zz_over.png", kAddStarAt, [this](engine::Node*) { menuAddZZCallback(); });
    if (!cost || !addExp || !addStar) return false;
    cost->setAnchorPoint({0.5f, 0});
    labels_.cost = cost.get();
    panel->addChild(std::move(cost));
    addStar->setVisible(stars);
    buttons_.addExp = addExp.get();
    buttons_.addStar = addStar.get();
    // The buttons get a menu inside the panel rather than a place in mainMenu_, so they move and
    // hide together with the panel.
    panel->addChild(engine::Menu::create(std::move(addExp), std::move(addStar)));

    if (stars) {
        if (auto trough = makePicture("process_out.png", kStarTroughAt)) panel->addChild(std::move(trough));
        if (auto bar = engine::ProgressBar::createWithFrameName("process_in.png")) {
            bar->setType(engine::ProgressType::Bar);
            bar->setMidpoint({0, 0});
            bar->setBarChangeRate({1, 0});
            bar->setPosition(kStarBarAt);
            starBar_ = bar.get();
            panel->addChild(std::move(bar));
        }
        if (auto star = makeLabel("", kImproveTextSize, kStarTextAt, engine::kBlack)) {
            star->setAnchorPoint({0.5f, 0});
            labels_.star = star.get();
            panel->addChild(std::move(star));
        }
        const VUser* player = data.user.get();
        // The insight belongs to the player, not to a hero, so it is written here and a change of
        // hero leaves it alone. Without a player the number is empty text.
        addLabel(*panel, joinWithBlank(data.text(kInsightText), player ? player->getGanwu() : std::string()),
                 kImproveTextSize, kInsightAt, engine::kBlack, &labels_.ganwu);
    }
    panel->setVisible(false);
    improvePanel_ = panel.get();
    addChild(std::move(panel), Depth::ImprovePanel);
    return true;
}

// Takes ownership of the roster, which must not be null, as it is read at once. A roster without
// heroes is allowed: the selected id is then empty and the hero panel is blank.
void SettingLayer::setRoster(std::unique_ptr<HeroRoster> roster) {
    roster_ = std::move(roster);
    const auto& heroes = roster_->heroes();
    // A first choice for updateHeros, which replaces it when this hero is not in the line-up and
    // another one is.
    selectedId_ = heroes.empty() ? std::string() : heroes.front()->getID();
    updateHeros();
    updateSkills();
    updateMatters();
    // Set last: while it is false, select does not redraw items and skills, so the first fill
    // draws each of them once, by the two calls above. It also lets the page buttons start
    // working.
    ready_ = true;
}

VUser* SettingLayer::selected() const {
    // The hero is looked up by id at each call, so the layer keeps no pointer to a hero that a
    // roster change could leave dangling.
    return roster_ && !selectedId_.empty() ? roster_->hero(selectedId_) : nullptr;
}

void SettingLayer::updateHeros() {
    heroIcons_->removeAllChildren();
    heroNames_->removeAllChildren();
    if (!roster_) return;
    const DataManager& data = dataManager();

    const auto lineUp = roster_->lineUp();
    VUser* chosen = nullptr;
    engine::Point pointAt;
    for (VUser* hero : lineUp) {
        // The hero's own position decides its place, not its index in the list, so a gap in the
        // line-up stays a gap on screen.
        const int place = positionOf(hero->getPosition());
        if (auto icon = engine::Sprite::createWithFile(data.findResPath("npc/icon/" + hero->getIcon() + ".png"))) {
            icon->setAnchorPoint({0.5f, 0.5f});
            icon->setPosition(lineUpIcon(place));
            // The icon carries the hero's id as its name; iconOf is given this id further down to
            // find the icon again.
            icon->setName(hero->getID());
            heroIcons_->addChild(std::move(icon));
        }
        if (auto name = makeLabel(hero->getName(), kHeroNameSize, lineUpName(place))) {
            name->setAnchorPoint({0.5f, 0});
            heroNames_->addChild(std::move(name));
        }
        if (hero->getID() == selectedId_) {
            chosen = hero;
            pointAt = {lineUpIcon(place).x, kLineUpPointerY};
        }
    }

    const auto reserve = roster_->reserve();
    for (int i = 0; i < kReservePerPage; ++i) {
        // heroPage_ counts from 0: on page 1 the first cell, i = 0, shows the hero at index
        // kReservePerPage. The widening comes before the multiplication, so the index has the type
        // of reserve.size().
        const std::size_t index = static_cast<std::size_t>(heroPage_) * kReservePerPage + static_cast<std::size_t>(i);
        if (index >= reserve.size()) break;
        const VUser* hero = reserve[index];
        if (auto frame = engine::Sprite::createWithFrameName("npc_head_bg.png")) {
            frame->setOpacity(kReserveFrameOpacity);
            frame->setScale(kReserveScale);
            frame->setAnchorPoint({0.5f, 0.5f});
            frame->setPosition(reserveFrame(i));
            // Bench frames go into heroNames_, so they are cleared together with the names, and a
            // short page shows no empty frames.
            heroNames_->addChild(std::move(frame));
        }
        if (auto icon = engine::Sprite::createWithFile(data.findResPath("npc/icon/" + hero->getIcon() + ".png"))) {
            icon->setScale(kReserveScale);
            icon->setAnchorPoint({0.5f, 0.5f});
            icon->setPosition(reserveIcon(i));
            icon->setName(hero->getID());
            heroIcons_->addChild(std::move(icon));
        }
        if (auto name = makeLabel(hero->getName(), kHeroNameSize, reserveName(i))) {
            name->setAnchorPoint({0.5f, 0});
            heroNames_->addChild(std::move(name));
        }
    }
    buttons_.left->setEnabled(heroPage_ > 0);
    buttons_.right->setEnabled(hasNextPage(heroPage_, reserve.size(), kReservePerPage));

    // chosen is set so far by the line-up loop alone, so a selected hero on the bench, like a
    // missing one, goes on to the fallback below.
    if (chosen != nullptr) {
        select(chosen);
        // An unfinished earlier move is stopped first, or two moves would pull the pointer to
        // different places.
        pointer_->stopAllActions();
        pointer_->runAction(engine::MoveTo::create(kPointerSeconds, pointAt));
        pointer_->setVisible(true);
        return;
    }
    // Without the selected hero in the line-up the first line-up hero is chosen, or the first hero of all when
    // none stands in the line-up.
    const auto& heroes = roster_->heroes();
    chosen = !lineUp.empty() ? lineUp.front() : heroes.empty() ? nullptr : heroes.front().get();
    select(chosen);
    pointer_->stopAllActions();
    // Icons exist just for the heroes drawn now. A fallback hero from the bench may be on another
    // page, and then the pointer is hidden although the hero is selected.
    const engine::Node* icon = chosen != nullptr ? iconOf(*heroIcons_, chosen->getID()) : nullptr;
    pointer_->setVisible(icon != nullptr);
    if (icon != nullptr) {
        // An icon to the right of kBenchFromX belongs to the bench, which has its own pointer
        // height.
        const bool bench = icon->getPositionX() > kBenchFromX;
        pointer_->setPosition({icon->getPositionX(), bench ? kReservePointerY : kLineUpPointerY});
    }
}

void SettingLayer::select(VUser* hero) {
    const std::string id = hero != nullptr ? hero->getID() : std::string();
    // Compared before the id is replaced. setTarget runs in either case, because the same hero's
    // values may have changed; items and skills are redrawn for a different id.
    const bool changed = id != selectedId_;
    selectedId_ = id;
    setTarget(hero);
    if (changed && ready_) {
        updateMatters();
        updateSkills();
    }
}

void SettingLayer::setTarget(VUser* hero) {
    const DataManager& data = dataManager();
    const int level = playerLevel();
    // Exactly one of the two panels is shown: at kMorePanelAbove itself it is still lessPanel_,
    // one level higher it is morePanel_.
    morePanel_->setVisible(level > kMorePanelAbove);
    lessPanel_->setVisible(level <= kMorePanelAbove);
    heroDecor_->removeAllChildren();

    if (hero == nullptr) {
        // The star label can be null, so the loop tests for it. The insight label is left out
        // because it shows the player's value.
        for (engine::Label* label : {labels_.name, labels_.level, labels_.cost, labels_.star, labels_.attack,
                                     labels_.defense, labels_.hp, labels_.body, labels_.force, labels_.sword}) {
            if (label != nullptr) label->setString("");
        }
        if (expBar_ != nullptr) expBar_->setPercentage(0);
        if (starBar_ != nullptr) starBar_->setPercentage(0);
        buttons_.addExp->setVisible(false);
        return;
    }

    labels_.name->setString(hero->getName());
    labels_.name->setColor(getTypeColor(hero->grade));
    labels_.level->setString("Lv" + std::to_string(hero->getLevel()));

    // One row serves twice: its exp is the full length of the bar, its silver the price in the
    // cost text.
    const Row levelRow = data.getConfig(Table::Level, hero->getLevel());
    if (expBar_ != nullptr) {
        expBar_->stopAllActions();
        expBar_->runAction(
            engine::ProgressTo::create(kBarSeconds, barPercent(hero->getExp(), levelRow.integer("exp"))));
    }
    const Row growth = data.getConfig(Table::Param, kStarGrowthRow);
    // The column number is one more than the grade: grade 2 reads param_3. The widening to 64 bits
    // comes before the + 1, so the sum cannot overflow a narrower grade type.
    const std::string growthText =
        data.text(kStarGrowthText) + growth.text("param_" + std::to_string(std::int64_t{hero->grade} + 1));
    if (level > kStarsAbove) {
        if (starBar_ != nullptr) {
            starBar_->stopAllActions();
            starBar_->runAction(engine::ProgressTo::create(kBarSeconds, barPercent(hero->getStarExp(), kFullStarExp)));
        }
        if (labels_.star != nullptr) labels_.star->setString(growthText);
    }

    buttons_.addExp->setVisible(!hero->followLevel);
    labels_.cost->setString(hero->followLevel ? data.text(kFollowsText)
                                              : data.text(kCostText) + levelRow.text("silver"));

    if (level <= kMorePanelAbove) {
        if (auto type = makePicture("icon_type_" + hero->getType() + ".png", kTypeIconAt))
            heroDecor_->addChild(std::move(type));
    }
    // A hero has at most five stars, whatever the server says.
    for (int i = 0; i < std::min(hero->getStar(), 5); ++i) {
        // Each star stands one step further: the third, i = 2, is at kStarsX + 2 * kStarsStep. A
        // count of zero or less draws none.
        if (auto star = makePicture("star.png", {kStarsX + kStarsStep * static_cast<float>(i), kStarsY}))
            heroDecor_->addChild(std::move(star));
    }

    labels_.attack->setString(hero->getGJ());
    labels_.defense->setString(hero->getFY());
    labels_.hp->setString(std::to_string(hero->getHp()));
    labels_.body->setString(hero->getSF());
    labels_.force->setString(hero->getNL());
    labels_.sword->setString(hero->getBQ());
}

void SettingLayer::menuLeftCallback() {
    // ready_ is tested first, so a tap before the roster arrives does not reach the guide gate.
    // The page test comes last and keeps heroPage_ from falling below 0.
    if (!ready_ || !passGuideGate({}) || heroPage_ <= 0) return;
    --heroPage_;
    updateHeros();
}

void SettingLayer::menuRightCallback() {
    // The order of the tests matters: roster_ is null until setRoster has run, and ready_ ends the
    // condition before roster_ is read. The page rule is the one that updateHeros uses to enable
    // the arrow.
    if (!ready_ || !passGuideGate({}) || !hasNextPage(heroPage_, roster_->reserve().size(), kReservePerPage)) return;
    ++heroPage_;
    updateHeros();
}

void SettingLayer::menuLockCallback(int lock) {
    // The dialog is given the text's number written as a string, not the text itself; a lock other
    // than 1 gets the second one.
    dialogs().showWord(std::to_string(lock == 1 ? kLock1Text : kLock2Text));
}

void SettingLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
