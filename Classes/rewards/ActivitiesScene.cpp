/*
 * Fetches the events when the screen is entered, keeps them in the event layer and lets the player
 * pick one by its title. A title button's tag is its event's index in the whole list, and page_
 * picks which six of them have buttons. A new list or a turned page rebuilds the titles first,
 * then sets the arrows, then shows the page's first event, where the highlight starts. The answer
 * to a claim comes back here as well and switches off the button that belongs to it.
 */
#include "rewards/ActivitiesScene.h"

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "rewards/ActivityRules.h"
#include "rewards/MyLayer.h"
#include "ui/DialogManager.h"
#include "ui/MiniChatLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

/// The arrows are the hero screen's.
constexpr PopupLayout kLayout{.sheets = {"ui/mr_popup.plist"}};

struct Frame {
    const char* name;
    engine::Size size;
    engine::Point corner;
};
// Added in this order, each with its lower left corner at the given point.
constexpr Frame kFrames[] = {
    {"grid_frame.png", {765, 365}, {235, 90}},
    {"grid_frame.png", {210, 435}, {25, 90}},
    {"bg_yyup.jpg", {765, 70}, {235, 455}},
};

constexpr engine::Point kBackAt{120, 90};
constexpr engine::Point kForwardAt{140, 90};
constexpr engine::Point kTitlesAt{30, 90};
constexpr int kTitlesTag = 10000;
constexpr engine::Point kTitleLabelAt{630, 470};
constexpr float kTitleLabelSize = 40;
constexpr engine::Color3 kRed{255, 0, 0};

// The six titles stand at 370, 310, 250, 190, 130 and 70 within the title layer.
constexpr float kFirstTitleY = 370;
constexpr float kTitleStep = 60;
constexpr float kTitleButtonScaleX = 0.96f;
constexpr engine::Point kTitleTextAt{100, 5};
constexpr float kTitleTextSize = 28;
constexpr float kHighlightSeconds = 0.1f;

/// The chat strip lies under the frame's buttons and the info bar.
constexpr int kChatZ = PopupScreen::kChromeZ - 1;

constexpr int kNoEvents = 42120;

}  // namespace

engine::Ref<ActivitiesScene> ActivitiesScene::create() {
    return engine::makeNode<ActivitiesScene>();
}

bool ActivitiesScene::init() {
    if (!initPopup(kLayout)) return false;
    for (const Frame& frame : kFrames) {
        if (auto panel = makePanel(frame.name, frame.size, {})) {
            panel->setAnchorPoint({0, 0});
            panel->setPosition(frame.corner);
            addChild(std::move(panel));
        }
    }
    auto back = makeButton("btn_arrow_right_normal.png", "btn_arrow_right_over.png", kBackAt,
                           [this](engine::Node* s) { menuPageCallback(s); });
    auto forward = makeButton("btn_arrow_right_normal.png", "btn_arrow_right_over.png", kForwardAt,
                              [this](engine::Node* s) { menuPageCallback(s); });
    // The arrows come as a pair or not at all; without them the pointers stay null, which
    // updateArrows allows for. They stay hidden until a list has arrived.
    if (back && forward) {
        // Both arrows use the picture that points right; the negative scale turns this one to the
        // left.
        back->setScaleX(-1);
        back->setTag(kBack);
        forward->setTag(kForward);
        back->setVisible(false);
        forward->setVisible(false);
        back_ = back.get();
        forward_ = forward.get();
        menu()->addChild(std::move(back));
        menu()->addChild(std::move(forward));
    }

    auto events = ActivitiesLayer::create();
    // The event layer and the title label are used unchecked later on, so the screen cannot do
    // without either.
    if (!events) return false;
    eventLayer_ = events.get();
    addChild(std::move(events));

    // The titles have a layer of their own, which updataTitle can empty without touching the rest
    // of the screen.
    auto titles = engine::Layer::create();
    titles->setPosition(kTitlesAt);
    titleLayer_ = titles.get();
    addChild(std::move(titles), 0, kTitlesTag);

    auto title = makeLabel("", kTitleLabelSize, kTitleLabelAt, kRed);
    if (!title) return false;
    title->setAnchorPoint({0.5f, 0});
    titleLabel_ = title.get();
    addChild(std::move(title));

    // Both handlers are in place before onEnter sends the first request.
    on("getActivities", [this](JsonReader& answer) { onActivities(answer); });
    on("rcvActGift", [this](JsonReader& answer) { onClaim(answer); });
    return true;
}

void ActivitiesScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("ActivityService.getActivities"));
    MiniChatLayer::showIn(*this, kChatZ);
}

// Gives back the chat strip that onEnter took in.
void ActivitiesScene::willClose() {
    MiniChatLayer::hideFrom(*this);
}

// A missing member does not stop the loop; it marks the reader as failed, so the caller has to
// check ok() before it uses the result.
std::vector<ActivitiesLayer::MyStruct> ActivitiesScene::readEvents(const JsonReader& list) {
    std::vector<ActivitiesLayer::MyStruct> events;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonReader one = list[i];
        ActivitiesLayer::MyStruct event;
        event.id = one.requiredText("id");
        event.type = one.requiredText("type");
        event.title = one.requiredText("title");
        event.startTime = one.requiredText("startTime");
        event.endTime = one.requiredText("endTime");
        event.describes = one.requiredText("describes");
        const JsonReader steps = one.requiredArray("subact");
        // The steps end at the first element that is not an object.
        for (std::size_t k = 0; k < steps.size() && steps[k].isObject(); ++k) {
            const JsonReader s = steps[k];
            ActivitiesLayer::list step;
            step.can = s.requiredInt("can");
            step.conditions = s.requiredText("conditions");
            step.giftType = s.requiredText("giftType");
            step.gift = s.requiredText("gift");
            step.num = s.requiredInt("num");
            event.items.push_back(std::move(step));
        }
        events.push_back(std::move(event));
    }
    return events;
}

void ActivitiesScene::onActivities(JsonReader& answer) {
    const auto list = answer.optionalArray("allact");
    // An answer without a list leaves the screen as it was.
    if (!list) return;
    auto events = readEvents(*list);
    // Checked before anything is stored, so a list that was read in part does not replace the one
    // on show.
    if (!answer.ok()) return;
    if (events.empty()) {
        dialogs().showWord(toString(kNoEvents));
        return;
    }
    eventLayer_->events = std::move(events);
    // A new list starts at its first page, whatever page the last one showed.
    page_ = 0;
    // The titles and arrows are worked out from the stored events and page_, so both are set by
    // now.
    updataTitle();
    updateArrows();
    show(0);
}

// Shows what the claim brought, then switches off its button. The drop and the info bar come
// first, as they do not depend on the button still being there.
void ActivitiesScene::onClaim(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    if (!info) return;
    const int id = engine::toInt(answer.requiredText("id"));
    const int num = engine::toInt(answer.requiredText("num"));
    if (!answer.ok()) return;
    const auto tag = claimTag(id, num);
    dialogs().showDrop(*info);
    if (infoBar() != nullptr) infoBar()->updateInfo();
    engine::Menu* claims = eventLayer_->claimMenu();
    // There is no menu until an event has been shown.
    if (claims == nullptr) return;
    if (!tag) return;
    // The tag holds the event id, so if the player has moved on to another event nothing matches:
    // tag 12003 is not found among the buttons of event 13, which start at 13000.
    if (auto* button = claims->getChildByTag<engine::MenuItem>(*tag)) button->setEnabled(false);
}

void ActivitiesScene::updataTitle() {
    titleLayer_->removeAllChildren();
    // The mark was a child of the layer just emptied, so the pointer is cleared before anyone can
    // move it.
    highlight_ = nullptr;
    auto titles = engine::Menu::create();
    const auto& events = eventLayer_->events;
    // Puts up the first event's title whatever the page; the callers here follow with show, which
    // sets the title of the event it opens.
    if (!events.empty()) titleLabel_->setString(events.front().title);
    for (int i = 0; i < kTitlesPerPage; ++i) {
        // The index in the whole list: slot 2 of page 1 is event 8.
        const int a = page_ * kTitlesPerPage + i;
        if (a >= static_cast<int>(events.size())) break;
        auto face = makePicture("btn_mrname_normal.jpg", {});
        auto pressed = makePicture("btn_mrname_normal.jpg", {});
        // A title without its pictures leaves a gap; the later ones keep their places, since the
        // height comes from the slot.
        if (!face || !pressed) continue;
        face->setScaleX(kTitleButtonScaleX);
        pressed->setScaleX(kTitleButtonScaleX);
        auto item = engine::MenuItemSprite::create(face, pressed, [this](engine::Node* s) { menuVisitCallback(s); });
        item->setTag(a);
        item->setPosition({0, kFirstTitleY - kTitleStep * static_cast<float>(i)});
        if (auto text =
                makeLabel(events[static_cast<std::size_t>(a)].title, kTitleTextSize, kTitleTextAt, engine::kBlack)) {
            text->setAnchorPoint({0.5f, 0});
            item->addChild(std::move(text));
        }
        titles->addChild(std::move(item));
    }
    titleLayer_->addChild(std::move(titles));
    // Added after the buttons to lie over them, and placed on the first slot.
    if (auto mark = makePicture("btn_mrname_over.png", {0, kFirstTitleY})) {
        highlight_ = mark.get();
        titleLayer_->addChild(std::move(mark));
    }
}

void ActivitiesScene::updateArrows() {
    const int count = static_cast<int>(eventLayer_->events.size());
    if (back_ != nullptr) back_->setVisible(page_ > 0);
    // Forward shows if the next page has at least one event: on page 1 it does with 13 events (12
    // < 13) and does not with 12.
    if (forward_ != nullptr) forward_->setVisible(page_ * kTitlesPerPage + kTitlesPerPage < count);
}

// An index outside the list changes nothing.
void ActivitiesScene::show(int index) {
    const auto& events = eventLayer_->events;
    if (index < 0 || index >= static_cast<int>(events.size())) return;
    titleLabel_->setString(events[static_cast<std::size_t>(index)].title);
    eventLayer_->setData(events[static_cast<std::size_t>(index)]);
}

void ActivitiesScene::menuVisitCallback(engine::Node* sender) {
    const int a = sender->getTag();
    if (a < 0 || a >= static_cast<int>(eventLayer_->events.size())) return;
    // The mark moves to the slot within the page: tag 8 is slot 2, at 370 - 2 * 60 = 250.
    if (highlight_ != nullptr)
        highlight_->runAction(engine::MoveTo::create(
            kHighlightSeconds, {0, kFirstTitleY - static_cast<float>(a % kTitlesPerPage) * kTitleStep}));
    show(a);
    // setData does not move the scroll layer, which may still stand where the last page was
    // dragged to.
    eventLayer_->scrollLayer()->slideTo(MyLayer::kRest);
}

void ActivitiesScene::menuPageCallback(engine::Node* sender) {
    const int count = static_cast<int>(eventLayer_->events.size());
    const int next = page_ + (sender->getTag() == kBack ? -1 : 1);
    // Pages hold titles only while there are events for them.
    if (next < 0 || next * kTitlesPerPage >= count) return;
    page_ = next;
    updataTitle();
    updateArrows();
    // The turned page opens with its first event, so page 1 shows event 6.
    show(page_ * kTitlesPerPage);
    eventLayer_->scrollLayer()->slideTo(MyLayer::kRest);
}

}  // namespace rpg
