/*
 * Draws the tabbed overview in two stages: init lays out what the player's own data and the tables
 * can fill, and an answer to getHeroInfo adds what depends on the roster. onHeroInfo hands the
 * line-up to showHeroes, showMatters and showSkills, which leave their sums in the power fields;
 * showRatings measures those sums against the level's targets, so it has to run after them.
 * Answers draw into answerNodes_ and answerOnScene_, so the next one can clear them without
 * touching the fixed captions. The equipment table reads matters_, whose pointers belong to
 * roster_.
 */
#include "heroes/ZhanliPopupScene.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/DataManager.h"
#include "core/FeatureScreens.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/scene/Scene.h"
#include "heroes/HeroRoster.h"
#include "heroes/ZhanliRules.h"
#include "ui/FeatureRows.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

// The stars of the advice rows come from the growth screens' sheet.
constexpr PopupLayout kLayout{.sheets = {"ui/giftpopup.plist", "ui/normal_popup.plist"}};

constexpr engine::Color3 kBrown{65, 10, 10};
constexpr engine::Color3 kDarkBrown{60, 10, 10};
constexpr engine::Color3 kBlue{0, 60, 255};
constexpr engine::Color3 kPowerBlue{8, 80, 120};
constexpr float kCaptionSize = 30;
constexpr float kSmallSize = 25;

struct Frame {
    engine::Size size;
    engine::Point centre;
};
constexpr Frame kFrames[] = {
    {{380, 328}, {284, 244}},
    {{380, 60}, {284, 432}},
    {{532, 382}, {734, 271}},
};

struct TabLook {
    const char* normal;
    const char* over;
    engine::Point at;
};
// Index i belongs to the tab with tag i + 1, so the rows must keep the order of the Tab
// enumerators.
constexpr TabLook kTabs[] = {
    {"tab_rwzl_normal.png", "tab_rwzl_over.png", {26, 366}},
    {"tab_zbzl_normal.png", "tab_zbzl_over.png", {26, 272}},
    {"tab_wgzl_normal.png", "tab_wgzl_over.png", {26, 178}},
    {"tab_zqzl_normal.png", "tab_zqzl_over.png", {26, 84}},
};

// Text ids.
constexpr int kPowerText = 40125;
constexpr int kTotalText = 40128;
constexpr int kHeroText = 40215;
constexpr int kMatterText = 40216;
constexpr int kSkillText = 40217;
constexpr int kCarText = 40218;
constexpr int kAdviceText = 40219;
constexpr int kPowerWord = 40220;
constexpr int kHeroHints[] = {40221, 40222};
constexpr int kCarHints[] = {40226, 40225};
constexpr int kNextCarText = 40223;
constexpr int kOwnCarText = 40224;
constexpr int kNoCarText = 40227;
constexpr int kNoCarHint = 40228;

struct Caption {
    int text;
    engine::Point at;
};
constexpr Caption kCaptions[] = {
    {kTotalText, {310, 460}}, {kHeroText, {470, 460}}, {kMatterText, {600, 460}},
    {kSkillText, {730, 460}}, {kCarText, {860, 460}},  {kAdviceText, {310, 494}},
};
constexpr engine::Point kPowerCaptionAt{30, 494};
constexpr engine::Point kPowerAt{120, 460};
constexpr float kPowerSize = 60;
constexpr engine::Point kTitleAt{471, 422};
constexpr engine::Point kHintsAt[] = {{114, 107}, {114, 82}};

// The ratings: where each stands and the level table's column of its target.
struct RatingPlace {
    engine::Point at;
    const char* target;
};
// In the order of the Rating enumerators and of the values in showRatings; one index serves all
// three, so they must change together.
constexpr RatingPlace kRatings[] = {
    {{400, 452}, "zhanli"}, {{533, 452}, "renwu"}, {{663, 452}, "wugong"},
    {{793, 452}, "wugong"}, {{923, 452}, "zuoqi"},
};
constexpr float kRatingSize = 50;
constexpr engine::Point kAdviceAt{450, 494};

constexpr engine::Point kTotalAt{278, 431};

// A hero's row; a row stands 80 px lower for each place further down the line-up.
constexpr int kLineUpPlaces = 3;
constexpr float kHeroRowX = 110;
// Places count from 1, so the first row stands at 405 - 80 = 325 and the third at 165.
constexpr float kHeroRowTop = 405;
constexpr float kHeroRowStep = 80;
constexpr float kRowScale = 0.8F;
constexpr int kMostStars = 5;

// A skill's row.
constexpr float kSkillRowX = 105;
constexpr float kSkillRowTop = 365;
constexpr float kSkillRowStep = 35;
constexpr float kSkillIconScale = 0.4F;

// The equipment list and its cells.
constexpr engine::Size kTableSize{360, 310};
constexpr engine::Point kTableAt{102, 92};
constexpr engine::Size kCellSize{355, 60};
// Tags by which tableCellAtIndex finds the parts of a reused cell again.
constexpr int kCellName = 1;
constexpr int kCellIcon = 2;
constexpr int kCellPower = 3;
constexpr int kCellAdvice = 5;
constexpr float kItemIconScale = 0.6F;
constexpr engine::Color3 kAdviceRed{220, 0, 0};

// The advice rows under the tabs.
constexpr FeatureListPlace kAdviceList{500, 378, 4};

// The hint after a lost story battle.
constexpr float kHintSize = 50;
// One px to the right of the hint and one below it, so the black copy shows as an edge.
constexpr engine::Point kHintShadowAt{723, 79};
constexpr engine::Point kHintAt{722, 80};

// The first term of each sum is widened, so adding the own and the added share runs in 64 bits and
// cannot overflow an int.
std::int64_t powerOf(const VUser& hero) {
    return zhanli::heroPower(std::int64_t{hero.getAttack()} + hero.getAddAttack(),
                             std::int64_t{hero.getDefense()} + hero.getAddDefense(), hero.getHp());
}

void addTo(engine::Node& parent, engine::Ref<engine::Node> child) {
    if (child) parent.addChild(std::move(child));
}

/// A picture under the resource root, or the default icon in its place.
engine::Ref<engine::Sprite> fileAt(const std::string& path, engine::Point at, float scale = 1) {
    auto sprite = engine::Sprite::createWithFile(dataManager().findResPath(path));
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    sprite->setScale(scale);
    return sprite;
}

engine::Ref<engine::Sprite> frameAt(const std::string& frame, engine::Point at, float scale = 1) {
    auto sprite = makePicture(frame, at);
    if (sprite) sprite->setScale(scale);
    return sprite;
}

// Compares the ids as text, so both must be spelt alike. An id that is not above 0 names no hero
// and is refused before the search.
const VUser* heroIn(const std::vector<VUser*>& lineUp, std::string_view id) {
    if (engine::toInt(id) <= 0) return nullptr;
    for (const VUser* hero : lineUp)
        if (hero->getID() == id) return hero;
    return nullptr;
}

std::string playerCar() {
    const auto& user = dataManager().user;
    return user ? user->getCar() : std::string();
}

}  // namespace

engine::Ref<ZhanliPopupScene> ZhanliPopupScene::create() {
    return engine::makeNode<ZhanliPopupScene>();
}

// Fails when the popup's base or the equipment table cannot be made; other missing pictures and
// labels are skipped. The panels have to exist before buildMountPanel and menuChooseCallback,
// which use them without a null check.
bool ZhanliPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();

    for (const Frame& frame : kFrames) addTo(*this, makePanel("grid_frame.png", frame.size, frame.centre));
    for (std::size_t i = 0; i < std::size(kTabs); ++i) {
        const int tag = static_cast<int>(i) + 1;
        // A tap passes the guide gate first; init and showLostHint call menuChooseCallback
        // directly and are not held back by it.
        auto item = makeButton(
            kTabs[i].normal, kTabs[i].over, kTabs[i].at,
            [this, tag](engine::Node*) {
                if (passGuideGate({})) menuChooseCallback(tag);
            },
            kTabs[i].over);
        // A tab whose frames are missing is left out, and keeps its place among the others.
        tabGroup_.add(item.get());
        if (!item) continue;
        item->setTag(tag);
        tabs_[i] = item.get();
        menu()->addChild(std::move(item));
    }
    addTo(*this, makeLabel(data.text(kPowerText), kCaptionSize, kPowerCaptionAt, kBrown));
    addTo(*this, makeLabel(std::to_string(data.user ? data.user->getZhanli() : 0), kPowerSize, kPowerAt, kPowerBlue));
    for (const Caption& caption : kCaptions)
        addTo(*this, makeLabel(data.text(caption.text), kCaptionSize, caption.at, kBrown));
    addTo(*this, makePicture("title_zhanli.png", kTitleAt));

    // The panels: the heroes' shows first; the advice stays under every tab.
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto panel = engine::Layer::create();
        panels_[i] = panel.get();
        // A node of its own for the answers' drawings, so that clearing it spares the hints, the
        // table and the mount lines on the same panel.
        auto content = engine::Node::create();
        answerNodes_[i] = content.get();
        panel->addChild(std::move(content));
        if (i == 0) {
            for (std::size_t k = 0; k < std::size(kHeroHints); ++k)
                addTo(*panel, makeLabel(data.text(kHeroHints[k]), kSmallSize, kHintsAt[k], kBrown));
            addChild(panel);
            auto advice = engine::Layer::create();
            advicePanel_ = advice.get();
            addChild(std::move(advice));
        } else {
            panel->setVisible(false);
            addChild(std::move(panel));
        }
    }
    auto onScene = engine::Node::create();
    answerOnScene_ = onScene.get();
    addChild(std::move(onScene));

    auto table = makeList(this, this, kTableSize, kTableAt);
    if (!table) return false;
    table_ = table.get();
    panel(kMatterTab)->addChild(std::move(table));

    const int level = data.user ? data.user->getLevel() : 0;
    // The level's row gives the grade and duan that tableCellAtIndex compares an item with. They
    // are read once here, while showRatings looks the level up again for each answer.
    const Row targets = data.getConfig(Table::Level, level);
    needGrade_ = targets.integer("grade");
    needDuan_ = targets.integer("duan");
    buildMountPanel();
    menuChooseCallback(kHeroTab);

    // Registered before onEnter sends the request, so the answer finds its handler.
    on("getHeroInfo", [this](JsonReader& answer) { onHeroInfo(answer); });
    return true;
}

// Draws from the player's mount and the Car table, so it needs no hero answer and is not redrawn
// by one; the panel's total comes later, from showHeroes. The panels must already exist.
void ZhanliPopupScene::buildMountPanel() {
    const DataManager& data = dataManager();
    engine::Layer& car = *panel(kCarTab);
    for (std::size_t k = 0; k < std::size(kCarHints); ++k)
        addTo(car, makeLabel(data.text(kCarHints[k]), kSmallSize, kHintsAt[k], kBrown));
    addTo(car, makeLabel(data.text(kNextCarText), kSmallSize, {225, 245}, kBlue));
    addTo(car, makePicture("bagitem_bg.png", {120, 149}));

    const auto line = [&](const std::string& text, engine::Point at) {
        addTo(car, makeLabel(text, kSmallSize, at, kDarkBrown));
    };
    // A row without an icon id gets no picture; fileAt would put the default icon there.
    const auto icon = [&](const Row& mount, engine::Point at) {
        if (!mount.text("icon_id").empty()) addTo(car, fileAt("matter/" + mount.text("icon_id") + ".png", at));
    };
    const int mount = engine::toInt(playerCar());
    const Row next = data.getConfig(Table::Car, zhanli::nextMount(mount));
    icon(next, {123, 152});
    line(next.text("name"), {222, 204});
    // With a mount, the own one fills the upper half and the next one's hall and tag stand at 148
    // and 176. Without one, the next mount's tag drops to 148 and a hint takes 176.
    if (mount > 0) {
        addTo(car, makeLabel(data.text(kOwnCarText), kSmallSize, {225, 362}, kBlue));
        addTo(car, makePicture("bagitem_bg.png", {120, 272}));
        const Row own = data.getConfig(Table::Car, mount);
        icon(own, {123, 275});
        line(own.text("name"), {222, 332});
        line(own.text("tag"), {222, 307});
        line(next.text("hall"), {222, 148});
        line(next.text("tag"), {222, 176});
    } else {
        line(data.text(kNoCarText), {190, 362});
        line(next.text("tag"), {222, 148});
        line(data.text(kNoCarHint), {222, 176});
    }
}

// Asks again each time the screen is entered; until the answer comes, the earlier figures stay in
// view.
void ZhanliPopupScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("HeroService.getHeroInfo"));
}

// A tag outside 1 to 4 is ignored, which keeps the array indexes in range. The tabs share one
// advice layer, so its old rows go before the new tab's are listed.
void ZhanliPopupScene::menuChooseCallback(int tab) {
    if (tab < kHeroTab || tab > kCarTab) return;
    advicePanel_->removeAllChildren();
    for (int i = kHeroTab; i <= kCarTab; ++i) panel(static_cast<Tab>(i))->setVisible(i == tab);
    tabGroup_.select(static_cast<std::size_t>(tab - 1));

    const DataManager& data = dataManager();
    std::vector<FeatureLine> lines;
    for (int row = features::kFirstRow; row <= features::kLastRow; ++row) {
        const Row advice = data.getConfig(Table::Param, row);
        if (advice.integer("param_3") == tab) lines.push_back({row, advice.integer("param_4")});
    }
    const int level = data.user ? data.user->getLevel() : 0;
    addFeatureLines(*advicePanel_, lines, kAdviceList, level, data.tables, [this](int row) {
        if (passGuideGate({})) menuEnterCallback(row);
    });
}

void ZhanliPopupScene::menuEnterCallback(int row) {
    goToFeature(*this, row);
}

// An answer that cannot be read leaves the last drawing and roster as they were. The lost hint
// comes last because it may switch the tab and start a guide step on the finished screen.
void ZhanliPopupScene::onHeroInfo(JsonReader& answer) {
    auto& data = dataManager();
    auto roster = HeroRoster::read(answer, data.tables, data.user.get());
    if (!roster) return;

    // A later answer (the overview entered again) replaces everything the last one drew.
    roster_ = std::move(roster);
    // From here until showMatters refills matters_, its pointers refer to items of the replaced
    // roster, so the table must not be reloaded in between.
    for (engine::Node* content : answerNodes_) content->removeAllChildren();
    answerOnScene_->removeAllChildren();
    // The labels went with the children of answerOnScene_, so the pointers to them are cleared
    // too.
    ratings_ = {};

    const std::vector<VUser*> lineUp = roster_->lineUp();
    showHeroes(lineUp);
    showMatters(lineUp);
    showSkills(lineUp);
    showRatings();
    showLostHint();
}

// Only adds a line; the replacing is done by onHeroInfo, which empties the answer nodes first. A
// second call for the same tab and answer would lay one line over the other.
void ZhanliPopupScene::setTotal(Tab which, int caption, std::int64_t power) {
    const DataManager& data = dataManager();
    auto total = makeLabel(data.text(caption) + data.text(kPowerText) + "   " + std::to_string(power), kCaptionSize,
                           kTotalAt, kBlue);
    if (!total) return;
    total->setAnchorPoint({0.5F, 0.5F});
    answerNodes_[which - 1]->addChild(std::move(total));
}

// Sums two sources in one pass. A hero's own power is that of the hero withBooksOnly returns, not
// of the line-up's; the mount's power is what that hero gains from it, so one mount counts anew
// for each hero measured.
void ZhanliPopupScene::showHeroes(const std::vector<VUser*>& lineUp) {
    const DataManager& data = dataManager();
    const Tables& tables = data.tables;
    const std::string mount = playerCar();
    heroPower_ = 0;
    carPower_ = 0;
    for (const VUser* hero : lineUp) {
        const VUser* bare = roster_->withBooksOnly(hero->getID());
        if (bare == nullptr) continue;
        const std::int64_t power = powerOf(*bare);
        heroPower_ = sat::add64(heroPower_, power);
        if (engine::toInt(mount) > 0) {
            // The mount goes onto a copy, so the roster's hero keeps its values. Going from attack
            // 100, defense 80 and 400 hit points to 120, 90 and 500 raises the power from 300 + 80
            // + 300 = 680 to 360 + 90 + 375 = 825: the mount counts 145.
            VUser mounted = *bare;
            mounted.addCar(mount, tables);
            carPower_ = sat::add64(carPower_, sat::sub64(powerOf(mounted), power));
        }

        // The sums are already made here, so a hero beyond the third place still counts although
        // it gets no row.
        const int place = positionOf(hero->getPosition());
        if (place > kLineUpPlaces) continue;  // no row for a place the line-up lacks
        auto row = engine::Node::create();
        row->setPosition({kHeroRowX, kHeroRowTop - kHeroRowStep * static_cast<float>(place)});
        addTo(*row, frameAt("npc_itembg.png", {0, 0}, kRowScale));
        addTo(*row, makeLabel("Lv" + std::to_string(hero->getLevel()), kCaptionSize, {78, 40}, kBrown));
        addTo(*row, makeLabel(hero->getName(), kCaptionSize, {150, 40}, getTypeColor(hero->grade)));
        addTo(*row, fileAt("npc/icon/" + hero->getIcon() + ".png", {7, 2}));
        addTo(*row, frameAt("lightsharp.png", {7, 2}, kRowScale));
        for (int j = 0; j < hero->getStar() && j < kMostStars; ++j)
            addTo(*row, makePicture("star.png", {75 + 30 * static_cast<float>(j), -6}));
        addTo(*row, makeLabel(data.text(kHeroText) + data.text(kPowerWord) + "   " + std::to_string(power),
                              kCaptionSize, {78, 15}, kBrown));
        answerNodes_[kHeroTab - 1]->addChild(std::move(row));
    }
    setTotal(kHeroTab, kHeroText, heroPower_);
    setTotal(kCarTab, kCarText, carPower_);
}

// Stores each counted item's power on the item itself, where tableCellAtIndex reads it, and
// gathers the pointers and the sum in the same pass.
void ZhanliPopupScene::showMatters(const std::vector<VUser*>& lineUp) {
    matters_.clear();
    matterPower_ = 0;
    for (const auto& item : roster_->matters()) {
        // Worn by a hero of the line-up; what lies in the bag or on the bench does not count.
        if (positionOf(item->getPosition()) <= 0 || heroIn(lineUp, item->getHeroId()) == nullptr) continue;
        const std::int64_t power =
            zhanli::itemPower({item->getBaseAttack(), item->getAddAttack(), item->getBaseDefense(),
                               item->getAddDefense(), item->getBaseHp(), item->getAddHp()});
        // The stored figure is cut to the range from 0 to the int maximum, while the sum below
        // takes the uncut power.
        item->setZhanli(static_cast<int>(std::clamp<std::int64_t>(power, 0, std::numeric_limits<int>::max())));
        matters_.push_back(item.get());
        matterPower_ = sat::add64(matterPower_, power);
    }
    // Comes after the loop because the cells read both matters_ and the stored powers.
    table_->reloadData();
    setTotal(kMatterTab, kMatterText, matterPower_);
}

// Unlike showHeroes, this reads body, force and sword from the line-up's hero itself. Rows are
// numbered by counted skills, so a skipped one leaves no gap.
void ZhanliPopupScene::showSkills(const std::vector<VUser*>& lineUp) {
    const DataManager& data = dataManager();
    skillPower_ = 0;
    int k = 0;
    for (const auto& skill : roster_->skills()) {
        const VUser* hero = positionOf(skill->getPosition()) > 0 ? heroIn(lineUp, skill->getHeroId()) : nullptr;
        if (hero == nullptr) continue;
        // With body 200, force 150, sword 100 and a weili of 1000, the power is 450 * 1000 / 1800
        // = 250.
        const std::int64_t power = zhanli::skillPower(
            std::int64_t{hero->getBody()} + hero->getAddBody(), std::int64_t{hero->getForce()} + hero->getAddForce(),
            std::int64_t{hero->getSword()} + hero->getAddSword(), engine::toInt(skill->getWeili()));
        skillPower_ = sat::add64(skillPower_, power);

        auto row = engine::Node::create();
        row->setPosition({kSkillRowX, kSkillRowTop - kSkillRowStep * static_cast<float>(k++)});
        addTo(*row, fileAt("skill/" + skill->getIcon() + ".png", {0, 0}, kSkillIconScale));
        addTo(*row, makeLabel("Lv" + skill->getLevel() + " " + skill->getName(), kSmallSize, {35, 0}, engine::kBlack));
        addTo(*row, makeLabel(data.text(kPowerWord), kSmallSize, {215, 0}, kBlue));
        addTo(*row, makeLabel(std::to_string(power), kSmallSize, {265, 0}, kBlue));
        answerNodes_[kSkillTab - 1]->addChild(std::move(row));
    }
    setTotal(kSkillTab, kSkillText, skillPower_);
}

// The total is rated from the player's getZhanli and not from the sum of the four parts, so the
// two need not agree.
void ZhanliPopupScene::showRatings() {
    const DataManager& data = dataManager();
    const int level = data.user ? data.user->getLevel() : 0;
    const Row targets = data.getConfig(Table::Level, level);
    const std::int64_t values[] = {data.user ? data.user->getZhanli() : 0, heroPower_, matterPower_, skillPower_,
                                   carPower_};
    for (std::size_t i = 0; i < std::size(kRatings); ++i) {
        const int rated = zhanli::rating(values[i], targets.number(kRatings[i].target));
        auto label = makeLabel(std::to_string(rated), kRatingSize, kRatings[i].at, zhanli::ratingColour(rated));
        if (!label) continue;
        ratings_[i] = label.get();
        answerOnScene_->addChild(std::move(label));
    }
    addTo(*answerOnScene_, makeLabel(targets.text("jianyi"), kCaptionSize, kAdviceAt, kBrown));
}

// The code is fetched and cleared before anything can return, so a hint shows once and the next
// answer finds 0.
void ZhanliPopupScene::showLostHint() {
    DataManager& data = dataManager();
    const int code = data.lostHint;
    data.lostHint = 0;
    if (code <= 0) return;
    const zhanli::LostHint hint = zhanli::lostHintOf(code);
    // The tab is switched before the guide starts, so the step begins with the equipment in view.
    if (hint.equipmentTab) menuChooseCallback(kMatterTab);
    guide().startGuide(hint.step);
    if (hint.text == 0) return;
    for (const auto& [at, colour] : {std::pair{kHintShadowAt, engine::kBlack}, std::pair{kHintAt, kBlue}}) {
        auto label = makeLabel(data.text(hint.text), kHintSize, at, colour);
        if (!label) continue;
        label->setAnchorPoint({0.5F, 0});
        addChild(std::move(label));  // it stays until the overview closes, whatever answer comes next
    }
}

unsigned ZhanliPopupScene::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(matters_.size());
}

engine::Size ZhanliPopupScene::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

// A cell from dequeueCell may still show another item, so its parts are written again on each
// call. They are made only when there is no cell to reuse; one that could not be made is skipped
// by the null checks below.
engine::Ref<engine::TableViewCell> ZhanliPopupScene::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto cell = table->dequeueCell();
    if (!cell) {
        cell = engine::TableViewCell::create();
        addTo(*cell, makePanel("grid_frame.png", {355, 58}, {177, 29}));
        // An empty node keeps the icon's tag, so the picture in it can be swapped without tagging
        // it anew.
        auto icon = engine::Node::create();
        icon->setTag(kCellIcon);
        cell->addChild(std::move(icon));
        const std::pair<int, engine::Point> labels[] = {{kCellName, {52, 25}}, {kCellPower, {52, 0}}};
        for (const auto& [tag, at] : labels) {
            if (auto label = makeLabel("", kSmallSize, at, engine::kBlack)) {
                label->setTag(tag);
                cell->addChild(std::move(label));
            }
        }
        if (auto advice = makeLabel("", 23, {220, 2}, kAdviceRed)) {
            advice->setTag(kCellAdvice);
            cell->addChild(std::move(advice));
        }
    }
    if (idx >= matters_.size()) return cell;
    const VMatter& item = *matters_[idx];
    const DataManager& data = dataManager();
    if (auto* name = cell->getChildByTag<engine::Label>(kCellName))
        name->setString("Lv" + item.getDuan() + " " + item.getName());
    if (auto* power = cell->getChildByTag<engine::Label>(kCellPower))
        power->setString(joinWithBlank(data.text(kPowerWord), std::to_string(item.getZhanli())));
    if (engine::Node* icon = cell->getChildByTag(kCellIcon)) {
        icon->removeAllChildren();
        addTo(*icon, fileAt("matter/" + item.getIconId() + ".png", {5, 5}, kItemIconScale));
    }
    if (auto* advice = cell->getChildByTag<engine::Label>(kCellAdvice)) {
        // An item short of both grade and duan is told about the grade. Without advice the label
        // is set to empty text, or a reused cell would keep the last item's.
        const int text = zhanli::equipmentAdvice(item.getGrade(), engine::toInt(item.getDuan()), needGrade_, needDuan_);
        advice->setString(text > 0 ? data.text(text) : std::string());
    }
    return cell;
}

}  // namespace rpg
