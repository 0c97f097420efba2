/*
 * Draws one page of quests with the chosen quest's price, reward and buttons, and sends the
 * requests that walk it once or book several runs. setData brings the mid, from which the page,
 * the visible quests and the arrows follow; setCount brings the runs already done, on which the
 * prices depend. A choice passes through setChoose to showSingleRun, which also closes the count
 * panel. The raw pointers kept here refer to nodes that the scene tree holds.
 */
#include "pve/BranchMenuLayer.h"

#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "pve/BranchRules.h"
#include "pve/PveWidgets.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

// Text ids.
constexpr int kPriceCaption = 40113;
constexpr int kRewardCaption = 40114;
constexpr int kTimeCaption = 40126;
constexpr int kCountCaption = 40127;

/// The tutorial step that the single run completes.
constexpr int kSingleRunStep = 700051;

constexpr engine::Point kBackground{0, 80};
constexpr float kBackgroundHeight = 496;
constexpr engine::Point kMask{0, -75};

/// The difficulty stars under the five quests: one under the first, five under the last.
constexpr float kStarY = 290;
// Groups of 1 to 5 stars, 26 px apart within a group and about 150 px from group to group, like
// the quests: 334 and 360 are the second quest's pair.
constexpr float kStarX[] = {197, 334, 360, 474, 500, 526, 612, 638, 664, 690, 754, 780, 806, 832, 858};

constexpr engine::Point kFrameAt{512, 183};
constexpr engine::Size kSingleFrame{720, 155};
constexpr engine::Size kCancelledFrame{720, 160};
constexpr engine::Point kCountFrameAt{512, 140};
// Being 240 high around y 140, it reaches from 20 to 260, while the cancelled frame stands from
// 103 to 263: the top edge hardly moves and the room for the count panel is won below.
constexpr engine::Size kCountFrame{720, 240};

constexpr engine::Point kAttackWithMore{550, 110};
// Halfway between the two buttons' places at 550 and 250, for when the more button is hidden.
constexpr engine::Point kAttackAlone{400, 110};
constexpr engine::Point kMore{250, 110};
constexpr engine::Point kLeft{422, 468};
constexpr engine::Point kRight{612, 468};

/// Quest i's button and slot stand at (150 + 150 i, 310); the marker below its middle.
constexpr float kQuestX = 150, kQuestStep = 150, kQuestY = 310;
constexpr float kMarkerDx = 62, kMarkerY = 269;
constexpr engine::Point kBanner{410, 463};
constexpr engine::Point kReward{432, 203};
constexpr float kIconScale = 0.6f;

constexpr engine::Point kPriceCaptionAt{182, 168};
constexpr engine::Point kPriceAt{480, 168};
constexpr engine::Point kRewardCaptionAt{182, 222};
constexpr engine::Point kSilverIcon{312, 203};
constexpr engine::Point kExpIcon{372, 203};
constexpr engine::Point kTimeCaptionAt{182, 98};
constexpr engine::Point kTimeAt{480, 98};
constexpr engine::Point kCountCaptionAt{182, 133};
constexpr engine::Point kCountAt{480, 133};
constexpr engine::Point kReduce{590, 107};
constexpr engine::Point kAdd{676, 107};
constexpr engine::Point kSure{310, 36};
constexpr engine::Point kCancel{540, 36};

constexpr float kCaptionSize = 30;
constexpr float kValueSize = 34;
constexpr int kSlotZ = 2, kPanelZ = 3, kMarkerZ = 4;

float questX(int index) {
    return kQuestX + kQuestStep * static_cast<float>(index);
}

}  // namespace

engine::Ref<BranchMenuLayer> BranchMenuLayer::create() {
    return engine::makeNode<BranchMenuLayer>();
}

// Decorations that cannot be made are skipped. The frame, the marker, the buttons and the value
// labels are required, because the other methods use them without a null check.
bool BranchMenuLayer::init() {
    if (auto background = makeFilePicture("ui/branch_bg.png", kBackground)) {
        // Scales to a fixed height: a picture 620 px high gets 496 / 620 = 0.8, and its width
        // follows.
        background->setScale(kBackgroundHeight / background->getContentSize().height);
        addChild(std::move(background));
    }
    if (auto mask = makePicture("CR_dn_mask.png", kMask)) addChild(std::move(mask));
    for (const float x : kStarX) {
        if (auto star = makePicture("star.png", {x, kStarY})) addChild(std::move(star), kPanelZ);
    }
    auto frame = makePanel("grid_frame.png", kCancelledFrame, kFrameAt);
    auto marker = makePicture("point.png", {});
    if (!frame || !marker) return false;
    frame_ = frame.get();
    addChild(std::move(frame), kPanelZ);
    marker->setAnchorPoint({0.5f, 0});
    marker_ = marker.get();
    addChild(std::move(marker), kMarkerZ);

    auto attack = makeButton("btn_zhixianattack_normal.png", "btn_zhixianattack_over.png", kAttackWithMore,
                             [this](engine::Node*) { menuPkCallback(); });
    auto more = makeButton("btn_moreattack_normal.png", "btn_moreattack_over.png", kMore,
                           [this](engine::Node*) { menuMoreCallback(); });
    auto left = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kLeft, [this](engine::Node*) { menuLeftCallback(); },
        "btn_arrow_right_dis.png");
    auto right = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kRight,
        [this](engine::Node*) { menuRightCallback(); }, "btn_arrow_right_dis.png");
    if (!attack || !more || !left || !right) return false;
    // Both arrows use the same pictures, so the left one is mirrored.
    left->setScaleX(-1);
    // The pointers are taken before the menu is created, because the moves into it leave these
    // references empty.
    attackItem_ = attack.get();
    moreItem_ = more.get();
    leftItem_ = left.get();
    rightItem_ = right.get();
    // Before the first list value no page is known: both arrows wait for it.
    leftItem_->setEnabled(false);
    rightItem_->setEnabled(false);
    addChild(engine::Menu::create(std::move(attack), std::move(more), std::move(left), std::move(right)), kPanelZ);

    // The slots stand at each place of the page and remain when setData hides a quest's button.
    for (int i = 0; i < branch::kQuestsPerPage; ++i) {
        if (auto slot = makePicture("btn_zhi_s.png", {questX(i), kQuestY})) addChild(std::move(slot), kSlotZ);
    }
    auto quests = engine::Node::create();
    questLayer_ = quests.get();
    addChild(std::move(quests), kSlotZ);
    auto reward = engine::Node::create();
    reward->setPosition(kReward);
    rewardLayer_ = reward.get();
    addChild(std::move(reward), kPanelZ);

    const DataManager& data = dataManager();
    addLabel(*this, data.text(kPriceCaption), kCaptionSize, kPriceCaptionAt, engine::kBlack, kPanelZ);
    priceLabel_ = addLabel(*this, "", kValueSize, kPriceAt);
    addLabel(*this, data.text(kRewardCaption), kCaptionSize, kRewardCaptionAt, engine::kBlack, kPanelZ);
    for (const auto& [path, at] : {std::pair{"matter/a1.png", kSilverIcon}, std::pair{"matter/a2.png", kExpIcon}}) {
        if (auto icon = makeFilePicture(path, at)) {
            icon->setScale(kIconScale);
            addChild(std::move(icon), kPanelZ);
        }
    }
    if (!priceLabel_ || !buildPanel()) return false;
    setKeypadEnabled(true);
    return true;
}

// Builds the panel once and hidden; menuMoreCallback shows it. Fails when a button or one of the
// two value labels is missing, since setNumber writes to them unchecked.
bool BranchMenuLayer::buildPanel() {
    auto panel = engine::Node::create();
    countPanel_ = panel.get();
    panel->setVisible(false);
    // Over the frame, whose tinted middle would dim it.
    addChild(std::move(panel), kPanelZ);
    const DataManager& data = dataManager();
    addLabel(*countPanel_, data.text(kTimeCaption), kCaptionSize, kTimeCaptionAt);
    timeLabel_ = addLabel(*countPanel_, "", kValueSize, kTimeAt);
    addLabel(*countPanel_, data.text(kCountCaption), kCaptionSize, kCountCaptionAt);
    countLabel_ = addLabel(*countPanel_, "", kValueSize, kCountAt);

    auto reduce = makeButton(
        "btn_reduce_normal.png", "btn_reduce_over.png", kReduce, [this](engine::Node*) { menuReduceCallback(); },
        "btn_reduce_dis.png");
    auto add = makeButton("btn_add_normal.png", "btn_add_over.png", kAdd, [this](engine::Node*) { menuAddCallback(); });
    auto sure = makeButton("btn_uisure_normal.png", "btn_uisure_over.png", kSure,
                           [this](engine::Node*) { menuSureCallback(); });
    auto cancel = makeButton("btn_uicancel_normal.png", "btn_uicancel_over.png", kCancel,
                             [this](engine::Node*) { menuCancelCallback(); });
    if (!reduce || !add || !sure || !cancel || !timeLabel_ || !countLabel_) return false;
    reduceItem_ = reduce.get();
    addItem_ = add.get();
    sureItem_ = sure.get();
    countPanel_->addChild(engine::Menu::create(std::move(reduce), std::move(add), std::move(sure), std::move(cancel)),
                          kPanelZ);
    return true;
}

// The price is written at once, for a single run after those already done.
void BranchMenuLayer::setCount(std::string_view number) {
    runsDone_ = engine::toInt(number);
    showPrice();
}

void BranchMenuLayer::showPrice() {
    priceLabel_->setString(std::to_string(branch::runPrice(runsDone_)));
}

// Keeps the count, the total price, the time and the reduce button in step, so a change of runs_
// has to go through here.
void BranchMenuLayer::setNumber(int runs) {
    runs_ = runs;
    priceLabel_->setString(std::to_string(branch::runsPrice(runsDone_, runs_)));
    reduceItem_->setEnabled(runs_ > branch::kFewestRuns);
    countLabel_->setString(std::to_string(runs_));
    timeLabel_->setString(dataManager().toTime(branch::runsSeconds(runs_)));
}

void BranchMenuLayer::setData(std::string_view mid) {
    mid_ = engine::toInt(mid);
    questLayer_->removeAllChildren();
    // The chosen button was a child of the layer just emptied, so its pointer is dropped before
    // anything can use it.
    chosenItem_ = nullptr;
    const DataManager& data = dataManager();
    const int page = branch::pageOf(mid_);
    const int level = data.user ? data.user->getLevel() : 0;
    leftItem_->setEnabled(page > 1);
    rightItem_->setEnabled(level >= branch::levelForNextPage(page));
    if (auto banner = makeFilePicture("zhixian/" + std::to_string(branch::questId(page, 0)) + ".png", kBanner))
        questLayer_->addChild(std::move(banner));

    std::vector<engine::Ref<engine::MenuItem>> buttons;
    const int shown = branch::questsShown(mid_);
    const int chosen = branch::chosenIndex(mid_);
    engine::MenuItem* chosenButton = nullptr;
    for (int i = 0; i < branch::kQuestsPerPage; ++i) {
        auto button = makeButton(
            "btn_zhi_n.png", "btn_zhi_o.png", {questX(i), kQuestY},
            [this](engine::Node* item) { menuChooseCallback(item); }, "btn_zhi_o.png");
        if (!button) continue;
        // The tag carries the quest id from the button to setChoose.
        button->setTag(branch::questId(page, i));
        button->setVisible(i < shown);
        if (i == chosen) chosenButton = button.get();
        buttons.push_back(std::move(button));
    }
    if (chosenButton != nullptr) {
        chosenItem_ = chosenButton;
        // Disabled, the chosen quest cannot be tapped again, and it keeps its pressed look because
        // that picture also serves as the disabled one.
        chosenButton->setEnabled(false);
        setChoose(chosenButton->getTag());
        marker_->setPosition({chosenButton->getPositionX() + kMarkerDx, kMarkerY});
    }
    questLayer_->addChild(engine::Menu::create(std::move(buttons)), kSlotZ);
}

// The id is stored first, because showSingleRun compares it with mid_.
void BranchMenuLayer::setChoose(int questId) {
    chosenQuest_ = questId;
    showSingleRun(kSingleFrame);
    showReward(questId);
}

// Brings back the single-run view from either state: count panel hidden, small frame, price of one
// run. Choosing a quest and cancelling both end here, so a tap on a quest closes an open count
// panel.
void BranchMenuLayer::showSingleRun(engine::Size frameSize) {
    // Runs of a quest already passed can be booked; the newest one is walked only.
    const bool canBook = mid_ > chosenQuest_;
    // With mid_ at 12 and quest 11 chosen, the more button shows; with quest 12 chosen it is
    // hidden and the attack button takes the middle.
    moreItem_->setVisible(canBook);
    attackItem_->setPosition(canBook ? kAttackWithMore : kAttackAlone);
    attackItem_->setVisible(true);
    countPanel_->setVisible(false);
    frame_->setPreferredSize(frameSize);
    frame_->setPosition(kFrameAt);
    showPrice();
}

void BranchMenuLayer::showReward(int questId) {
    // Cleared before the lookup, so a quest without a row shows no reward instead of the last
    // one's.
    rewardLayer_->removeAllChildren();
    const Row quest = dataManager().getConfig(Table::Branch, questId);
    if (!quest) return;
    if (auto icon = makeFilePicture("matter/" + quest.text("matter") + ".png", {})) {
        icon->setScale(kIconScale);
        rewardLayer_->addChild(std::move(icon));
    }
}

void BranchMenuLayer::menuChooseCallback(engine::Node* item) {
    auto* button = dynamic_cast<engine::MenuItem*>(item);
    if (button == nullptr) return;
    // The former choice is enabled again, or it could not be chosen a second time.
    if (chosenItem_ != nullptr) chosenItem_->setEnabled(true);
    chosenItem_ = button;
    setChoose(button->getTag());
    marker_->setPosition({button->getPositionX() + kMarkerDx, kMarkerY});
    button->setEnabled(false);
}

// From page 3 this sends 2 * 10 = 20, and the right arrow sends 40. Nothing is redrawn here; the
// page changes when setData is given a new mid.
void BranchMenuLayer::menuLeftCallback() {
    const int page = branch::pageOf(mid_);
    dataManager().call(Request::forPlayer("BranchService.show", std::to_string((page - 1) * 10)));
}

void BranchMenuLayer::menuRightCallback() {
    const int page = branch::pageOf(mid_);
    dataManager().call(Request::forPlayer("BranchService.show", std::to_string((page + 1) * 10)));
}

void BranchMenuLayer::menuPkCallback() {
    if (chosenQuest_ <= 0) return;
    dataManager().call(Request::forPlayer("BranchService.begin", std::to_string(chosenQuest_)));
    // The guide moves on only when it stands at this very step; an attack at another step leaves
    // it alone.
    if (guide().currentStep() == kSingleRunStep) guide().playGuide();
}

// The panel takes the place of the two buttons, and the count starts again at the fewest runs each
// time it opens.
void BranchMenuLayer::menuMoreCallback() {
    countPanel_->setVisible(true);
    attackItem_->setVisible(false);
    moreItem_->setVisible(false);
    frame_->setPreferredSize(kCountFrame);
    frame_->setPosition(kCountFrameAt);
    setNumber(branch::kFewestRuns);
}

void BranchMenuLayer::menuAddCallback() {
    setNumber(runs_ + 1);
}

void BranchMenuLayer::menuReduceCallback() {
    // Repeats the limit that the disabled button sets, so a direct call cannot take runs_ below
    // the fewest either.
    if (runs_ > branch::kFewestRuns) setNumber(runs_ - 1);
}

// Closes the panel without waiting for the answer, and also when no quest was chosen and nothing
// was sent.
void BranchMenuLayer::menuSureCallback() {
    if (chosenQuest_ > 0) {
        dataManager().call(
            Request::forPlayer("BranchService.beginMore", std::to_string(chosenQuest_), std::to_string(runs_)));
    }
    menuCancelCallback();
}

// Sends nothing and keeps the chosen quest. runs_ holds its last value until the panel opens
// again. The frame comes back 160 high, while choosing a quest makes it 155.
void BranchMenuLayer::menuCancelCallback() {
    showSingleRun(kCancelledFrame);
}

void BranchMenuLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
