/*
 * Draws the prisoners as a grid of portraits and, for the chosen one, a detail area that differs
 * for working, done and idle prisoners. `initData` fills the list, and touches and the answer
 * methods `work`, `finishWork` and `free` then change the list or the choice, with `setTarget`
 * redrawing the detail. The buttons only send requests; the list changes when an answer comes in.
 * The choice is kept as an id, so it outlasts shifts in the list. All countdowns share one
 * counter, `elapsed_`, which `updateTimer` advances. `init` must have succeeded first, since later
 * methods use the labels and containers unchecked.
 */
#include "town/HallNpcLayer.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Screens.h"
#include "core/Widgets.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "town/EstateRules.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"

namespace rpg {

namespace {

constexpr int kWorkNames = 40187;  // + the kind of work: 40188 wood, 40189 stone, 40190 iron
constexpr int kTimeLeft = 40191;
constexpr int kWorkDone = 40267;
constexpr int kWorkStep = 700118;

constexpr float kTextSize = 30;
constexpr engine::Color3 kWorkColour{255, 110, 0};
constexpr engine::Point kNameLine{600, 260};
constexpr engine::Point kWorkLine{600, 220};
constexpr engine::Point kTimerLine{582, 187};

constexpr float kPortraitWidth = 70;
constexpr engine::Point kPortraitRim{2, -2};
constexpr float kFrameWidth = 85;
// Where the frame stands from the corner of its cell. The panel opens with it at (572, 390) round the first cell and a
// release puts it at (570, 388), a little lower and further left than a touch does.
constexpr engine::Point kFrameAtStart{-8, -7};
// The first cell's corner is at (580, 397), so a touch there puts the frame at (572, 389).
constexpr engine::Point kFrameOnTouch{-8, -8};
constexpr engine::Point kFrameAfterRelease{-10, -9};

struct DetailButton {
    int tag;
    const char* normal;
    const char* pressed;
    engine::Point at;
};

constexpr DetailButton kIdleButtons[] = {
    {HallNpcLayer::Wood, "btn_mutou_normal.png", "btn_mutou_over.png", {588, 170}},
    {HallNpcLayer::Stone, "btn_sitou_normal.png", "btn_sitou_over.png", {728, 170}},
    {HallNpcLayer::Iron, "btn_tie_normal.png", "btn_tie_over.png", {868, 170}},
    {HallNpcLayer::Look, "btn_look_normal.png", "btn_look_over.png", {728, 95}},
    {HallNpcLayer::Release, "btn_remove_normal.png", "btn_remove_over.png", {868, 95}},
};
// `Collect` has the same tag value as `Wood`. They don't clash, because this button has its own
// callback, which reads no tag, and never shares a menu with the idle buttons.
constexpr DetailButton kCollectButton{HallNpcLayer::Collect, "btn_mstget_normal.png", "btn_mstget_over.png", {728, 95}};

/// A picture scaled to a width.
void scaleToWidth(engine::Node& node, float width) {
    // A picture without width keeps its scale, which avoids a division by zero. One 140 wide would
    // get 70 / 140 = 0.5 as a portrait.
    const float own = node.getContentSize().width;
    if (own > 0) node.setScale(width / own);
}

}  // namespace

engine::Ref<HallNpcLayer> HallNpcLayer::create() {
    return engine::makeNode<HallNpcLayer>();
}

bool HallNpcLayer::init() {
    setTouchEnabled(true);
    setKeypadEnabled(true);

    auto grid = engine::Node::create();
    // The raw pointer is taken before the move hands the reference over; from then on the node
    // lives as a child of this layer. The other members set here work the same way.
    grid_ = grid.get();
    addChild(std::move(grid));
    auto detail = engine::Node::create();
    detail_ = detail.get();
    addChild(std::move(detail));

    // The frame is optional: without its picture `frame_` stays null, and each later use checks
    // for that. The two labels below are required.
    if (auto frame = makePicture("npc_itembg_select.png", cellPosition(0) + kFrameAtStart)) {
        scaleToWidth(*frame, kFrameWidth);
        frame_ = frame.get();
        addChild(std::move(frame));
    }
    auto timer = makeLabel("", kTextSize, kTimerLine, engine::kBlack);
    auto work = makeLabel("", kTextSize, kWorkLine, kWorkColour);
    if (!timer || !work) return false;
    timer_ = timer.get();
    workText_ = work.get();
    addChild(std::move(timer));
    addChild(std::move(work));
    return true;
}

void HallNpcLayer::initData(std::vector<Furu> prisoners) {
    prisoners_ = std::move(prisoners);
    // Prisoners fresh from the server have `since` 0, so the count has to restart with them.
    elapsed_ = 0;
    updateItems();
    if (prisoners_.empty()) {
        clearTarget();
    } else {
        select(0, kFrameAtStart);
    }
}

void HallNpcLayer::updateItems() {
    grid_->removeAllChildren();
    const DataManager& data = dataManager();
    for (std::size_t i = 0; i < prisoners_.size(); ++i) {
        auto cell = engine::Node::create();
        // Cell i always belongs to `prisoners_[i]`, which the touch handling relies on. A missing
        // portrait leaves its cell in place, so the others don't shift.
        cell->setPosition(cellPosition(i));
        if (auto portrait =
                engine::Sprite::createWithFile(data.findResPath("npc/icon/" + prisoners_[i].mid + ".png"))) {
            portrait->setAnchorPoint({0, 0});
            scaleToWidth(*portrait, kPortraitWidth);
            cell->addChild(std::move(portrait));
        }
        if (auto rim = makePicture("lightsharp.png", kPortraitRim)) {
            scaleToWidth(*rim, kPortraitWidth);
            cell->addChild(std::move(rim));
        }
        grid_->addChild(std::move(cell));
    }
}

// The pointer leads into `prisoners_`, so it must not be kept across `initData` or `free`.
const Furu* HallNpcLayer::selected() const {
    const auto found = std::ranges::find(prisoners_, selected_, &Furu::id);
    return found == prisoners_.end() ? nullptr : &*found;
}

Furu* HallNpcLayer::find(std::string_view id) {
    const auto found = std::ranges::find(prisoners_, id, &Furu::id);
    return found == prisoners_.end() ? nullptr : &*found;
}

// `index` must be within the list; callers handle the empty list through `clearTarget`. The frame
// is made visible again because `clearTarget` hides it.
void HallNpcLayer::select(std::size_t index, engine::Point frameOffset) {
    if (frame_ != nullptr) {
        frame_->setPosition(cellPosition(index) + frameOffset);
        frame_->setVisible(true);
    }
    setTarget(prisoners_[index].id);
}

void HallNpcLayer::clearTarget() {
    selected_.clear();
    detail_->removeAllChildren();
    timer_->setVisible(false);
    workText_->setVisible(false);
    if (frame_ != nullptr) frame_->setVisible(false);
}

int HallNpcLayer::remaining(const Furu& prisoner) const {
    // Worked out in 64 bits, so the subtraction can't overflow. A prisoner set to work at count
    // 100 has `time` 14400 and `since` 100; at count 160 there are 14400 - (160 - 100) = 14340
    // seconds left.
    return sat::toInt(std::int64_t{prisoner.time} - (std::int64_t{elapsed_} - prisoner.since));
}

void HallNpcLayer::showCountdown(int seconds) {
    timer_->setVisible(seconds > 0);
    if (seconds > 0) timer_->setString(dataManager().toTime(seconds) + dataManager().text(kTimeLeft));
}

// An unknown id leaves the present choice and detail as they are. The name and the buttons are
// rebuilt each time, while the timer and work labels persist and are only refilled, shown or
// hidden.
void HallNpcLayer::setTarget(std::string_view id) {
    const Furu* prisoner = find(id);
    if (prisoner == nullptr) return;
    // `id` may be a view of `selected_` itself, as when `work` calls this, so it must not be read
    // after this assignment.
    selected_ = prisoner->id;
    detail_->removeAllChildren();
    const DataManager& data = dataManager();
    if (auto name = makeLabel("Lv" + prisoner->level + " " + prisoner->name, kTextSize, kNameLine, engine::kBlack))
        detail_->addChild(std::move(name));

    if (prisoner->working()) {
        // Work "2" gives text 40187 + 2 = 40189, stone. The kind comes from outside, hence the
        // saturating sum.
        workText_->setString(data.text(sat::add(kWorkNames, engine::toInt(prisoner->work))));
        workText_->setVisible(true);
        showCountdown(remaining(*prisoner));
        // A busy prisoner gets no buttons at all.
        return;
    }

    timer_->setVisible(false);
    auto menu = engine::Menu::create();
    const auto add = [&](const DetailButton& button, engine::MenuCallback action) {
        if (auto item = makeButton(button.normal, button.pressed, button.at, std::move(action))) {
            item->setTag(button.tag);
            menu->addChild(std::move(item));
        }
    };
    if (prisoner->done()) {
        workText_->setString(data.text(kWorkDone));
        workText_->setVisible(true);
        add(kCollectButton, [this](engine::Node*) { menuFinishCallback(); });
    } else {
        workText_->setVisible(false);
        for (const auto& button : kIdleButtons) add(button, [this](engine::Node* sender) { menuWorkCallback(sender); });
    }
    detail_->addChild(std::move(menu));
}

void HallNpcLayer::menuWorkCallback(engine::Node* sender) {
    // Looked up at the time of the tap, so the request names whoever is chosen then.
    const Furu* prisoner = selected();
    if (sender == nullptr || prisoner == nullptr) return;
    switch (const int tag = sender->getTag()) {
        case Wood:
        case Stone:
        case Iron: {
            if (!passGuideGate({kWorkStep})) return;
            // The tag doubles as the kind of work sent, so the values of `Wood`, `Stone` and
            // `Iron` must stay 1, 2 and 3.
            const auto request = Request::forPlayer("HallService.doWork", prisoner->id, tag);
            engine::logMessage(request.body());
            dataManager().call(request);
            break;
        }
        case Look: pushScreen(ScreenId::OtherInfo, prisoner->uid); break;
        case Release: dataManager().call(Request::forPlayer("HallService.freePrisoner", prisoner->id)); break;
        default: break;
    }
}

void HallNpcLayer::menuFinishCallback() {
    if (const Furu* prisoner = selected())
        dataManager().call(Request::forPlayer("HallService.finishWork", prisoner->id));
}

void HallNpcLayer::work(std::string_view id, std::string kind) {
    Furu* prisoner = find(id);
    if (prisoner == nullptr) return;
    prisoner->work = std::move(kind);
    prisoner->time = kWorkSeconds;
    // Stamping the present count makes the full `kWorkSeconds` run from now, not from when the
    // panel opened.
    prisoner->since = elapsed_;
    // Others need no redraw: their new state is read from the list once they are chosen.
    if (prisoner->id == selected_) setTarget(selected_);
}

void HallNpcLayer::finishWork(std::string_view id) {
    Furu* prisoner = find(id);
    if (prisoner == nullptr) return;
    prisoner->time = 0;
    // Clearing `time` alone would leave the prisoner `done()`, with the collect button still
    // offered. `since` can stay, as the time left is only read while working.
    prisoner->work = "0";
    if (prisoner->id == selected_) setTarget(selected_);
}

void HallNpcLayer::free(std::string_view id) {
    const auto gone = std::ranges::find(prisoners_, id, &Furu::id);
    if (gone == prisoners_.end()) return;
    // Noted before the erase, which invalidates `gone`.
    const bool wasSelected = gone->id == selected_;
    prisoners_.erase(gone);
    updateItems();
    if (prisoners_.empty()) return clearTarget();
    // The frame follows the chosen prisoner to its new cell, or the first prisoner takes its place.
    const auto chosen = wasSelected ? prisoners_.begin() : std::ranges::find(prisoners_, selected_, &Furu::id);
    // A list with prisoners always has a chosen one, so the search finds it. If A is freed from A,
    // B, C with C chosen, C moves from index 2 to 1 and the frame goes with it.
    select(static_cast<std::size_t>(chosen - prisoners_.begin()), kFrameAfterRelease);
}

void HallNpcLayer::updateTimer() {
    // Counts on even when the chosen prisoner is idle, because the other prisoners' remaining time
    // is measured by it too.
    ++elapsed_;
    if (const Furu* prisoner = selected(); prisoner != nullptr && prisoner->working())
        showCountdown(remaining(*prisoner));
}

void HallNpcLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const auto hit = cellAt(touches.front().location, prisoners_.size());
    if (!hit) return;
    // Touching the chosen prisoner again still moves the frame to its touch offset, but doesn't
    // rebuild the detail.
    if (frame_ != nullptr) frame_->setPosition(cellPosition(*hit) + kFrameOnTouch);
    if (prisoners_[*hit].id != selected_) setTarget(prisoners_[*hit].id);
}

void HallNpcLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
