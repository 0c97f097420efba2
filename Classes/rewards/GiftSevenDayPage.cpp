/*
 * Draws a row of seven daily gifts and sends the claim for the current one. init lays out the
 * fixed parts, frames, reward icons and empty containers, and apply refills the containers from
 * each answer. The current day's button sits in a menu of its own and carries the day as its tag,
 * which both the claim request and claimed use. init must have succeeded before apply or claimed
 * is called.
 */
#include "rewards/GiftSevenDayPage.h"

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Widgets.h"

namespace rpg {

namespace {

constexpr engine::Point kPageAt{100, 100};
constexpr engine::Point kCaptionAt{111, -20};
constexpr float kCaptionSize = 24;
constexpr engine::Point kDayCountAt{310, 260};
constexpr float kDayCountSize = 27;
constexpr float kTakenSize = 22;

constexpr const char* kRewardRow = "8003";

// Text ids.
constexpr int kCaption = 42040;
constexpr int kDayWord = 42061;
constexpr int kOfSeven = 42062;
constexpr int kTaken = 42063;

// Days count from 1, so the offset makes up for the first step: with step 135 and offset -185, day
// 1 lands at -50 and day 7 at 760.
float at(int day, float step, float offset) {
    return static_cast<float>(day) * step + offset;
}

engine::Point frameAt(int day) {
    return {at(day, 135, -185), 116};
}
engine::Point buttonAt(int day) {
    return {at(day, 135, -185), 65};
}
engine::Point takenAt(int day) {
    return {at(day, 140, -169), 73};
}

}  // namespace

GiftSevenDayPage::State GiftSevenDayPage::read(const JsonReader& answer) {
    return {answer.optionalInt("seat"), answer.optionalInt("can")};
}

engine::Ref<GiftSevenDayPage> GiftSevenDayPage::create() {
    return engine::makeNode<GiftSevenDayPage>();
}

bool GiftSevenDayPage::init() {
    setPosition(kPageAt);
    const DataManager& data = dataManager();
    for (int day = 1; day <= kDays; ++day)
        if (auto frame = makePicture("box_dropin.jpg", frameAt(day))) addChild(std::move(frame));
    const Row rewards = data.getConfig(Table::Param, kRewardRow);
    for (int j = 0; j < kDays; ++j) {
        // Here j starts at 0, so the offset differs from the frames': day 1 gives -25, which is 25
        // to the right of its frame's position, and the same holds for the other days.
        auto icons = getDropItems(rewards.text("param_" + toString(j + 1)), true, false, data.tables, data.resRoot);
        icons->setPosition({static_cast<float>(j) * 135 - 25, 150});
        addChild(std::move(icons));
    }
    if (auto caption = makeLabel(data.text(kCaption), kCaptionSize, kCaptionAt, engine::kBlack))
        addChild(std::move(caption));
    auto menu = engine::Menu::create();
    sevenDayMenu_ = menu.get();
    addChild(std::move(menu));
    auto others = engine::Menu::create();
    otherDays_ = others.get();
    addChild(std::move(others));
    auto count = makeLabel("", kDayCountSize, kDayCountAt, engine::kBlack);
    // The count label is required because apply writes to it unchecked; the caption may be
    // missing.
    if (!count) return false;
    count->setAnchorPoint({0.5f, 0.5f});
    sevenDayLabel_ = count.get();
    addChild(std::move(count));
    auto taken = engine::Node::create();
    claimedLayer_ = taken.get();
    addChild(std::move(taken));
    return true;
}

void GiftSevenDayPage::apply(const State& state) {
    if (!state.seat) return;
    const int seat = *state.seat;
    // Each answer draws the days afresh.
    sevenDayMenu_->removeAllChildren();
    otherDays_->removeAllChildren();
    claimedLayer_->removeAllChildren();
    // The old button has just been removed from its menu, so the pointer must not outlive it.
    claimItem_ = nullptr;
    const DataManager& data = dataManager();
    for (int day = 1; day <= kDays; ++day) {
        if (auto taken = makeLabel(data.text(kTaken), kTakenSize, takenAt(day), engine::kBlack)) {
            // Labels are made for later days too, only hidden, so that claimed can reveal one
            // without a rebuild. With seat 3, days 1 and 2 show theirs.
            taken->setVisible(day < seat);
            claimedLayer_->addChild(taken, 0, day);
        }
        auto button = makeButton(
            "btn_gjlj_normal.png", "btn_gjlj_over.png", buttonAt(day),
            [this](engine::Node* s) { menuLingjiangCallback(s); }, "btn_gjlj_dis.png");
        if (!button) continue;
        if (day == seat) {
            button->setTag(day);
            // Without "can" in the answer the button keeps the state it was made with.
            if (state.can) button->setEnabled(*state.can > 0);
            claimItem_ = button.get();
            sevenDayMenu_->addChild(std::move(button));
        } else {
            // With seat 3, days 1 and 2 hide their button behind the label, and days 4 to 7 show a
            // disabled one.
            button->setVisible(day > seat);
            button->setEnabled(false);
            otherDays_->addChild(std::move(button));
        }
    }
    if (seat <= kDays) {
        // Counts the current day only while it can be claimed: seat 3 gives 3 when the button is
        // enabled, otherwise 2. Past day 7 the text is left alone.
        const int days = claimItem_ != nullptr && claimItem_->isEnabled() ? seat : sat::sub(seat, 1);
        sevenDayLabel_->setString(data.text(kDayWord) + toString(days) + data.text(kOfSeven));
    }
}

bool GiftSevenDayPage::claimed(int day) {
    if (auto* button = sevenDayMenu_->getChildByTag(day)) button->setVisible(false);
    if (auto* taken = claimedLayer_->getChildByTag(day)) taken->setVisible(true);
    return day == kDays;
}

void GiftSevenDayPage::menuLingjiangCallback(engine::Node*) {
    // Null before the first apply, and also when the seat lies outside 1 to 7, as no day matches
    // it then.
    if (claimItem_ == nullptr) return;
    dataManager().call(Request::forPlayer("GiftService.flipCardSeven", claimItem_->getTag()));
}

}  // namespace rpg
