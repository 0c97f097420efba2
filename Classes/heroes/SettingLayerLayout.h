#pragma once

// The fixed layout of the hero screen's layer, shared by the files that draw its areas: positions in the 1024 x 576
// screen, sizes, colours, text ids and the player levels at which parts of it show.

#include <string>

#include "core/DataManager.h"
#include "core/VUser.h"
#include "engine/base/Geometry.h"

namespace rpg::heroes {

/// The layer's children draw in this order, later ones over earlier ones.
namespace Depth {
enum : int {
    BagFrames,
    MorePanel,
    LessPanel,
    Body,
    NameBack,
    BagCells,
    MainMenu,
    LevelLabel,
    NameLabel,
    Captions,
    ImprovePanel,
    LineupFrames,
    MatterFrames,
    SkillFrames,
    HeroNames,
    HeroIcons,
    MatterIcons,
    SkillIcons,
    Detail,
    PlaceBadges,
    ExpFrame,
    ExpBar,
    Pointer,
    HeroDecor,
    Highlight,
    LockMenu,
    Dragged,
};
}  // namespace Depth

// Player levels above which parts of the screen show.
inline constexpr int kMorePanelAbove = 45;  // body, force and sword rows; at or below, the type icon
inline constexpr int kStarsAbove = 24;      // the add-star button, the star bar and texts
inline constexpr int kMountAbove = 34;      // the mount button works
inline constexpr int kSecondSkillSlotLevel = 20;
/// The parameter row of the level that opens the third skill slot.
inline constexpr int kThirdSkillSlotLock = 819;

// Text ids.
inline constexpr int kAttackText = 40005;
inline constexpr int kDefenseText = 40006;
inline constexpr int kHpText = 40007;
inline constexpr int kStarsText = 40011;
inline constexpr int kTypeCaption = 40012;
inline constexpr int kCostText = 40052;
inline constexpr int kFollowsText = 40053;
inline constexpr int kPowerText = 40054;
inline constexpr int kDismissText = 40186;
inline constexpr int kGasText = 40213;
inline constexpr int kGasUnitText = 40214;
inline constexpr int kStarGrowthText = 40234;
inline constexpr int kInsightText = 40235;
inline constexpr int kBodyText = 40310;
inline constexpr int kForceText = 40311;
inline constexpr int kSwordText = 40312;
inline constexpr int kLock1Text = 41022;
inline constexpr int kLock2Text = 41023;

/// The parameter row whose "param_" + (grade + 1) is the star growth shown.
inline constexpr int kStarGrowthRow = 900;
inline constexpr int kFullStarExp = 100;

// Tutorial steps.
inline constexpr int kTouchAdvancesSteps[] = {700023, 700025};
inline constexpr int kPickHeroStep = 700060;
inline constexpr int kImproveStep = 700061;
inline constexpr int kAddExpSteps[] = {700062, 700063, 700064};
inline constexpr int kSkillTabStep = 700022;

// The selected hero, at the left.
inline constexpr engine::Point kNameBackAt{29, 365};
inline constexpr engine::Point kNameAt{40, 372};
inline constexpr engine::Point kLevelAt{40, 334};
inline constexpr float kNameSize = 36;
/// The captions beside the values; at 28 pt the longest ("Defense") ends before its value at x 110.
inline constexpr float kCaptionSize = 28;
inline constexpr float kValueSize = 32;
inline constexpr engine::Color3 kCaptionColour{83, 28, 6};

struct Caption {
    int text;
    engine::Point at;
};
inline constexpr Caption kCaptions[] = {
    {kStarsText, {40, 300}},
    {kAttackText, {40, 274}},
    {kDefenseText, {40, 246}},
    {kHpText, {40, 222}},
};
inline constexpr engine::Point kAttackAt{110, 274};
inline constexpr engine::Point kDefenseAt{110, 246};
inline constexpr engine::Point kHpAt{110, 222};
inline constexpr Caption kMoreCaptions[] = {
    {kBodyText, {40, 193}},
    {kForceText, {40, 166}},
    {kSwordText, {40, 139}},
};
inline constexpr engine::Point kBodyAt{110, 193};
inline constexpr engine::Point kForceAt{110, 166};
inline constexpr engine::Point kSwordAt{110, 139};
inline constexpr engine::Point kTypeCaptionAt{40, 193};
inline constexpr engine::Point kTypeIconAt{170, 170};
inline constexpr float kStarsX = 110;
inline constexpr float kStarsStep = 30;
inline constexpr float kStarsY = 307;

inline constexpr engine::Point kExpFrameAt{140, 340};
inline constexpr engine::Point kExpBarAt{191, 352};
inline constexpr engine::Point kBodyPictureAt{345, 107};
inline constexpr float kBetterX = 20;
inline constexpr float kRemoveX = 135;
inline constexpr float kButtonsLowY = 87;
inline constexpr float kButtonsHighY = 105;
inline constexpr engine::Point kMountAt{30, 422};
inline constexpr engine::Point kMountIconAt{10, 10};

// The line-up and the bench.
inline engine::Point lineUpBadge(int place) {
    return {115.0f * static_cast<float>(place) + 110, 490};
}
inline constexpr float kHeroNameSize = 22;
inline constexpr float kLineUpPointerY = 431;
inline constexpr float kReservePointerY = 445;
/// Icons right of this stand on the bench.
inline constexpr float kBenchFromX = 530;
inline constexpr float kPointerSeconds = 0.25f;
inline constexpr std::uint8_t kReserveFrameOpacity = 150;
inline constexpr float kReserveScale = 0.8f;
inline constexpr engine::Point kReserveLeftAt{579, 443};
inline constexpr engine::Point kReserveRightAt{925, 443};

// Equipment, skills and the tabs.
inline constexpr const char* kEquipmentFrames[] = {"lgf_bg_1.png", "lgf_bg_2.png", "lgf_bg_3.png", "lgf_bg_3.png"};
inline constexpr const char* kSkillFrames[] = {"lgf_bg_4.png", "lgf_bg_5.png", "lgf_bg_6.png"};
inline constexpr engine::Point kLock1At{372, 115};
inline constexpr engine::Point kLock2At{477, 115};
inline constexpr engine::Point kToolsAt{559, 368};
inline constexpr engine::Point kSkillTabAt{715, 368};

// The bag and the detail area.
inline constexpr engine::Size kBagFrameSize{322, 344};
inline constexpr engine::Point kBagFrameAt{715, 258};
inline constexpr engine::Size kDetailFrameSize{134, 344};
inline constexpr engine::Point kDetailFrameAt{936, 258};
inline constexpr engine::Point kDetailBackAt{894, 326};
inline constexpr engine::Point kBagCellsAt{567, 263};
inline constexpr engine::Point kHighlightAt{610, 306};
/// Where the highlight waits, off the screen, while the bag is empty.
inline constexpr engine::Point kHighlightAway{-610, 306};
inline constexpr engine::Point kBagLeftAt{660, 95};
inline constexpr engine::Point kBagRightAt{760, 95};
/// Bag icons stand right of this; worn items and held skills left of it.
inline constexpr float kBagFromX = 600;

inline constexpr engine::Point kDetailIconAt{899, 331};
inline constexpr engine::Point kDetailLevelAt{940, 298};
inline constexpr engine::Point kDetailNameAt{940, 275};
inline constexpr float kDetailTitleSize = 25;
inline constexpr engine::Color3 kDetailLevelColour{0, 120, 250};
inline constexpr engine::Color3 kDetailTextColour{70, 10, 10};
inline constexpr engine::Color3 kDetailValueColour{255, 176, 0};
inline constexpr float kValueLineX = 889;
inline constexpr float kValueLineTop = 240;
inline constexpr float kValueLineStep = 23;
inline constexpr float kValueLineSize = 22;
// A skill's details below its title.
inline constexpr engine::Point kSkillTypeCaptionAt{885, 242};
inline constexpr engine::Point kSkillTypeAt{900, 217};
inline constexpr float kSkillTypeScale = 0.8f;
inline constexpr engine::Point kSkillPowerCaptionAt{885, 187};
inline constexpr engine::Point kSkillPowerAt{900, 162};
inline constexpr float kSkillPowerSize = 30;
inline constexpr engine::Point kGasCaptionAt{885, 132};
inline constexpr engine::Point kGasAt{940, 132};
inline constexpr engine::Point kGasUnitAt{955, 132};
/// A skill of this kind spends no gas.
inline constexpr const char* kNoGasKind = "3";
/// Stones show in an item's details from this player level.
inline constexpr int kStonesFromLevel = 50;
inline constexpr float kStoneYs[] = {190, 150, 110};
inline constexpr float kStoneX = 877;
inline constexpr float kStoneTextX = 904;
inline constexpr float kStoneBackScale = 0.26f;
inline constexpr float kStoneIconScale = 0.35f;
inline constexpr float kStoneTextSize = 20;

// The improve panel, which slides in over the bag.
inline constexpr engine::Point kImproveAway{1024, 92};
inline constexpr engine::Point kImproveShown{628, 92};
inline constexpr float kImproveSeconds = 0.3f;
inline constexpr engine::Size kImproveBackSize{400, 310};
inline constexpr engine::Point kImproveBackAt{170, 160};
inline constexpr float kImproveTextSize = 25;
inline constexpr engine::Point kCostAt{170, 284};
inline constexpr engine::Point kAddExpAt{91, 216};
inline constexpr engine::Point kAddStarAt{91, 10};
inline constexpr engine::Point kStarTroughAt{-10, 108};
inline constexpr engine::Point kStarBarAt{172, 148};
inline constexpr engine::Point kStarTextAt{170, 76};
inline constexpr engine::Point kInsightAt{180, 185};

inline constexpr float kBarSeconds = 0.3f;
inline constexpr std::uint8_t kDragOpacity = 100;

/// The logged-in player's level; 0 before a login.
inline int playerLevel() {
    const VUser* player = dataManager().user.get();
    return player != nullptr ? player->getLevel() : 0;
}

}  // namespace rpg::heroes
