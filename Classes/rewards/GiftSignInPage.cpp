/*
 * Shows the month's sign-ins, the button for today's one and a gift per tier of sign-ins. init
 * creates the fixed pictures and empty containers; apply fills them from an answer, and signedIn
 * makes the small change after a successful sign-in without a new answer. monthCount_ ties these
 * together: it decides for each tier whether its claim button or its "needed" label is seen.
 * Claims go out with the tier as the button's tag.
 */
#include "rewards/GiftSignInPage.h"

#include <ctime>

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

constexpr engine::Point kPageAt{100, 100};
constexpr engine::Point kCaptionAt{-47, -20};
constexpr float kCaptionSize = 24;
constexpr engine::Point kGirlAt{655, 7};
constexpr engine::Point kDateAt{94, 260};
constexpr engine::Point kMonthAt{53, 227};
constexpr float kLineSize = 27;
constexpr float kTierSize = 22;
constexpr engine::Point kSignInAt{281, 215};

constexpr const char* kRewardRow = "8004";
constexpr int kTierSignIns[] = {1, 5, 10, 17, 25};

// Text ids.
constexpr int kCaption = 42041;
constexpr int kYearWord = 42045;
constexpr int kMonthWord = 42046;
constexpr int kDayWord = 42047;
constexpr int kWeekdayWord = 42048;
constexpr int kSignedIn = 42049;
constexpr int kTimes = 42050;
constexpr int kAt = 42051;

std::string twoDigits(int value) {
    return value < 10 ? "0" + toString(value) : toString(value);
}

}  // namespace

int signInsForTier(int tier) {
    // Tier 4 reads index 3 and gives 17; tiers outside 1 to 5, such as 0 or 6, give 1 and never
    // index the table.
    return tier >= 1 && tier <= GiftSignInPage::kTiers ? kTierSignIns[tier - 1] : 1;
}

std::string signInDate(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be converted gives an empty string, which leaves the date line blank.
    if (localtime_r(&time, &local) == nullptr) return {};
    const DataManager& data = dataManager();
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 are printed as 2024 and 03.
    return toString(local.tm_year + 1900) + data.text(kYearWord) + twoDigits(local.tm_mon + 1) + data.text(kMonthWord) +
           twoDigits(local.tm_mday) + data.text(kDayWord) + "    " + data.text(kWeekdayWord) + toString(local.tm_wday);
}

GiftSignInPage::State GiftSignInPage::read(const JsonReader& answer) {
    State state;
    state.monthCount = answer.optionalInt("monthcount");
    // "month" and "signin" are looked at only when "monthcount" is there; otherwise they stay
    // empty and apply leaves those parts of the page as they are. "time" does not depend on it.
    if (state.monthCount) {
        if (const auto month = answer.optionalArray("month")) {
            std::vector<int> tiers;
            for (std::size_t i = 0; i < month->size(); ++i) tiers.push_back((*month)[i].asInt());
            state.month = std::move(tiers);
        }
        state.signIn = answer.optionalInt("signin");
    }
    state.time = answer.optionalText("time");
    return state;
}

engine::Ref<GiftSignInPage> GiftSignInPage::create() {
    return engine::makeNode<GiftSignInPage>();
}

bool GiftSignInPage::init() {
    setPosition(kPageAt);
    const DataManager& data = dataManager();
    auto labels = engine::Node::create();
    tierLabelLayer_ = labels.get();
    addChild(std::move(labels));
    if (auto caption = makeLabel(data.text(kCaption), kCaptionSize, kCaptionAt, engine::kBlack))
        addChild(std::move(caption));
    auto tiers = engine::Menu::create();
    tierMenu_ = tiers.get();
    addChild(std::move(tiers));
    // Tier 1's frame lands at x -30 and tier 5's at 530.
    for (int i = 1; i <= kTiers; ++i)
        if (auto frame = makePicture("box_dropin.jpg", {static_cast<float>(i) * 140 - 170, 75}))
            addChild(std::move(frame));
    if (auto girl = makePicture("npc_girl_bg.png", kGirlAt)) addChild(std::move(girl));
    auto date = makeLabel("", kLineSize, kDateAt, engine::kBlack);
    auto month = makeLabel("", kLineSize, kMonthAt, engine::kBlack);
    // Both lines are required, since later updates write to them without a null check.
    if (!date || !month) return false;
    // Anchored at the middle of the bottom edge, so the text stays centred on its point as its
    // length changes.
    date->setAnchorPoint({0.5f, 0});
    month->setAnchorPoint({0.5f, 0});
    dateLabel_ = date.get();
    monthLabel_ = month.get();
    addChild(std::move(date));
    addChild(std::move(month));
    const Row rewards = data.getConfig(Table::Param, kRewardRow);
    for (int j = 0; j < kTiers; ++j) {
        auto icons = getDropItems(rewards.text("param_" + toString(j + 1)), true, false, data.tables, data.resRoot);
        icons->setPosition({static_cast<float>(j) * 139 - 6, 110});
        addChild(std::move(icons));
    }
    auto signInMenu = engine::Menu::create();
    signInMenu_ = signInMenu.get();
    addChild(std::move(signInMenu));
    return true;
}

void GiftSignInPage::apply(const State& state) {
    const DataManager& data = dataManager();
    if (state.monthCount) {
        // Must be stored before the tiers are drawn, because their visibility is decided by
        // monthCount_.
        monthCount_ = *state.monthCount;
        showMonthCount();
    }
    if (state.month) {
        // Each answer draws the tiers afresh.
        tierMenu_->removeAllChildren();
        tierLabelLayer_->removeAllChildren();
        // The number of tiers drawn follows the answer's array, not kTiers; entry 0 is tier 1.
        for (std::size_t i = 0; i < state.month->size(); ++i) {
            const int tag = static_cast<int>(i) + 1;
            const int needed = signInsForTier(tag);
            const engine::Point at{static_cast<float>(i) * 140 - 25, 20};
            if (auto button = makeButton(
                    "btn_gjlj_normal.png", "btn_gjlj_over.png", at, [this](engine::Node* s) { menuMarkLjCallback(s); },
                    "btn_gjlj_dis.png")) {
                button->setTag(tag);
                // The entry decides whether the gift can be claimed, the count whether the button
                // is seen at all. With 6 sign-ins, tiers 1 and 2 show buttons, while tiers 3 to 5
                // show labels for 10, 17 and 25.
                button->setEnabled((*state.month)[i] > 0);
                button->setVisible(monthCount_ >= needed);
                tierMenu_->addChild(std::move(button));
            }
            const std::string text = data.text(kAt) + toString(needed) + data.text(kTimes);
            if (auto label = makeLabel(text, kTierSize, {at.x, 27}, engine::kBlack)) {
                // The exact opposite of the button's test, so the two, which share a place, are
                // not seen together.
                label->setVisible(monthCount_ < needed);
                tierLabelLayer_->addChild(label, 0, tag);
            }
        }
    }
    if (state.signIn) {
        signInMenu_->removeAllChildren();
        // Cleared with the menu's children, so signedIn finds null rather than a removed button if
        // the new one cannot be made.
        signInItem_ = nullptr;
        if (auto item = makeButton(
                "btn_ljjd_normal.png", "btn_ljqd_over.png", kSignInAt, [this](engine::Node* s) { menuMarkCallback(s); },
                "btn_ljqd_dis.png")) {
            // Only exactly 1 enables the button, unlike the tiers, where any positive value does.
            item->setEnabled(*state.signIn == 1);
            signInItem_ = item.get();
            signInMenu_->addChild(std::move(item));
        }
    }
    if (state.time) dateLabel_->setString(signInDate(engine::toInt64(*state.time)));
}

void GiftSignInPage::showMonthCount() {
    const DataManager& data = dataManager();
    monthLabel_->setString(data.text(kSignedIn) + toString(monthCount_) + data.text(kTimes));
}

void GiftSignInPage::signedIn() {
    // Disabled here because no fresh state is read after a sign-in.
    if (signInItem_ != nullptr) signInItem_->setEnabled(false);
    // Saturating, so the count stops at the largest int instead of overflowing.
    monthCount_ = sat::add(monthCount_, 1);
    showMonthCount();
    for (int tier = 1; tier <= kTiers; ++tier) {
        // Equality, not "at least": going from 9 to 10 opens tier 3 alone, and tiers 1 and 2,
        // perhaps claimed already, are not enabled again.
        if (monthCount_ != signInsForTier(tier)) continue;
        if (auto* button = tierMenu_->getChildByTag<engine::MenuItem>(tier)) {
            button->setVisible(true);
            button->setEnabled(true);
        }
        if (auto* label = tierLabelLayer_->getChildByTag(tier)) label->setVisible(false);
    }
}

void GiftSignInPage::menuMarkCallback(engine::Node*) {
    dataManager().call(Request::forPlayer("GiftService.signIn"));
}

void GiftSignInPage::menuMarkLjCallback(engine::Node* sender) {
    if (sender == nullptr) return;
    // Disabled before the request goes out, so a second tap does not repeat the claim while the
    // answer is pending.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    dataManager().call(Request::forPlayer("GiftService.acceptPrise", sender->getTag()));
}

}  // namespace rpg
