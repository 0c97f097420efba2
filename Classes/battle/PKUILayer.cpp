/*
 * Draws what lies over a duel: names, portraits, team columns, hit point and gas bars, skills,
 * buffs and banners. `init` builds the fixed parts once and parks the closing panel; `initData`
 * then hands over the teams, and `initRound` refills both sides at the start of a round. Between
 * rounds' starts, `initHurt`, `initGas` and `addBuff` change the stored state of one side or both
 * and redraw from it. The skip button, enabled after a delay, leads to `menuEnterCallback`, which
 * brings in the closing panel. The teams are kept as plain pointers into the report, so the report
 * has to outlive this layer.
 */
#include "battle/PKUILayer.h"

#include <algorithm>

#include "battle/BattleMath.h"
#include "battle/PKFinalLayer.h"
#include "core/DataManager.h"
#include "core/VPKData.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/widgets/ProgressBar.h"
#include "ui/AnimatePacker.h"

namespace rpg {

// Where one side's parts go: the left side as laid out, the right one mirrored.
struct PKUILayer::Side {
    bool left;
    float mirror;  // x scale of the mirrored pictures
    // Screen position of the portrait layer. The icon, the team column, the gas marks and the
    // skill parts are its children, so their places count from here: the left first icon at y -309
    // stands at 452 - 309 = 143 on the screen.
    engine::Point portrait;
    // On the screen, not within the portrait layer: the frame is fixed and survives the clearing
    // at a round start.
    engine::Point portraitFrame;
    engine::Point icon;
    engine::Point iconLight;
    // The team column, relative to an entry's y.
    float entryBackX;
    float entryIconX;
    float waitingLevelX;
    float beatenLevelX;
    float waitingNameX;
    float beatenNameX;
    float beatenMarkX;
    // The skills.
    float gasMarkX;
    // Negative on the right, so that both rows of marks grow towards the middle of the screen:
    // left 69, 93, 117, right -10, -34, -58.
    float gasMarkStep;
    engine::Point firstIcon;
    engine::Point panelBack;  // of the second skill; the third's is 46 lower
    engine::Point panelMark;
    engine::Point panelIcon;
    engine::Point panelLabel;
    // Where the second skill's flourish starts; it ends 50 units higher.
    engine::Point flourishFrom;
    // The right side anchors its captions at their right edge, so that a longer skill name grows
    // towards the middle and not off the screen.
    engine::Point labelAnchor;
    // The buff row.
    float buffX;
    // Buff places are screen positions, since the buff layer sits at the origin; the step carries
    // the sign of the direction.
    float buffStep;
};

namespace {

using Side = PKUILayer::Side;

constexpr Side kLeft{
    .left = true,
    .mirror = 1,
    .portrait = {19, 452},
    .portraitFrame = {30, 460},
    .icon = {15, 13},
    .iconLight = {15, 12},
    .entryBackX = 12,
    .entryIconX = 26,
    .waitingLevelX = 65,
    .beatenLevelX = 60,
    .waitingNameX = 131,
    .beatenNameX = 126,
    .beatenMarkX = 35,
    .gasMarkX = 69,
    .gasMarkStep = 24,
    .firstIcon = {10, -309},
    .panelBack = {10, -380},
    .panelMark = {-9, -378},
    .panelIcon = {15, -376},
    .panelLabel = {52, -376},
    .flourishFrom = {40, -386},
    .labelAnchor = {0, 0},
    .buffX = 143,
    .buffStep = 80,
};
// These are not the left numbers with the sign turned. A flipped icon, anchored at its left
// corner, spreads to the left of its position, so x 74 here marks its right edge.
constexpr Side kRight{
    .left = false,
    .mirror = -1,
    .portrait = {917, 452},
    .portraitFrame = {995, 460},
    .icon = {74, 13},
    .iconLight = {12, 11},
    .entryBackX = 72,
    .entryIconX = 17,
    .waitingLevelX = -156,
    .beatenLevelX = -156,
    .waitingNameX = -90,
    .beatenNameX = -90,
    .beatenMarkX = 10,
    .gasMarkX = -10,
    .gasMarkStep = -24,
    .firstIcon = {30, -310},
    .panelBack = {33, -380},
    .panelMark = {81, -378},
    .panelIcon = {39, -376},
    .panelLabel = {35, -376},
    .flourishFrom = {71, -386},
    .labelAnchor = {1, 0},
    .buffX = 850,
    .buffStep = -80,
};

// The fixed parts, on the screen.
constexpr engine::Point kLeftGasFrame{19, 132};
constexpr engine::Point kRightGasFrame{1005, 132};
constexpr engine::Point kTopMask{0, 468};
constexpr engine::Point kBottomMask{0, -50};
constexpr engine::Point kVersus{443, 457};
constexpr engine::Point kLeftName{99, 495};
constexpr engine::Point kRightName{920, 495};
constexpr engine::Point kLeftHpBar{219, 488};
constexpr engine::Point kRightHpBar{805, 488};
constexpr engine::Point kLeftHpText{210, 475};
constexpr engine::Point kRightHpText{820, 475};
constexpr engine::Point kLeftSkillLabel{85, 162};
// The mirror of the left one about the middle of the screen.
constexpr engine::Point kRightSkillLabel{1024 - kLeftSkillLabel.x, 162};
constexpr engine::Point kLeftGasBar{183, 151};
constexpr engine::Point kRightGasBar{835, 151};
constexpr engine::Point kSkipButton{435, 24};
constexpr engine::Point kFinalPlace{0, 576};
constexpr float kNameSize = 30;
constexpr float kSmallSize = 25;
constexpr float kColumnSize = 28;

// The old master's tip for the first levels.
constexpr float kTipScale = 1.5F;
constexpr int kTipCaptionText = 40308;
constexpr engine::Point kTipCaption{168, 87};
constexpr engine::Color3 kTipCaptionColor{255, 180, 0};
constexpr engine::Point kTipText{226, 4};
constexpr engine::Size kTipBox{740, 80};
struct Tip {
    int level;
    int text;
};
constexpr Tip kTips[] = {{1, 40309}, {2, 40301}, {6, 40301},  {11, 40301}, {3, 40302},  {5, 40303},
                         {7, 40303}, {9, 40304}, {12, 40305}, {8, 40306},  {10, 40306}, {13, 40306}};
// Used for a level without an entry above, such as 4.
constexpr int kOtherTip = 40307;

// Banners.
constexpr engine::Point kRoundBanner{512, 300};
constexpr engine::Point kRoundDigit{85, 5};
constexpr float kRoundBannerScale = 8;
constexpr engine::Point kKoBanner{512, 288};
constexpr float kKoBannerScale = 16;
// A relative factor: the round banner goes from 8 to 8 * 0.125 = 1, the knock-out banner from 16
// to 2. A change here alters the final size of both.
constexpr float kBannerShrink = 0.125F;
constexpr float kBannerShrinkSeconds = 0.4F;
constexpr float kKoDelay = 1;

// The team column: one entry every 51 units down; the beaten 10 units below the waiting.
constexpr float kEntryStep = 51;
constexpr float kBeatenGap = 10;
constexpr float kColumnIconScale = 0.63F;
constexpr float kColumnLightScale = 0.54F;
constexpr float kPortraitLightScale = 0.78F;

// Skills and buffs.
constexpr float kFirstIconScale = 0.62F;
constexpr float kPanelIconScale = 0.41F;
constexpr float kThirdPanelDrop = 46;
constexpr float kGasMarkY = -307;
constexpr float kFlourishRise = 50;
constexpr float kBuffY = 443;
constexpr float kBuffFrameScale = 0.77F;
constexpr engine::Point kBuffIconInset{4, 4};
constexpr engine::Point kBuffName{30, 0};

// Bars: full hit points fill 99.9 % at a round start and 100 % after a hit.
constexpr float kStartScale = 99.9F;
constexpr float kHitScale = 100;

// The numbers are matched against the "type" column of the buff table; a buff of another type
// stays from round to round.
enum class BuffEnd { EndOfRound = 2, WhenHurt = 1 };

int playerLevel() {
    const auto& user = dataManager().user;
    return user ? user->getLevel() : 0;
}

std::string levelAndName(const VUser& fighter) {
    return "Lv" + std::to_string(fighter.getLevel()) + " " + fighter.getName();
}

// Gives the icon back unattached, for callers that still want to hang something on it; null when
// the file cannot be loaded.
engine::Ref<engine::Sprite> iconFile(const std::string& path, engine::Point at, float scale) {
    auto icon = engine::Sprite::createWithFile(dataManager().findResPath(path));
    if (!icon) return nullptr;
    icon->setAnchorPoint({0, 0});
    icon->setPosition(at);
    icon->setScale(scale);
    return icon;
}

// A missing frame is skipped in silence, so decoration drawn this way never stops a round from
// being shown.
void addPicture(engine::Node& to, const std::string& frame, engine::Point at, float scaleX = 1, float scaleY = 1) {
    auto picture = makePicture(frame, at);
    if (!picture) return;
    picture->setScaleX(scaleX);
    picture->setScaleY(scaleY);
    to.addChild(std::move(picture));
}

void addIcon(engine::Node& to, const std::string& path, engine::Point at, float scale = 1, float mirror = 1) {
    auto icon = iconFile(path, at, scale);
    if (!icon) return;
    // Replaces just the x scale set by `iconFile`; the height keeps its sign, so the icon is
    // flipped sideways and not upside down.
    icon->setScaleX(scale * mirror);
    to.addChild(std::move(icon));
}

engine::Ref<engine::ProgressBar> makeBar(const char* frame, engine::Point centre, bool mirrored) {
    auto bar = engine::ProgressBar::createWithFrameName(frame);
    if (!bar) return nullptr;
    bar->setType(engine::ProgressType::Bar);
    // With the midpoint at the left edge and change along x alone, the bar empties towards its
    // left end. The mirrored bar is flipped as a whole and so empties towards the right, the outer
    // side of the screen for both fighters.
    bar->setMidpoint({0, 0.5F});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(centre);
    if (mirrored) bar->setScaleX(-1);
    return bar;
}

void runTo(engine::ProgressBar* bar, float seconds, float percent) {
    if (bar == nullptr) return;
    // A hit may come while the bar still moves from the one before; the older action has to go, or
    // two of them would set the same bar.
    bar->stopAllActions();
    bar->runAction(engine::ProgressTo::create(seconds, percent));
}

}  // namespace

engine::Ref<PKUILayer> PKUILayer::create() {
    return engine::makeNode<PKUILayer>();
}

bool PKUILayer::init() {
    // Adds a part that the layer cannot do without: a null node makes `init` fail. Bars, hit point
    // texts and skill captions do not pass through here and may stay null, which is why their
    // later users check them.
    const auto need = [this](engine::Ref<engine::Node> node, float scaleX = 1) {
        if (!node) return false;
        node->setScaleX(scaleX);
        addChild(std::move(node));
        return true;
    };
    // Hands back a plain pointer after the reference has moved into the child list; from then on
    // the layer owns the label. The bar and layer helpers below work the same way.
    const auto label = [this](engine::Point at, float size, engine::Point anchor) -> engine::Label* {
        auto text = makeLabel("", size, at);
        if (!text) return nullptr;
        text->setAnchorPoint(anchor);
        engine::Label* kept = text.get();
        addChild(std::move(text));
        return kept;
    };
    const auto bar = [this](const char* frame, engine::Point centre, bool mirrored) -> engine::ProgressBar* {
        auto made = makeBar(frame, centre, mirrored);
        engine::ProgressBar* kept = made.get();
        if (made) addChild(std::move(made));
        return kept;
    };
    const auto layer = [this](engine::Point at) {
        auto made = engine::Layer::create();
        made->setPosition(at);
        engine::Node* kept = made.get();
        addChild(std::move(made));
        return kept;
    };

    if (!need(makePicture("PK_gas_bg.png", kLeftGasFrame))) return false;
    leftSkill_ = label(kLeftSkillLabel, kSmallSize, {0, 0});
    if (!need(makePicture("PK_gas_bg.png", kRightGasFrame), -1)) return false;
    rightSkill_ = label(kRightSkillLabel, kSmallSize, {1, 0});
    if (!need(makePicture("SY_up_mask.png", kTopMask))) return false;
    if (!need(makePicture("CR_dn_mask.png", kBottomMask))) return false;
    if (!need(makePicture("pk_tx_bg.png", kLeft.portraitFrame))) return false;
    leftName_ = label(kLeftName, kNameSize, {0, 0});
    // The names are required, since `fillSide` writes to them without a check.
    if (leftName_ == nullptr) return false;
    leftPortrait_ = layer(kLeft.portrait);
    // The trail goes in before the bar at the same place, so it lies beneath and shows only where
    // the bar has already drawn back.
    leftTrail_ = bar("blood_in.png", kLeftHpBar, false);
    leftBar_ = bar("blood_on.png", kLeftHpBar, false);
    leftHpText_ = label(kLeftHpText, kSmallSize, {0.5F, 0});
    if (!need(makePicture("pk_tx_bg.png", kRight.portraitFrame), -1)) return false;
    rightName_ = label(kRightName, kNameSize, {1, 0});
    if (rightName_ == nullptr) return false;
    if (!need(makePicture("PK_vs.png", kVersus))) return false;
    rightPortrait_ = layer(kRight.portrait);
    rightTrail_ = bar("blood_in.png", kRightHpBar, true);
    rightBar_ = bar("blood_on.png", kRightHpBar, true);
    rightHpText_ = label(kRightHpText, kSmallSize, {0.5F, 0});

    auto skip = makeButton(
        "PK_btn_exit_normal.png", "PK_btn_exit_over.png", kSkipButton, [this](engine::Node*) { menuEnterCallback(); },
        "PK_btn_exit_disable.png");
    if (!skip) return false;
    // Starts disabled, and hidden as well for players up to `kSkipLevel`. The delayed callback
    // below enables it but does not touch its visibility.
    skip->setEnabled(false);
    skip->setVisible(playerLevel() > kSkipLevel);
    // Taken before the button is moved into the menu, which holds it from then on.
    skip_ = skip.get();
    addChild(engine::Menu::create(std::move(skip)));
    runAction(engine::Sequence::create(engine::Delay::create(kSkipDelay),
                                       engine::CallFunc::create([this] { finishCallback(); })));

    leftGas_ = bar("pk_gas_fix_on.png", kLeftGasBar, false);
    rightGas_ = bar("pk_gas_fix_on.png", kRightGasBar, true);
    if (playerLevel() <= kTipLevel) addOldMasterTip(playerLevel());
    // A layer of its own lets `updateBuff` clear the whole row without touching anything else.
    buffLayer_ = layer({0, 0});

    auto panel = PKFinalLayer::create();
    if (!panel) return false;
    panel->setPosition(kFinalPlace);
    // `initData` and `menuEnterCallback` use this pointer unchecked, so a panel that cannot be
    // made fails the whole layer.
    final_ = panel.get();
    addChild(std::move(panel));
    return true;
}

void PKUILayer::addOldMasterTip(int level) {
    if (auto master = makePicture("laoshifu.png", {0, 0})) {
        master->setScale(kTipScale);
        addChild(std::move(master));
    }
    if (auto caption = makeLabel(dataManager().text(kTipCaptionText), kNameSize, kTipCaption, kTipCaptionColor)) {
        addChild(std::move(caption));
    }
    int tip = kOtherTip;
    // The entries need no order by level, since the whole table is searched; were a level listed
    // twice, the later entry would win.
    for (const auto& [tipLevel, text] : kTips)
        if (tipLevel == level) tip = text;
    // The box gives the tip a fixed width of 740 to wrap in, unlike the one-line captions made
    // elsewhere here.
    auto line = engine::Label::create(dataManager().text(tip), kFont, kNameSize, kTipBox);
    if (line) {
        line->setAnchorPoint({0, 0});
        line->setPosition(kTipText);
        addChild(std::move(line));
    }
}

// Call it before the first `initRound`, which draws the team columns from these lists. The lists
// are cleared first, so a second report replaces the first.
void PKUILayer::initData(const VPKData& report) {
    leftTeam_.clear();
    rightTeam_.clear();
    for (const auto& member : report.left) leftTeam_.push_back(member.get());
    for (const auto& member : report.right) rightTeam_.push_back(member.get());
    final_->initData(&report);
}

void PKUILayer::initRound(const VPKRound& round) {
    if (auto banner = makePicture("sc_number.png", kRoundBanner)) {
        banner->setAnchorPoint({0.5F, 0.5F});
        // The digit is a child of the banner and therefore shrinks along with it.
        addPicture(*banner, "sc_pk_number_" + std::to_string(round.number) + ".png", kRoundDigit);
        banner->setScale(kRoundBannerScale);
        banner->runAction(engine::Sequence::create(engine::ScaleBy::create(kBannerShrinkSeconds, kBannerShrink),
                                                   engine::Delay::create(0.4F), engine::FadeOut::create(0.3F),
                                                   engine::RemoveSelf::create()));
        addChild(std::move(banner));
    }

    // Has to come before `addSkills`: it empties the portrait layers, and the skill parts are
    // added to those same layers.
    fillSide(kLeft, round.left.get(), leftTeam_);
    fillSide(kRight, round.right.get(), rightTeam_);

    // A side without a fighter counts as 0 of 0. All four values must be set before `expireBuffs`
    // compares them and `showHp` draws them.
    leftMaxHp_ = round.left ? round.left->getAllHp() : 0;
    rightMaxHp_ = round.right ? round.right->getAllHp() : 0;
    leftHp_ = round.left ? round.left->getHp() : 0;
    rightHp_ = round.right ? round.right->getHp() : 0;
    expireBuffs();
    // The trail takes 0.2 s longer than the bar above it, here as the bars settle on the values of
    // the new round.
    showHp(true, 1, 1.2F, kStartScale);
    showHp(false, 1, 1.2F, kStartScale);

    if (round.left) addSkills(kLeft, *round.left);
    if (round.right) addSkills(kRight, *round.right);
}

// Redraws one side from nothing: name, icon and team column. Without a fighter the name goes blank
// and the portrait layer stays empty.
void PKUILayer::fillSide(const Side& look, const VUser* fighter, const std::vector<const VUser*>& team) {
    engine::Label* name = look.left ? leftName_ : rightName_;
    engine::Node* portrait = look.left ? leftPortrait_ : rightPortrait_;
    portrait->removeAllChildren();
    name->setString(fighter != nullptr ? levelAndName(*fighter) : "");
    if (fighter == nullptr) return;

    addIcon(*portrait, "npc/icon/" + fighter->getIcon() + ".png", look.icon, 1, look.mirror);
    addPicture(*portrait, "lightsharp.png", look.iconLight, kPortraitLightScale, kPortraitLightScale);

    // Beaten members are gathered in their own layer because its height depends on how many are
    // waiting, which is known only after the loop.
    auto beatenLayer = engine::Layer::create();
    int waiting = 0;
    int beaten = 0;
    bool pastCurrent = false;
    for (const VUser* member : team) {
        if (member == nullptr) continue;
        // The team is read in fighting order: members before the current fighter are beaten, those
        // after are waiting, and the fighter is left out. Only the first match counts as the
        // fighter; if none matches, all members land among the beaten.
        if (!pastCurrent && member->getPosition() == fighter->getPosition()) {
            pastCurrent = true;
            continue;
        }
        engine::Node& into = pastCurrent ? *portrait : *beatenLayer;
        // The counters rise after use, so the first entry of either group sits at y 0, the next at
        // -51.
        const float y = -kEntryStep * static_cast<float>(pastCurrent ? waiting++ : beaten++);
        addPicture(into, "pk_npcsmall_bg.png", {look.entryBackX, y - 50}, look.mirror);
        addIcon(into, "npc/icon/" + member->getIcon() + ".png", {look.entryIconX, y - 43}, kColumnIconScale);
        addPicture(into, "lightsharp.png", {look.entryIconX, y - 44}, kColumnLightScale, kColumnLightScale);
        const float levelX = pastCurrent ? look.waitingLevelX : look.beatenLevelX;
        const float nameX = pastCurrent ? look.waitingNameX : look.beatenNameX;
        if (auto level = makeLabel("Lv" + std::to_string(member->getLevel()), kColumnSize, {levelX, y - 39})) {
            into.addChild(std::move(level));
        }
        if (auto memberName = makeLabel(member->getName(), kColumnSize, {nameX, y - 42})) {
            into.addChild(std::move(memberName));
        }
        if (!pastCurrent) addPicture(into, "pk_npcsmall_ng.png", {look.beatenMarkX, y - 50});
    }
    // With two waiting, the beaten start at -51 * 2 - 10 = -112, below the last waiting entry.
    beatenLayer->setPosition(0, -kEntryStep * static_cast<float>(waiting) - kBeatenGap);
    portrait->addChild(std::move(beatenLayer));
}

// Adds the skill parts to the portrait layer that `fillSide` has just emptied; called twice
// without that, it would lay them double.
void PKUILayer::addSkills(const Side& look, const VUser& fighter) {
    engine::Node& portrait = look.left ? *leftPortrait_ : *rightPortrait_;
    // An empty id skips the lookup and gives an empty row, which tests false, so a fighter lacking
    // a skill just lacks its part.
    const auto skillRow = [](const std::string& id) {
        return id.empty() ? Row{} : dataManager().getConfig(Table::Skill, id);
    };
    // Loads the effect's animations at the round start, ahead of the blow; a value of 0 or less
    // means that there is none to load.
    const auto loadEffect = [](const Row& skill) {
        if (skill.integer("texiao") > 0) {
            animatePacker().loadAnimations(
                dataManager().findResPath("skill/effect/st" + skill.text("texiao") + ".xml"));
        }
    };
    const auto caption = [](const Row& skill) { return skill.text("name") + " Lv" + skill.text("level"); };

    if (const Row first = skillRow(fighter.getSkill1())) {
        if (engine::Label* label = look.left ? leftSkill_ : rightSkill_) label->setString(caption(first));
        loadEffect(first);
        // Kept for the round, because `initGas` caps the gauge at it. The uncapped value is
        // stored; only the number of marks is clamped.
        int& gasMax = look.left ? leftGasMax_ : rightGasMax_;
        gasMax = first.integer("gas");
        // More marks than fill the gauge would not show.
        const int marks = std::clamp(gasMax, 0, static_cast<int>(kGasFull));
        for (int i = 0; i < marks; ++i) {
            addPicture(portrait, "pk_gas_fix_in.png",
                       {look.gasMarkX + look.gasMarkStep * static_cast<float>(i), kGasMarkY});
        }
        addIcon(portrait, "skill/" + first.text("iconId") + ".png", look.firstIcon, kFirstIconScale);
    }

    // Draws the panel shared by the second and third skill. The drop lowers all its parts
    // together: with 46, a caption at -376 moves to -422, or y 30 on the screen.
    const auto addPanel = [&](const Row& skill, float drop, const char* mark) {
        const auto at = [&](engine::Point p) { return engine::Point{p.x, p.y - drop}; };
        addPicture(portrait, "skill_ng_other.png", at(look.panelBack));
        addPicture(portrait, mark, at(look.panelMark));
        addIcon(portrait, "skill/" + skill.text("iconId") + ".png", at(look.panelIcon), kPanelIconScale);
        if (auto label = makeLabel(caption(skill), kSmallSize, at(look.panelLabel))) {
            label->setAnchorPoint(look.labelAnchor);
            portrait.addChild(std::move(label));
        }
    };
    if (const Row second = skillRow(fighter.getSkill2())) {
        addPanel(second, 0, "text_xf.png");
        if (auto flourish = makePicture("addPK_" + second.text("normal") + ".png", {0, 0})) {
            flourish->setAnchorPoint({0.5F, 0.5F});
            flourish->setScale(0.1F);
            // Growing takes 0.7 s, as long as the holder's fade of 0.3 s plus its rise of 0.4 s,
            // so both come to rest together. The holder carries the movement and the picture
            // inside it the scale.
            flourish->runAction(engine::ScaleTo::create(0.7F, 1));
            auto holder = engine::Layer::create();
            holder->setPosition(look.flourishFrom);
            holder->addChild(std::move(flourish));
            holder->runAction(engine::Sequence::create(
                engine::FadeIn::create(0.3F),
                engine::MoveTo::create(0.4F, {look.flourishFrom.x, look.flourishFrom.y + kFlourishRise})));
            portrait.addChild(std::move(holder));
        }
    }
    if (const Row third = skillRow(fighter.getSkill3())) {
        addPanel(third, kThirdPanelDrop, "text_aq.png");
        loadEffect(third);
    }
}

// Called at a round start with the new hit points already stored. A fighter who enters with 800 of
// 1000 loses buffs of types 1 and 2; one with 1000 of 1000 loses type 2 only.
void PKUILayer::expireBuffs() {
    bool removed = false;
    const auto expire = [&](std::vector<std::string>& buffs, bool hurt) {
        std::erase_if(buffs, [&](const std::string& id) {
            const int type = dataManager().getConfig(Table::Buff, id).integer("type");
            const bool ends =
                type == static_cast<int>(BuffEnd::EndOfRound) || (type == static_cast<int>(BuffEnd::WhenHurt) && hurt);
            removed = removed || ends;
            return ends;
        });
    };
    expire(leftBuffs_, leftHp_ < leftMaxHp_);
    expire(rightBuffs_, rightHp_ < rightMaxHp_);
    // The row is drawn anew only if something went, as the picture is otherwise still right.
    if (removed) updateBuff();
}

void PKUILayer::showHp(bool left, float seconds, float trailSeconds, float scale) {
    const int hp = left ? leftHp_ : rightHp_;
    const int full = left ? leftMaxHp_ : rightMaxHp_;
    // One figure for both bars: they move to the same end and differ only in time.
    const float percent = fight::barPercent(hp, full, scale);
    runTo(left ? leftBar_ : rightBar_, seconds, percent);
    runTo(left ? leftTrail_ : rightTrail_, trailSeconds, percent);
    if (engine::Label* text = left ? leftHpText_ : rightHpText_) {
        // The text jumps to the new value while the bars are still moving. Below zero it reads 0,
        // so -20 of 500 shows as "0/500".
        text->setString((hp > 0 ? std::to_string(hp) : "0") + "/" + std::to_string(full));
    }
}

void PKUILayer::initHurt(bool left, int value) {
    int& hp = left ? leftHp_ : rightHp_;
    // The stored value changes before the drawing, which reads it back from the member.
    hp = fight::afterHit(hp, value);
    // Only the player's own side flashes red at a heavy blow.
    if (left && fight::isHeavyHit(value, leftMaxHp_)) {
        if (auto mask = engine::Sprite::createWithFile(dataManager().findResPath("ui/redmask.png"))) {
            mask->setAnchorPoint({0, 0});
            // Ten blinks within one second, after which the mask removes itself; without its
            // picture the hit goes on without a flash.
            mask->runAction(engine::Sequence::create(engine::Blink::create(1, 10), engine::RemoveSelf::create()));
            addChild(std::move(mask));
        }
    }
    showHp(left, 0.3F, 0.6F, kHitScale);
}

void PKUILayer::initGas(float left, float right) {
    // The gauge stops at the cost of the side's first skill, however much gas has been gathered.
    // There is no lower bound here.
    const float a = std::min(left, static_cast<float>(leftGasMax_));
    const float b = std::min(right, static_cast<float>(rightGasMax_));
    // Half of `kGasFull` fills 49.95 % of the bar, provided the cap allows that much.
    runTo(rightGas_, 0.2F, b * kStartScale / kGasFull);
    runTo(leftGas_, 0.2F, a * kStartScale / kGasFull);
}

void PKUILayer::addBuff(std::string_view buffId, bool left) {
    auto& buffs = left ? leftBuffs_ : rightBuffs_;
    const int id = engine::toInt(buffId);
    // Ids are compared as numbers, and a buff already held is not listed again, so the same buff
    // never takes two places on one side.
    const bool known = std::ranges::any_of(buffs, [id](const std::string& held) { return engine::toInt(held) == id; });
    if (!known) buffs.emplace_back(buffId);
    updateBuff();
}

void PKUILayer::updateBuff() {
    buffLayer_->removeAllChildren();
    const auto drawRow = [this](const std::vector<std::string>& buffs, const Side& look) {
        // Counts the buffs that are drawn, not the position in the list, so an unknown one leaves
        // no gap. The left row runs 143, 223, 303, the right one 850, 770, 690.
        int shown = 0;
        for (const auto& id : buffs) {
            // A buff the table lacks is left out of the row.
            const Row buff = dataManager().getConfig(Table::Buff, id);
            if (!buff) continue;
            const float x = look.buffX + look.buffStep * static_cast<float>(shown++);
            if (auto frame = makePicture("skill_ng_other.png", {x, kBuffY})) {
                frame->setScale(kBuffFrameScale);
                buffLayer_->addChild(std::move(frame));
            }
            auto icon = iconFile("skill/buff/" + buff.text("icon_id") + ".png",
                                 {x + kBuffIconInset.x, kBuffY + kBuffIconInset.y}, 1);
            // The frame is already in place by now, so a buff without its icon keeps an empty
            // frame, and no name is drawn for it.
            if (!icon) continue;
            if (auto name = makeLabel(buff.text("name"), kSmallSize, kBuffName)) icon->addChild(std::move(name));
            buffLayer_->addChild(std::move(icon));
        }
    };
    drawRow(leftBuffs_, kLeft);
    drawRow(rightBuffs_, kRight);
}

// Waits a second before the knock-out banner, counted by an action on the layer itself; the call
// returns at once.
void PKUILayer::end() {
    runAction(
        engine::Sequence::create(engine::Delay::create(kKoDelay), engine::CallFunc::create([this] { endCallback(); })));
}

void PKUILayer::endCallback() {
    auto ko = makePicture("ko.png", kKoBanner);
    if (!ko) return;
    ko->setAnchorPoint({0.5F, 0.5F});
    ko->setScale(kKoBannerScale);
    // The banner shrinks for 0.4 s, stands for 0.8 s and fades for 0.4 s, so it is gone 1.6 s
    // after it appeared.
    ko->runAction(engine::Sequence::create(engine::ScaleBy::create(kBannerShrinkSeconds, kBannerShrink),
                                           engine::Delay::create(0.8F), engine::FadeOut::create(0.4F),
                                           engine::RemoveSelf::create()));
    addChild(std::move(ko));
}

// Reached through the delay started in `init`; from here on the button takes a press.
void PKUILayer::finishCallback() {
    stopAllActions();
    skip_->setEnabled(true);
}

void PKUILayer::menuEnterCallback() {
    // Hidden first, so that the button cannot be pressed a second time while the panel slides in.
    skip_->setVisible(false);
    final_->startShow();
    // The listener is optional and hears of the end only after the panel has been filled and set
    // moving.
    if (onFinish_) onFinish_();
}

}  // namespace rpg
