/*
 * Builds a panel of a title, a line of text and three buttons that share one spot, then picks the
 * text and the button from the seconds it is given. init() creates the children and hands them to
 * the node tree; label_ and items_ just point at them, so setSeconds() needs an init() that
 * succeeded. Nothing here counts down: the caller passes in each new value.
 */
#include "town/IdlePanel.h"

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "town/HudRules.h"

namespace rpg {

namespace {

constexpr const char* kBackground = "shi_grid.png";
constexpr engine::Size kBackgroundSize{234, 40};
constexpr engine::Point kBackgroundCentre{117, 0};

struct Item {
    const char* normal;
    const char* pressed;
};
// Indexed by kGo, kHurry and kCollect, so the order here must follow those constants.
constexpr Item kItems[] = {
    {"btn_gjqw_normal.png", "btn_gjqw_over.png"},  // go
    {"btn_gjjs_normal.png", "btn_gjjs_over.png"},  // hurry
    {"btn_gjlj_normal.png", "btn_gjlj_over.png"},  // collect
};
constexpr engine::Point kItemPlace{130, -21};

constexpr float kLabelSize = 26;
constexpr engine::Point kLabelPlace{9, -18};
constexpr engine::Color3 kLabelColor{247, 220, 200};

constexpr int kNoRunText = 40129;
constexpr int kDoneText = 40130;

}  // namespace

engine::Ref<IdlePanel> IdlePanel::create(const Look& look, const std::function<void(engine::Node*)>& onItem) {
    return engine::makeNode<IdlePanel>(look, onItem);
}

bool IdlePanel::init(const Look& look, const std::function<void(engine::Node*)>& onItem) {
    setPosition(look.place);
    auto background = makePanel(kBackground, kBackgroundSize, kBackgroundCentre);
    auto title = makePicture(look.title, look.titlePlace);
    auto menu = engine::Menu::create();
    auto label = makeLabel("", kLabelSize, kLabelPlace, kLabelColor);
    // Checked before anything is attached, as the pieces are used without a test from here on.
    if (!background || !title || !menu || !label) return false;
    addChild(background);
    addChild(title);
    for (int i = 0; i < 3; ++i) {
        auto item = makeButton(kItems[i].normal, kItems[i].pressed, kItemPlace, onItem);
        if (!item) return false;
        // For kStudy, whose firstTag is 4, the items get the tags 4, 5 and 6.
        item->setTag(look.firstTag + i);
        items_[i] = item.get();
        menu->addChild(item);
    }
    addChild(menu);
    label_ = label.get();
    addChild(label);
    return true;
}

void IdlePanel::setSeconds(int seconds) {
    seconds_ = seconds;
    const auto state = hudrules::idleStateOf(seconds);
    auto& session = dataManager();
    switch (state) {
        case hudrules::IdleState::Running: label_->setString(session.toTime(seconds)); break;
        case hudrules::IdleState::Finished: label_->setString(session.text(kDoneText)); break;
        case hudrules::IdleState::None: label_->setString(session.text(kNoRunText)); break;
    }
    // One state holds at a time, so a single button of the three is left visible.
    items_[kGo]->setVisible(state == hudrules::IdleState::None);
    items_[kHurry]->setVisible(state == hudrules::IdleState::Running);
    items_[kCollect]->setVisible(state == hudrules::IdleState::Finished);
}

}  // namespace rpg
