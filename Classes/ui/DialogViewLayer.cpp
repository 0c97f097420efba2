/*
 * Builds the box, tracks which box holds the session's `dialogShowing` flag, and carries out the
 * player's answer. A caller creates a box, fills it through the setters or `setGift`, then calls
 * `show`, which gives the running scene ownership. The flag is shared through the data manager, so
 * `holdsFlag_` records whether this box was the one that set it, and only then does the box clear
 * it. Confirming sends the stored request, quits or just closes, in that order of precedence;
 * cancelling only closes.
 */
#include "ui/DialogViewLayer.h"

#include <optional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "ui/DialogManager.h"

namespace rpg {

namespace {

// Two mirrored halves of one background, stretched tall.
constexpr std::string_view kBackground = "dialog_bg.png";
// The negative vertical scale also turns both halves upside down; the right one is mirrored by its
// own negative x scale in `init`.
constexpr engine::Point kLeftHalf{282, 400};
constexpr engine::Point kRightHalf{802, 400};
constexpr float kHalfScaleY = -1.8f;

constexpr engine::Point kSure{350, 163};
constexpr engine::Point kSureAlone{490, 163};
constexpr engine::Point kCancel{540, 163};

constexpr float kTextSize = 30;
constexpr engine::Size kTextBox{250, 150};
constexpr engine::Point kTextCorner{480, 390};  // top-left

constexpr engine::Point kPortrait{290, 229};
constexpr int kPortraitZ = 10;

constexpr int kQuitQuestion = 40014;

// The gift list: a row of icons with captions beneath, on a layer of the screen's size that is scaled down about its
// centre and moved left by its count.
constexpr int kGiftTitle = 40165;
struct GiftAmount {
    std::string_view member;
    std::string_view icon;
    int caption;
    float size;
};
// The order here is the order of the icons from left to right, whatever the order in the gift. The
// last number is the caption's text size.
constexpr GiftAmount kGiftAmounts[] = {
    {"gold", "matter/a0.png", 40166, 40},
    {"silver", "matter/a1.png", 40020, 30},
    {"power", "matter/a3.png", 40047, 30},
    {"oriexp", "matter/a2.png", 40019, 30},
};
constexpr std::size_t kGiftItems = 2;
constexpr float kGiftItemSize = 30;
constexpr float kGiftEntryStep = 120;
constexpr engine::Point kGiftCaption{20, -40};  // from the entry's icon
constexpr float kGiftScale = 0.7f;
constexpr float kGiftRowX = 472;
constexpr float kGiftRowShift = 42;  // a further entry moves the row this far left
constexpr float kGiftRowY = 190;
constexpr int kGiftZ = 9;

/// What one entry of a gift shows.
struct GiftEntry {
    std::string icon;
    std::string caption;
    float size;
};

/// The entries of a gift, or nothing when a member is of the wrong kind or an item is unknown.
std::optional<std::vector<GiftEntry>> giftEntries(const JsonReader& gift) {
    // Everything is read and checked before the caller touches the box, which is how a bad gift
    // can be refused without leaving half a list behind.
    const DataManager& data = dataManager();
    std::vector<GiftEntry> entries;
    for (const auto& amount : kGiftAmounts) {
        const JsonReader value = gift.member(amount.member);
        if (!value.present()) continue;
        // An absent amount is skipped, but an integer 0 still gets an entry. An amount sent as
        // text, such as "5", rejects the whole gift.
        if (!value.isInteger()) return std::nullopt;
        entries.push_back({std::string(amount.icon),
                           joinWithBlank(data.text(amount.caption), DataManager::toString(value.asInt())),
                           amount.size});
    }
    const JsonReader items = gift.member("matters");
    if (items.present()) {
        if (!items.isArray()) return std::nullopt;
        // The kind check covers the full array, while the table lookup covers the first two items.
        // With three items, a third that isn't text rejects the gift, but a third with an unknown
        // id does not.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!items[i].isText()) return std::nullopt;
        for (std::size_t i = 0; i < items.size() && i < kGiftItems; ++i) {
            const Row row = data.getConfig(Table::Matter, items[i].asText());
            if (!row) return std::nullopt;
            entries.push_back(
                {engine::concat("matter/", row.text("icon_id"), ".png"), row.text("name"), kGiftItemSize});
        }
    }
    return entries;
}

}  // namespace

engine::Ref<DialogViewLayer> DialogViewLayer::create() {
    return engine::makeNode<DialogViewLayer>();
}

// No request is stored here, so confirming this box reaches the quit branch of `sureCallback`.
void DialogViewLayer::showQuit() {
    auto box = create();
    if (!box) return;
    box->setDialog(dataManager().text(kQuitQuestion));
    box->setType(Quit);
    box->show();
}

bool DialogViewLayer::init() {
    const std::string background(kBackground);
    auto left = makePicture(background, kLeftHalf);
    auto right = makePicture(background, kRightHalf);
    auto sure =
        makeButton("btn_uisure_normal.png", "btn_uisure_over.png", kSure, [this](engine::Node*) { sureCallback(); });
    auto cancel = makeButton("btn_uicancel_normal.png", "btn_uicancel_over.png", kCancel,
                             [this](engine::Node*) { finishCallback(); });
    auto portrait = makePicture("npc_bg.png", kPortrait);
    auto label = engine::Label::create("", kFont, kTextSize, kTextBox);
    // All the parts are made before the first is added, so a failure leaves no children behind.
    // The setters use `label_`, `sure_` and `cancel_` without a null check and rely on `init`
    // having succeeded.
    if (!left || !right || !sure || !cancel || !portrait || !label) return false;

    left->setScaleY(kHalfScaleY);
    right->setScaleX(-1);
    right->setScaleY(kHalfScaleY);
    addChild(std::move(left));
    addChild(std::move(right));

    // These are plain pointers, taken before the move hands ownership to the menu. They stay valid
    // as long as the children do.
    sure_ = sure.get();
    cancel_ = cancel.get();
    addChild(engine::Menu::create(std::move(sure), std::move(cancel)));

    // Anchored at its top-left corner, so the position names the corner of the text box and not
    // its middle.
    label->setAnchorPoint({0, 1});
    label->setPosition(kTextCorner);
    label_ = label.get();
    addChild(std::move(label));
    addChild(std::move(portrait), kPortraitZ);
    return true;
}

// `show` sets `holdsFlag_` before adding the box, so that first entry changes nothing here. A box
// that finds the flag taken stays on screen without it, and its later exit then leaves the other
// box's flag alone.
void DialogViewLayer::onEnter() {
    engine::Layer::onEnter();
    // Back on screen after being covered: the box holds the flag again, unless another took it meanwhile.
    if (shown_ && !holdsFlag_ && !dataManager().dialogShowing) holdsFlag_ = dataManager().dialogShowing = true;
}

// `shown_` stays set here, unlike in `close`; that is how `onEnter` recognises a box that was
// covered and has come back.
void DialogViewLayer::onExit() {
    // Gone with its scene, or covered: later boxes may show.
    if (holdsFlag_) dataManager().dialogShowing = false;
    holdsFlag_ = false;
    engine::Layer::onExit();
}

void DialogViewLayer::setDialog(std::string_view text) {
    label_->setString(text);
}

// The separate `hasRequest_` makes an empty body count as a stored request too.
void DialogViewLayer::setServer(std::string body) {
    request_ = std::move(body);
    hasRequest_ = true;
}

void DialogViewLayer::setType(int type) {
    type_ = type;
    const bool alone = type == OneButton;
    sure_->setPosition(alone ? kSureAlone : kSure);
    cancel_->setVisible(!alone);
}

void DialogViewLayer::show() {
    DataManager& data = dataManager();
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (data.dialogShowing || scene == nullptr) return;
    // Set before `addChild`, so that `onEnter` already sees a box that holds its flag.
    data.dialogShowing = true;
    holdsFlag_ = true;
    shown_ = true;
    scene->addChild(self(), DialogManager::kOverlayZ);
}

bool DialogViewLayer::setGift(const JsonReader& gift) {
    const auto entries = giftEntries(gift);
    if (!entries) return false;

    setType(OneButton);
    setDialog(dataManager().text(kGiftTitle));
    auto row = engine::Layer::create();
    // Ends as the number of entries, which the row's position below needs.
    float k = 0;
    for (const auto& entry : *entries) {
        const engine::Point icon{kGiftEntryStep * k, 0};
        if (auto sprite = engine::Sprite::createWithFile(dataManager().findResPath(entry.icon))) {
            sprite->setPosition(icon);
            row->addChild(std::move(sprite));
        }
        if (auto caption = makeLabel(entry.caption, entry.size, icon + kGiftCaption)) {
            caption->setAnchorPoint({0.5f, 0});
            row->addChild(std::move(caption));
        }
        // Counted even when the icon or caption could not be made, so the entry keeps its gap and
        // the rest keep their places.
        ++k;
    }
    row->setScale(kGiftScale);
    // Scaled by 0.7, the step of 120 becomes 84, and 42 is half of that. Each further entry widens
    // the row by 84 and moves it left by 42, so its middle stays put: x is 430 for one entry and
    // 346 for three. A change to the step or the scale needs a matching shift.
    row->setPosition(kGiftRowX - kGiftRowShift * k, kGiftRowY);
    addChild(std::move(row), kGiftZ);
    return true;
}

void DialogViewLayer::sureCallback() {
    if (hasRequest_) {
        dataManager().call(Request::fromBody(request_));
        close();
    } else if (type_ == Quit) {
        // Freed before the game ends. Should `onExit` still run for this box, it finds
        // `holdsFlag_` false and leaves the flag as it is.
        releaseFlag();
        dataManager().endAll();
    } else {
        close();
    }
}

void DialogViewLayer::finishCallback() {
    close();
}

void DialogViewLayer::releaseFlag() {
    if (holdsFlag_) dataManager().dialogShowing = false;
    holdsFlag_ = false;
}

// The flag goes first, so the `onExit` that removal brings has nothing left to clear. Removal
// comes last because the scene may own the last reference to the box: no member may be touched
// after it, here or in the callbacks that end with this call.
void DialogViewLayer::close() {
    releaseFlag();
    shown_ = false;
    removeFromParent();
}

}  // namespace rpg
