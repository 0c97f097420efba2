/*
 * Builds the background, title, countdown and two buttons once in `init`, hidden, and afterwards
 * only switches the buttons and rewrites the countdown text. Both buttons report to the same
 * `onItem`, told apart by their tags. The raw pointers kept here need a successful `init` and stay
 * good because the node tree keeps the nodes.
 */
#include "town/OnlineRewardPanel.h"

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/Widgets.h"

namespace rpg {

namespace {

constexpr const char* kBackground = "shi_grid.png";
constexpr engine::Size kBackgroundSize{505, 275};

// Both buttons stand on this one place, so just one should show at a time; `showCollect` keeps
// them opposite.
constexpr engine::Point kItemPlace{190, 15};

constexpr int kTitleText = 42103;
constexpr float kTitleSize = 30;
constexpr engine::Point kTitlePlace{30, 240};

constexpr float kCountdownSize = 30;
constexpr engine::Point kCountdownPlace{250, 80};

// The reward set's id stands in this column of the parameter row.
constexpr const char* kRewardColumn = "param_3";

}  // namespace

engine::Ref<OnlineRewardPanel> OnlineRewardPanel::create(std::string_view rewardRow,
                                                         const std::function<void(engine::Node*)>& onItem) {
    return engine::makeNode<OnlineRewardPanel>(rewardRow, onItem);
}

bool OnlineRewardPanel::init(std::string_view rewardRow, const std::function<void(engine::Node*)>& onItem) {
    auto& session = dataManager();
    setPosition(kPlace);
    setVisible(false);

    auto background = makePanel(kBackground, kBackgroundSize, {0, 0});
    auto collect = makeButton("btn_roundgift_normal.png", "btn_roundgift_over.png", kItemPlace, onItem);
    auto close = makeButton("btn_close_normal.png", "btn_close_over.png", kItemPlace, onItem);
    auto title = makeLabel(session.text(kTitleText), kTitleSize, kTitlePlace);
    auto countdown = makeLabel("", kCountdownSize, kCountdownPlace);
    // Checked before the first `addChild`, so a failed build leaves no child behind and no pointer
    // set.
    if (!background || !collect || !close || !title || !countdown) return false;
    background->setAnchorPoint({0, 0});
    addChild(background);

    collect->setTag(kCollectTag);
    close->setTag(kCloseTag);
    collect_ = collect.get();
    close_ = close.get();
    addChild(engine::Menu::create(collect, close));

    addChild(title);
    // Centred on its place, so the text stays in the middle as its length changes.
    countdown->setAnchorPoint({0.5f, 0.5f});
    countdown_ = countdown.get();
    addChild(countdown);

    const Row reward = session.getConfig(Table::Param, rewardRow);
    // An unknown row is no failure: `init` still succeeds.
    if (reward) {
        auto icons = getDropItems(reward.text(kRewardColumn), true, false, session.tables, session.resRoot);
        icons->setPosition(kRewardPlace);
        addChild(icons, 0, kRewardTag);
    }
    return true;
}

void OnlineRewardPanel::showCollect(bool collectable) {
    collect_->setVisible(collectable);
    close_->setVisible(!collectable);
}

void OnlineRewardPanel::setCountdown(std::string_view text) {
    countdown_->setString(text);
}

}  // namespace rpg
