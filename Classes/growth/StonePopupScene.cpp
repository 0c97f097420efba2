/*
 * Runs the stone workshop: three faces, for making, combining and inlaying, share one grid that
 * shows the player's stones of one kind. stones_ holds the stock, and each answer that changes it
 * passes the changed kind to redrawIfShown, which draws the grid again only if that kind is on
 * screen. A press in the grid chooses a stone to combine, or on the inlay face asks to set it into
 * the item chosen there. Item changes wait for the answer, which is matched to its item through
 * the request body kept by responseArrived.
 */
#include "growth/StonePopupScene.h"

#include <algorithm>
#include <memory>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/VMatter.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/net/Http.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "growth/GrowthWidgets.h"
#include "growth/StoneInlayLayer.h"
#include "ui/DialogManager.h"
#include "ui/DialogViewLayer.h"
#include "ui/Fireworks.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/extrapopup.plist", "ui/normal_popup.plist", kFireworksSheet},
};

constexpr const char* kListRequest = "StoneService.getStoneInfo";
constexpr const char* kMakeRequest = "StoneService.makeStone";
constexpr const char* kMakeTenRequest = "StoneService.makeStoneTen";
constexpr const char* kFixRequest = "StoneService.fixStone";
constexpr const char* kUpStoneRequest = "RepairService.upStone";
constexpr const char* kDownStoneRequest = "RepairService.downStone";

// The scene.
constexpr engine::Point kTabLineAt{143, 79};
constexpr engine::Size kStonePanelSize{268, 450};
constexpr engine::Point kStonePanelAt{303, 306};
/// The type buttons: the first at (0, 447), each 70 lower.
constexpr engine::Point kFirstTypeAt{0, 447};
// Type 3, for example, is at y = 447 - 70 * 2 = 307.
constexpr float kTypeStep = 70;
struct TabLook {
    const char* normal;
    const char* over;
    engine::Point at;
};
// The index of an entry is cast to Face and also picks the layer in faceLayers_, so the three
// orders must agree.
constexpr TabLook kTabs[] = {
    {"btn_stonelb_normal.png", "btn_stonelb_over.png", {445, 461}},
    {"btn_stonehc_normal.png", "btn_stonehc_over.png", {587, 461}},
    {"btn_stonexq_normal.png", "btn_stonexq_over.png", {729, 461}},
};

// The faces.
constexpr engine::Size kFaceFrameSize{564, 385};
constexpr engine::Point kFaceFrameAt{719, 273};
constexpr engine::Point kShapeAt{462, 111};
constexpr float kSlotScale = 0.9F;
constexpr engine::Point kResultSlotAt{590, 240};
constexpr engine::Point kUpperSlotsAt[] = {{590, 352}, {495, 170}, {685, 170}};
constexpr engine::Point kMakeOneAt{825, 296};
constexpr engine::Point kMakeTenAt{825, 172};
constexpr engine::Point kMakeOneCaptionAt{820, 265};
constexpr engine::Point kMakeTenCaptionAt{820, 140};
constexpr float kCaptionSize = 25;
constexpr engine::Point kFreeMakesAt{803, 401};
constexpr float kFreeMakesSize = 28;
constexpr engine::Point kCombineAt{820, 125};
constexpr engine::Point kGoldBoxAt{820, 200};
struct Arrow {
    engine::Point at;
    float degrees;
};
constexpr Arrow kArrows[] = {{{617, 319}, 0}, {{668, 266}, 120}, {{607, 242}, 240}};
constexpr engine::Point kCombineCaptionsAt[] = {{750, 321}, {750, 291}};
constexpr float kCombineCaptionSize = 24;
constexpr engine::Point kPriceAt{873, 214};
constexpr float kPriceSize = 24;
/// Where the three stones of a combine are shown, on the three upper slots.
constexpr engine::Point kPreviewAt[] = {{500, 175}, {690, 175}, {595, 357}};
/// The result slot, where a combine ends and a made stone starts its flight.
constexpr engine::Point kResultAt{595, 245};
constexpr engine::Point kFireworksAt{625, 206};

// The grid: five rows from (189, 415), 80 apart, then the next column 105 to the right.
constexpr engine::Point kFirstCellAt{189, 415};
constexpr float kCellColumnStep = 105;
constexpr float kCellRowStep = 80;
constexpr int kCellsAColumn = 5;
constexpr float kCellScale = 0.7F;
constexpr engine::Point kCellIconAt{6, 4};
constexpr float kCellIconScale = 1.2F;
constexpr engine::Point kCellCountAt{80, 3};
constexpr float kCellCountSize = 28;
constexpr engine::Point kGridTitleAt{198, 485};
constexpr float kGridTitleSize = 28;

constexpr float kFlySeconds = 0.2F;
constexpr engine::Point kFlyTo{250, 245};
constexpr float kFadeSeconds = 0.2F;
// The time one stone takes from leaving the result slot until it has faded, 0.4 seconds; fly
// spaces its stones by it.
constexpr float kFlightSeconds = kFlySeconds + kFadeSeconds;
constexpr float kPreviewFadeSeconds = 0.2F;
constexpr float kResultFadeSeconds = 1;
constexpr float kPreviewLingerSeconds = 1;

constexpr int kFreeMakesEachDay = 5;
// Also the highest item type that onStoneInfo lets into the inlay list.
constexpr int kTopSocket = 3;

// Text ids.
constexpr int kFreeMakesCaption = 40274;  // + a kind, 1 to 6: the grid's title
constexpr int kMakeOneCaption = 40299;
constexpr int kMakeTenCaption = 40300;
constexpr int kThreeCaption = 40281;
constexpr int kFuseCaption = 40285;
constexpr int kSpendGold = 40286;
constexpr int kPriceCaption = 40088;
constexpr int kGoldWord = 40166;
constexpr const char* kFused = "41100";
constexpr const char* kCrumbled = "41101";
/// What the confirm dialogs of the make buttons name after their text, in gold.
constexpr const char* kMakeOnePrice = "9";
constexpr const char* kMakeTenPrice = "81";

// A picture whose frame cannot be made is left out, and the face is built without it.
void addPicture(engine::Node& parent, const char* frame, engine::Point at, float scale = 1, float degrees = 0) {
    if (auto picture = makePicture(frame, at)) {
        picture->setScale(scale);
        picture->setRotation(degrees);
        parent.addChild(std::move(picture));
    }
}

/// The picture of a stone, by its table row; null when the row has none.
engine::Ref<engine::Sprite> stonePicture(const std::string& mid) {
    const DataManager& data = dataManager();
    const Row row = data.getConfig(Table::Stone, mid);
    if (!row) return nullptr;
    auto sprite = engine::Sprite::createWithFile(data.findResPath("matter/" + row.text("icon") + ".png"));
    if (sprite) sprite->setAnchorPoint({0, 0});
    return sprite;
}

// Nothing is sent from here: the dialog is given the body of the request together with its text.
// The price is only part of that text, and the request does not carry it.
void confirm(const std::string& price, const char* method) {
    auto dialog = DialogViewLayer::create();
    if (!dialog) return;
    dialog->setDialog(dataManager().text(kSpendGold) + price);
    dialog->setServer(Request::forPlayer(method).body());
    dialog->show();
}

}  // namespace

engine::Ref<StonePopupScene> StonePopupScene::create() {
    return engine::makeNode<StonePopupScene>();
}

// Builds the faces in the order of the Face values, since each one is appended to faceLayers_ and
// found there by index. A missing inlay layer fails the scene, because inlay_ is used without a
// test afterwards.
bool StonePopupScene::init() {
    if (!initPopup(kLayout)) return false;
    addPicture(*this, "tab_line_bg.png", kTabLineAt);
    if (auto panel = makePanel("grid_frame.png", kStonePanelSize, kStonePanelAt)) addChild(std::move(panel));
    buildMakeFace();
    buildCombineFace();
    auto inlay = StoneInlayLayer::create(
        [this](const std::string& itemId, int socket) { send(Request::forPlayer(kDownStoneRequest, itemId, socket)); });
    if (!inlay) return false;
    inlay_ = inlay.get();
    // The third entry, after the two that addFace appended for making and combining.
    faceLayers_.push_back(inlay_);
    addChild(std::move(inlay));
    auto fly = engine::Node::create();
    flyLayer_ = fly.get();
    addChild(std::move(fly));
    buildChrome();
    auto grid = engine::Node::create();
    grid_ = grid.get();
    addChild(std::move(grid));

    on("getStoneInfo", [this](JsonReader& answer) { onStoneInfo(answer); });
    // One stone and ten share a handler, which takes in either form of the answer.
    on("makeStone", [this](JsonReader& answer) { onMade(answer); });
    on("makeStoneTen", [this](JsonReader& answer) { onMade(answer); });
    on("fixStone", [this](JsonReader& answer) { onFix(answer); });
    on("upStone", [this](JsonReader& answer) { onUpStone(answer); });
    on("downStone", [this](JsonReader& answer) { onDownStone(answer); });

    // Has to come last: it shows one of faceLayers_ and goes on to setTarget, which works on the
    // type buttons and the grid.
    showFace(Make);
    return true;
}

// Makes an empty framed face and appends it to faceLayers_, so the order of the calls decides each
// face's index. The pointer is taken before the move and the scene owns the node.
engine::Node* StonePopupScene::addFace() {
    auto face = engine::Node::create();
    engine::Node* kept = face.get();
    if (auto frame = makePanel("grid_frame.png", kFaceFrameSize, kFaceFrameAt)) face->addChild(std::move(frame));
    faceLayers_.push_back(kept);
    addChild(std::move(face));
    return kept;
}

void StonePopupScene::buildChrome() {
    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    for (int type = 1; type <= StoneStock::kTypes; ++type) {
        const std::string name = "btn_stone" + std::to_string(type);
        const engine::Point at{kFirstTypeAt.x, kFirstTypeAt.y - kTypeStep * static_cast<float>(type - 1)};
        auto button = makeButton(
            name + "_normal.png", name + "_over.png", at, [this, type](engine::Node*) { setTarget(type); },
            name + "_over.png");
        // Stored even when null, so that a type's place in the list stays type - 1. Users of the
        // button test for null.
        typeButtons_.push_back(button.get());
        if (button) menu->addChild(std::move(button));
    }
    for (std::size_t face = 0; face < std::size(kTabs); ++face) {
        const TabLook& look = kTabs[face];
        auto button = makeButton(
            look.normal, look.over, look.at, [this, face](engine::Node*) { showFace(static_cast<Face>(face)); },
            look.over);
        // Here too a null is kept, so that the tabs after a missing one do not slip to another
        // face's index.
        tabButtons_.push_back(button.get());
        faces_.add(button.get());
        if (button) menu->addChild(std::move(button));
    }
    addChild(std::move(menu));
}

void StonePopupScene::buildMakeFace() {
    engine::Node& face = *addFace();
    addPicture(face, "stone_shape.png", kShapeAt);
    addPicture(face, "stone_item_bg.png", kResultSlotAt, kSlotScale);
    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    if (auto one = makeButton("big_bsyl_normal.png", "big_bsyl_over.png", kMakeOneAt,
                              [this](engine::Node*) { menuMakeCallback(); })) {
        makeOne_ = one.get();
        menu->addChild(std::move(one));
    }
    if (auto ten = makeButton("btn_jlbs_normal.png", "btn_jlbs_over.png", kMakeTenAt,
                              [this](engine::Node*) { menuGoldCallback(); }))
        menu->addChild(std::move(ten));
    face.addChild(std::move(menu));
    const DataManager& data = dataManager();
    addLabel(face, data.text(kMakeOneCaption), kCaptionSize, kMakeOneCaptionAt);
    addLabel(face, data.text(kMakeTenCaption), kCaptionSize, kMakeTenCaptionAt);
    // Left without a number until showFreeMakes writes one.
    freeMakesLabel_ = addLabel(face, "", kFreeMakesSize, kFreeMakesAt);
}

void StonePopupScene::buildCombineFace() {
    engine::Node& face = *addFace();
    if (auto combine = makeButton(
            "btn_bshc_normal.png", "btn_bshc_over.png", kCombineAt, [this](engine::Node*) { menuFixCallback(); },
            "btn_bshc_over.png")) {
        // Nothing can be combined until select finds a stone of which there are at least three.
        combine->setEnabled(false);
        combine_ = combine.get();
        auto menu = engine::Menu::create(std::move(combine));
        menu->setPosition({0, 0});
        face.addChild(std::move(menu));
    }
    auto box = engine::Node::create();
    // Shown by select together with the enabled combine button, and hidden again by onMade.
    box->setVisible(false);
    goldBox_ = box.get();
    auto boxMenu = engine::Menu::create();
    boxMenu->setPosition({0, 0});
    // Two buttons lie on the same spot and one is visible at a time. Pressing either shows the
    // other, and menuFixCallback reads the choice from the visibility of ticked_.
    if (auto ticked = makeButton("btn_board_select.png", "btn_board_over.png", kGoldBoxAt,
                                 [this](engine::Node*) { setGoldTicked(false); })) {
        ticked->setVisible(false);
        ticked_ = ticked.get();
        boxMenu->addChild(std::move(ticked));
    }
    if (auto unticked = makeButton("btn_board_normal.png", "btn_board_over.png", kGoldBoxAt,
                                   [this](engine::Node*) { setGoldTicked(true); })) {
        unticked_ = unticked.get();
        boxMenu->addChild(std::move(unticked));
    }
    box->addChild(std::move(boxMenu));
    face.addChild(std::move(box));

    addPicture(face, "stone_shape.png", kShapeAt);
    for (const engine::Point at : kUpperSlotsAt) addPicture(face, "stone_item_bg.png", at, kSlotScale);
    addPicture(face, "stone_item_bg.png", kResultSlotAt, kSlotScale);
    for (const Arrow& arrow : kArrows) addPicture(face, "stone_jiantou.png", arrow.at, 1, arrow.degrees);
    const DataManager& data = dataManager();
    addLabel(face, data.text(kThreeCaption), kCombineCaptionSize, kCombineCaptionsAt[0]);
    addLabel(face, data.text(kFuseCaption), kCombineCaptionSize, kCombineCaptionsAt[1]);
    auto preview = engine::Node::create();
    // Hidden until a stone is chosen; setCreate fills it and select fades it in.
    preview->setVisible(false);
    preview_ = preview.get();
    face.addChild(std::move(preview));
    priceLabel_ = addLabel(face, "", kPriceSize, kPriceAt);
}

void StonePopupScene::onEnter() {
    PopupScreen::onEnter();
    const Request list = Request::forPlayer(kListRequest);
    engine::logLine(list.body());
    send(list);
}

void StonePopupScene::responseArrived(const engine::HttpResponse& response) {
    // Kept because the answers to setting in and taking out a stone do not name the item;
    // answeredItem reads it from here.
    answering_ = response.request.body;
}

// Both inlay requests give the item's id as their first argument, which is found at index 1 of the
// body's values. Returns null when the body is too short or the item is not in the list now held.
VMatter* StonePopupScene::answeredItem() const {
    const auto values = Request::valuesOf(answering_);
    return values.size() > 1 ? inlay_->find(values[1]) : nullptr;
}

// Faces and kinds.

void StonePopupScene::showFace(Face face) {
    faces_.select(face);
    // Exactly the layer at the index of `face` stays visible.
    for (std::size_t i = 0; i < faceLayers_.size(); ++i) faceLayers_[i]->setVisible(i == face);
    // The grid's buttons act differently on the inlay face.
    setTarget(currentType_);
}

void StonePopupScene::setTarget(int type) {
    currentType_ = type;
    // The chosen type's button is disabled, which marks it and keeps it from being pressed again.
    for (int k = 1; k <= StoneStock::kTypes; ++k)
        if (typeButton(k) != nullptr) typeButton(k)->setEnabled(k != type);
    // The type is stored even when it is out of range, but the grid is then left as it is, since
    // there is no such list to draw.
    if (type < 1 || type > StoneStock::kTypes) return;
    updateItems();
}

void StonePopupScene::redrawIfShown(int type) {
    // Takes what the stock's changes return. Type 0 stands for no kind and draws nothing; any
    // other kind is drawn when it is next chosen.
    if (type != 0 && type == currentType_) updateItems();
}

// The grid.

void StonePopupScene::updateItems() {
    // Draws the whole grid anew for currentType_ and then restores the choice for combining, if
    // that stone is still there in threes.
    grid_->removeAllChildren();
    // Fixed into each button's callback when it is drawn, so a change of face has to redraw the
    // grid, as showFace does through setTarget.
    const bool inlay = face() == Inlay;
    const DataManager& data = dataManager();
    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    engine::MenuItemImage* selected = nullptr;
    const std::vector<Stone>& stones = stones_.list(currentType_);
    for (std::size_t i = 0; i < stones.size(); ++i) {
        const Stone& stone = stones[i];
        // Cells fill downward first: stone 7 is in column 1, row 2, at x = 189 + 105 = 294 and y =
        // 415 - 160 = 255.
        const engine::Point at{kFirstCellAt.x + kCellColumnStep * static_cast<float>(i / kCellsAColumn),
                               kFirstCellAt.y - kCellRowStep * static_cast<float>(i % kCellsAColumn)};
        // The callback keeps the id and not the stone, whose place in the list may have changed by
        // the time of the press.
        const std::string mid = stone.mid;
        auto button = makeButton(
            "npc_itembg.png", "npc_itembg_over.png", at,
            [this, mid, inlay](engine::Node* pressed) {
                // Looked up again at each press, so the count tested below is the current one. A
                // stone that has left the list does nothing.
                const auto& shown = stones_.list(stoneType(mid));
                const auto found = std::ranges::find(shown, mid, &Stone::mid);
                if (found == shown.end()) return;
                if (inlay) {
                    // Set one into the chosen item.
                    if (found->count() >= 1 && inlay_->target() != nullptr)
                        send(Request::forPlayer(kUpStoneRequest, inlay_->target()->getID(), mid));
                } else {
                    select(*found, static_cast<engine::MenuItemImage*>(pressed));
                }
            },
            inlay ? std::string() : std::string("npc_itembg_over.png"));
        if (!button) continue;
        button->setScale(kCellScale);
        if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + stone.icon + ".png"))) {
            icon->setAnchorPoint({0, 0});
            icon->setPosition(kCellIconAt);
            icon->setScale(kCellIconScale);
            button->addChild(std::move(icon));
        }
        if (auto count = makeLabel("x " + stone.number, kCellCountSize, kCellCountAt, engine::kBlack))
            button->addChild(std::move(count));
        // Only remembered here: select walks the button's siblings through its parent, and the
        // button is not in the menu yet.
        if (!inlay && stone.count() >= 3 && !selectedMid_.empty() && stone.mid == selectedMid_) selected = button.get();
        menu->addChild(std::move(button));
    }
    grid_->addChild(std::move(menu));
    addLabel(*grid_, data.text(kFreeMakesCaption + currentType_), kGridTitleSize, kGridTitleAt);
    if (selected != nullptr) {
        // Found for certain, because `selected` was set from an entry of this same list with this
        // id.
        const auto found = std::ranges::find(stones, selectedMid_, &Stone::mid);
        select(*found, selected);
    }
}

// Makes a stone the one to combine. `button` must already sit in a menu, because its siblings are
// reached through its parent.
void StonePopupScene::select(const Stone& stone, engine::MenuItemImage* button) {
    // A combine uses three, so with two or fewer the earlier choice stands unchanged.
    if (stone.count() < 3) return;
    setCreate(stone.mid);
    // All buttons are enabled before this one is disabled, which leaves a single cell marked
    // whichever was chosen before.
    for (const auto& child : button->getParent()->getChildren())
        if (auto* item = dynamic_cast<engine::MenuItem*>(child.get())) item->setEnabled(true);
    button->setEnabled(false);
    if (combine_ != nullptr) combine_->setEnabled(true);
    goldBox_->setVisible(true);
    // A fade still running from an earlier choice is stopped first, and the opacity starts from 0,
    // so each choice fades in from the beginning.
    preview_->stopAllActions();
    preview_->setOpacity(0);
    preview_->setVisible(true);
    preview_->runAction(engine::FadeIn::create(kPreviewFadeSeconds));
}

void StonePopupScene::setCreate(const std::string& mid) {
    selectedMid_ = mid;
    // Also clears what an earlier combine left here: its stones have moved to the result slot and
    // faded.
    preview_->removeAllChildren();
    // The same stone three times, one for each that the combine uses up.
    for (const engine::Point at : kPreviewAt) {
        if (auto sprite = stonePicture(mid)) {
            sprite->setPosition(at);
            preview_->addChild(std::move(sprite));
        }
    }
    const DataManager& data = dataManager();
    // The price comes from the stone's own row and is put between the caption and the word for
    // gold.
    if (priceLabel_ != nullptr)
        priceLabel_->setString(data.text(kPriceCaption) + data.getConfig(Table::Stone, mid).text("gold") +
                               data.text(kGoldWord));
}

void StonePopupScene::setGoldTicked(bool ticked) {
    // The visibility of these two is the only record of the choice, so they are changed together.
    if (ticked_ != nullptr) ticked_->setVisible(ticked);
    if (unticked_ != nullptr) unticked_->setVisible(!ticked);
}

// Making and combining.

void StonePopupScene::showFreeMakes() {
    if (freeMakesLabel_ != nullptr)
        freeMakesLabel_->setString(dataManager().text(kFreeMakesCaption) + std::to_string(freeMakes_));
}

// While free makes remain, the request goes out at once; after that the player has to confirm a
// price first. With one left, the first press sends and the second opens the dialog.
void StonePopupScene::menuMakeCallback() {
    if (freeMakes_ > 0) {
        // Counted down with the press and not with the answer, so quick presses cannot go beyond
        // the number left. The next list answer sets the count anew.
        --freeMakes_;
        showFreeMakes();
        send(Request::forPlayer(kMakeRequest));
        return;
    }
    confirm(kMakeOnePrice, kMakeRequest);
}

void StonePopupScene::menuGoldCallback() {
    confirm(kMakeTenPrice, kMakeTenRequest);
}

void StonePopupScene::menuFixCallback() {
    // selectedMid_ outlives the disabling of the button, so both are tested.
    if (combine_ == nullptr || !combine_->isEnabled() || selectedMid_.empty()) return;
    const bool paid = ticked_ != nullptr && ticked_->isVisible();
    send(Request::forPlayer(kFixRequest, selectedMid_, paid ? "1" : "0"));

    // All three stones move to the result slot and fade. The first then waits a second and removes
    // itself; the others remain, unseen, until setCreate empties the preview.
    bool first = true;
    for (const auto& child : preview_->getChildren()) {
        auto move = engine::MoveTo::create(kFlySeconds, kResultAt);
        auto fade = engine::FadeOut::create(kFadeSeconds);
        if (first) {
            child->runAction(engine::Sequence::create(std::move(move), std::move(fade),
                                                      engine::Delay::create(kPreviewLingerSeconds),
                                                      engine::RemoveSelf::create()));
            first = false;
        } else {
            child->runAction(engine::Sequence::create(std::move(move), std::move(fade)));
        }
    }
    // The stone one level up, where there is one: the top level of a kind has none to show.
    const std::string next = std::to_string(std::int64_t{engine::toInt(selectedMid_)} + 1);
    // The next id belongs to a higher level only while its type is the same; after the top level
    // the types differ and nothing is shown.
    if (stoneType(next) == stoneType(selectedMid_)) {
        if (auto result = stonePicture(next)) {
            result->setPosition(kResultAt);
            result->runAction(
                engine::Sequence::create(engine::FadeOut::create(kResultFadeSeconds), engine::RemoveSelf::create()));
            // Added to the scene and not to preview_, so emptying the preview does not cut it off;
            // it removes itself after fading for a second.
            addChild(std::move(result));
        }
    }
}

void StonePopupScene::fly(std::vector<std::string> stones) {
    // A new flight ends the one under way, and what was still to fly of it.
    flyLayer_->removeAllChildren();
    flyQueue_ = std::move(stones);
    // The last stone flies first. All the flights are given at once, each waiting for those before it, so that one
    // starts on the moment the one before ends.
    const std::size_t count = flyQueue_.size();
    // For the stones a, b, c the flights start with c at 0 seconds, then b at 0.4 and a at 0.8.
    for (std::size_t turn = 0; turn < count; ++turn) {
        auto sprite = stonePicture(flyQueue_[count - 1 - turn]);
        if (!sprite) sprite = engine::Sprite::create();  // a stone without a picture flies unseen, in its turn
        sprite->setPosition(kResultAt);
        // The waiting stones all lie on the result slot, so each is hidden until its own turn
        // shows it.
        sprite->setVisible(turn == 0);
        sprite->runAction(engine::Sequence::create(engine::Delay::create(kFlightSeconds * static_cast<float>(turn)),
                                                   engine::Show::create(), engine::MoveTo::create(kFlySeconds, kFlyTo),
                                                   engine::FadeOut::create(kFadeSeconds),
                                                   engine::CallFunc::create([this] {
                                                       // Flights end in the order they start, from the last
                                                       // stone to the first, so the back of the queue is
                                                       // the one that has just landed.
                                                       if (!flyQueue_.empty()) flyQueue_.pop_back();
                                                   }),
                                                   engine::RemoveSelf::create()));
        flyLayer_->addChild(std::move(sprite));
    }
}

// Answers.

void StonePopupScene::onStoneInfo(JsonReader& answer) {
    // Everything is read into local lists first, and the members change only after ok(). An answer
    // that fails partway leaves stock, items and counter alone.
    const JsonReader stoneList = answer.requiredArray("stones");
    const JsonReader matterList = answer.requiredArray("matters");
    const auto made = answer.optionalIntOrText("stoneCount");
    const Tables& tables = dataManager().tables;
    std::vector<Stone> stones;
    for (std::size_t i = 0; i < stoneList.size(); ++i) {
        const JsonReader one = stoneList[i];
        if (!one.isObject()) one.fail("not an object");
        const auto mid = one.optionalText("mid");
        const auto number = one.optionalText("number");
        // An entry without an id still becomes a stone, with default values; one whose id is 0 or
        // less is given type 0. The number from the answer is set after describe, which would
        // otherwise replace it.
        Stone stone = mid ? StoneStock::describe(*mid, tables) : Stone{};
        if (mid && engine::toInt(*mid) <= 0) stone.type = 0;
        if (number) stone.number = *number;
        stones.push_back(std::move(stone));
    }
    std::vector<std::unique_ptr<VMatter>> matters;
    for (std::size_t i = 0; i < matterList.size(); ++i) {
        auto item = VMatter::creat(matterList[i], tables);
        // Entries that could not be read are passed over, and so are items of a type above 3.
        if (item && item->getType() <= kTopSocket) matters.push_back(std::move(item));
    }
    if (!answer.ok()) return;

    stones_.clear();
    for (Stone& stone : stones) stones_.load(std::move(stone));
    if (made) {
        // Five a day less those made: 2 made leave 3, and 7 made give 0 and not -2. The
        // subtraction saturates, so an extreme count cannot overflow. Without a count in the
        // answer the old number stays.
        freeMakes_ = std::max(0, sat::sub(kFreeMakesEachDay, *made));
        showFreeMakes();
    }
    // The items are in place before `loaded` lets the inlay face's arrows act.
    inlay_->setMatters(std::move(matters));
    loaded_ = true;
    inlay_->loaded = true;
    // Comes after the stock is loaded, since this is what draws the first kind from it.
    setTarget(1);
}

void StonePopupScene::onMade(JsonReader& answer) {
    // The answer may name a single stone, a list or both; each part is optional and an absent one
    // adds nothing.
    const auto one = answer.optionalText("new");
    std::vector<std::string> made;
    if (const auto list = answer.optionalArray("stones")) {
        for (std::size_t i = 0; i < list->size(); ++i) made.push_back((*list)[i].asText());
    }
    const bool reward = answer.optionalObject("info").has_value();
    if (!answer.ok()) return;

    // Put in front of the list, it flies last, as fly starts from the back.
    if (one) made.insert(made.begin(), *one);
    const Tables& tables = dataManager().tables;
    // Must run before fly, which takes the list over and leaves `made` without its stones.
    for (const std::string& mid : made) redrawIfShown(stones_.addOne(mid, tables));
    fly(std::move(made));
    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
    // Done after the redraws above, because drawing the grid may choose the old stone again and so
    // bring these back.
    goldBox_->setVisible(false);
    if (combine_ != nullptr) combine_->setEnabled(false);
    preview_->setVisible(false);
}

void StonePopupScene::onFix(JsonReader& answer) {
    const auto old = answer.optionalText("old");
    const auto made = answer.optionalText("new");
    const bool reward = answer.optionalObject("info").has_value();
    if (!answer.ok()) return;

    // The three used stones leave the stock whether or not the combine gave a new one.
    if (old) redrawIfShown(stones_.takeThree(*old));
    // Success is told by the new stone alone: without one, the word for a failed combine is shown
    // and there are no fireworks.
    if (made) {
        redrawIfShown(stones_.addOne(*made, dataManager().tables));
        dialogs().showWord(kFused);
        playFireworks(*this, kFireworksAt);
    } else {
        dialogs().showWord(kCrumbled);
    }
    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
}

void StonePopupScene::onUpStone(JsonReader& answer) {
    const auto stone = answer.optionalText("stone");
    const auto seat = answer.optionalInt("seat");
    if (!answer.ok() || !stone) return;

    // The stock is reduced before the item is looked for, so it is right even if the item is no
    // longer in the list.
    redrawIfShown(stones_.takeOne(*stone));
    VMatter* item = answeredItem();
    if (!seat || item == nullptr) return;
    if (*seat == 1) {
        item->setStone1(*stone);
    } else if (*seat == 2) {
        // Any seat other than 1 and 2 is taken as the third.
        item->setStone2(*stone);
    } else {
        item->setStone3(*stone);
    }
    // The item is changed in place, and this redraws its sockets if it is still the chosen one.
    inlay_->itemChanged(*item);
}

void StonePopupScene::onDownStone(JsonReader& answer) {
    const auto seat = answer.optionalText("seat");
    if (!answer.ok() || !seat) return;
    // Unlike setting in, nothing changes without the item, because only its own record tells which
    // stone comes out.
    VMatter* item = answeredItem();
    if (item == nullptr) return;

    const int socket = engine::toInt(*seat);
    std::string stone;
    if (socket == 1) {
        // Read before the socket is overwritten with \"0\", the mark drawSockets shows as empty.
        stone = item->getStone1();
        item->setStone1("0");
    } else if (socket == 2) {
        stone = item->getStone2();
        item->setStone2("0");
    } else {
        stone = item->getStone3();
        item->setStone3("0");
    }
    inlay_->itemChanged(*item);
    // The stone goes back to the stock, and then flies alone from the result slot like one just
    // made.
    redrawIfShown(stones_.addOne(stone, dataManager().tables));
    fly({stone});
}

}  // namespace rpg
