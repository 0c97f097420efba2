/*
 * Runs the tours: a column of places at the left, and for the chosen place a list of rewards and a
 * board of eight cards and a treasure. The state lives in places_, which the answers to the list,
 * buy and flip requests overwrite. After each such change updateItems() refreshes the column, and
 * then chooseItem() empties the board, reward and label layers and draws them anew from places_.
 * currentMid_ keeps the id of the place shown, and a flip is sent for that id.
 */
#include "side/TourPopupScene.h"

#include <optional>

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "ui/ChatLine.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniChatLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    // The buy buttons' plus sign is the bag's.
    .sheets = {"ui/ui_tour.plist", "ui/tour.plist", "ui/branch_popup.plist"},
    .tips = "42025|42026|42027",
};

constexpr const char* kListRequest = "TourService.getTourInfo";
constexpr const char* kFlipRequest = "TourService.flipCard";
constexpr const char* kBuyRequest = "TourService.buyTourCount";

// The place column: picture, button and count of each place, 85 points apart from the top.
constexpr engine::Point kPlacePicture{30, 435};
constexpr engine::Point kPlaceButton{20, 433};
constexpr engine::Point kBuyButton{137, 433};
constexpr engine::Point kCountAt{90, 490};
// Every row of the column is found by subtracting this step: the picture of place 3 stands at 435
// - 2 × 85 = 265.
constexpr float kPlaceStep = 85;
constexpr float kBuyScale = 0.7f;
/// The highlight stands at 519 - 85 × the place.
constexpr float kMarkTop = 519;
constexpr float kMarkX = 20;
constexpr float kCountSize = 20;

constexpr engine::Size kBoardFrame{585, 388};
constexpr engine::Point kBoardCentre{706, 322};
constexpr engine::Point kTitleAt{207, 492};
constexpr float kTitleSize = 25;
constexpr engine::Point kBigPicture{417, 135};
constexpr float kBigScale = 1.14f;

/// The grid's strokes between the cards: two upright and two across the board, four points thick.
struct Stroke {
    // The lower left corner, from which the stroke runs right and up: the first upright one goes
    // from y 145 to 505.
    engine::Point corner;
    engine::Size size;
};
constexpr Stroke kStrokes[] = {
    {{610, 145}, {4, 360}}, {{799, 145}, {4, 360}}, {{416, 265}, {575, 4}}, {{416, 385}, {575, 4}}};

// The reward list, one line a reward from the top.
constexpr engine::Size kRewardFrame{220, 48};
constexpr float kRewardFrameX = 308;
constexpr float kRewardFrameTop = 467;
constexpr float kRewardIconsX = 205;
constexpr float kRewardIconsTop = 447;
constexpr float kRewardTakenTop = 446;
constexpr float kRewardStep = 45;

/// Cards 1 to 8 and the treasure, row by row from the top left.
constexpr engine::Point kCards[] = {{420, 385}, {609, 385}, {798, 385}, {420, 265}, {609, 265},
                                    {798, 265}, {420, 145}, {609, 145}, {798, 145}};
// The treasure takes the last entry of kCards, at index 8, since a card's place is looked up at
// its tag less one.
constexpr int kTreasureTag = 9;
constexpr engine::Point kCardRewardOffset{63, 30};
constexpr engine::Point kFlipLabelOffset{38, 20};
constexpr float kFlipLabelSize = 20;
constexpr engine::Color3 kFlipLabelColour{255, 255, 0};

// The treasure's box, and its reward rising out of it.
constexpr engine::Point kBoxFrom{400, 700};
constexpr engine::Point kBoxAt{400, 120};
constexpr engine::Point kPrizeFrom{490, -100};
constexpr engine::Point kPrizeRise{490, 200};
constexpr engine::Point kPrizeTo{490, 420};

// Parameter rows.
constexpr int kPriceRow = 205;  // "param_2" to "param_5": the price of a tour of places 2 to 5

// Text ids.
constexpr int kFlipText = 40009;
constexpr int kToursText = 40162;
constexpr int kToursLeft = 40163;
constexpr int kTitleText = 40237;
constexpr int kBuyQuestion = 40388;
constexpr int kRareBefore = 42106;
constexpr int kRareAfterName = 42107;
constexpr int kRareBeforeItem = 42111;
constexpr int kRareAfterItem = 42112;

// Tutorial steps.
constexpr int kFirstFlipStep = 700036;
constexpr int kLastFlipStep = 700040;
constexpr int kExitStep = 700041;

// Both ends count, so the steps 700036 to 700040 answer true.
bool atFlipStep() {
    const int step = tutorial().currentStep();
    return step >= kFirstFlipStep && step <= kLastFlipStep;
}

/// A text-table id of the places' parameter rows, "200" to "204".
std::string placeId(int place) {
    // Place 3 gives "202".
    return std::to_string(tour::kFirstPlaceId + place - 1);
}

}  // namespace

engine::Ref<TourPopupScene> TourPopupScene::create() {
    return engine::makeNode<TourPopupScene>();
}

bool TourPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();

    for (int i = 0; i < tour::kPlaces; ++i) {
        auto picture = makePicture("bg_item_" + std::to_string(i + 1) + ".png",
                                   {kPlacePicture.x, kPlacePicture.y - kPlaceStep * static_cast<float>(i)});
        if (!picture) return false;
        addChild(std::move(picture));
    }
    auto frame = makePanel("grid_frame.png", kBoardFrame, kBoardCentre);
    if (!frame) return false;
    addChild(std::move(frame));

    // Leaving goes through the tutorial's gate in menuExitCallback() and does not close the screen
    // directly.
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });
    engine::Menu* buttons = menu();
    // Without a user the level counts as 0, which hides the buy buttons.
    const int vip = data.user ? engine::toInt(data.user->getVIP()) : 0;
    for (int i = 0; i < tour::kPlaces; ++i) {
        const float y = kPlaceButton.y - kPlaceStep * static_cast<float>(i);
        // The pressed look is the same picture as the normal one; only the disabled look differs.
        auto choose = makeButton(
            "btn_tour_choose_normal.png", "btn_tour_choose_normal.png", {kPlaceButton.x, y},
            [this, i](engine::Node*) { chooseItem(i + 1); }, "btn_tour_choose_dis.png");
        if (!choose) return false;
        choose->setTag(i + 1);
        placeItems_[static_cast<std::size_t>(i)] = choose.get();
        buttons->addChild(std::move(choose));
    }
    // Place 1 has neither a buy button nor a changing count, so buyItems_ and countLabels_ begin
    // with place 2 at index 0.
    for (int place = 2; place <= tour::kPlaces; ++place) {
        const float y = kBuyButton.y - kPlaceStep * static_cast<float>(place - 1);
        auto buy = makeButton("btn_add_normal.png", "btn_add_over.png", {kBuyButton.x, y},
                              [this, place](engine::Node*) { menuBuyCountCallback(place); });
        if (!buy) return false;
        buy->setScale(kBuyScale);
        // Tags 6 to 9, which keeps them apart from the choose buttons' 1 to 5 in the same menu.
        buy->setTag(place + 4);
        // The button is made and stored even when hidden, so buyItems_ has no gaps.
        buy->setVisible(vip > 0);
        buyItems_[static_cast<std::size_t>(place - 2)] = buy.get();
        buttons->addChild(std::move(buy));
    }

    // The first row holds this fixed text, and updateItems() writes to the rows below it.
    if (auto tours = makeLabel(data.text(kToursText), kCountSize, kCountAt)) addChild(std::move(tours));
    for (int place = 2; place <= tour::kPlaces; ++place) {
        auto count = makeLabel("", kCountSize, {kCountAt.x, kCountAt.y - kPlaceStep * static_cast<float>(place - 1)});
        if (!count) return false;
        countLabels_[static_cast<std::size_t>(place - 2)] = count.get();
        addChild(std::move(count));
    }
    if (auto title = makeLabel(data.text(kTitleText), kTitleSize, kTitleAt, engine::kBlack)) addChild(std::move(title));

    auto board = engine::Node::create();
    auto rewards = engine::Node::create();
    auto labels = engine::Node::create();
    boardLayer_ = board.get();
    rewardLayer_ = rewards.get();
    labelLayer_ = labels.get();
    addChild(std::move(board));
    addChild(std::move(rewards));
    addChild(std::move(labels));

    for (const Stroke& stroke : kStrokes) {
        auto line = makePicture("black.jpg", stroke.corner);
        if (!line) return false;
        const engine::Size size = line->getContentSize();
        // One picture serves for upright and level strokes: it is stretched by the wanted size
        // over its own, so a picture 8 points wide would get a scale of 0.5 for a 4 point stroke.
        line->setScaleX(stroke.size.width / size.width);
        line->setScaleY(stroke.size.height / size.height);
        addChild(std::move(line));
    }
    // The highlight begins at place 1, at 519 - 85 = 434, until chooseItem() moves it.
    auto mark = makePicture("btn_tour_choose_over.png", {kMarkX, kMarkTop - kPlaceStep});
    if (!mark) return false;
    placeMark_ = mark.get();
    addChild(std::move(mark));

    on("getTourInfo", [this](JsonReader& answer) { onTourInfo(answer); });
    on("buyTourCount", [this](JsonReader& answer) { onBuy(answer); });
    on("flipCard", [this](JsonReader& answer) { onFlip(answer); });
    return true;
}

void TourPopupScene::onEnter() {
    PopupScreen::onEnter();
    askList();
}

void TourPopupScene::askList() {
    const Request list = Request::forPlayer(kListRequest);
    engine::logLine(list.body());
    send(list);
}

// When the gate refuses, the screen stays open. If no list has arrived by then, it is asked for
// again, so the player kept here gets another chance of a board.
void TourPopupScene::menuExitCallback() {
    if (!passGuideGate({kExitStep})) {
        if (!loaded_) askList();
        return;
    }
    close();
}

// Null before a board is drawn, and for a card whose button could not be made, so callers must
// test the result.
engine::MenuItem* TourPopupScene::boardButton(int tag) const {
    return cardMenu_ != nullptr ? cardMenu_->getChildByTag<engine::MenuItem>(tag) : nullptr;
}

// Rebuilds everything that depends on the chosen place. An index outside 1 to 5 draws an empty
// Place instead of reading past places_. For index 3 currentMid_ becomes 202 and the highlight
// stands at 519 - 255 = 264.
void TourPopupScene::chooseItem(int index) {
    labelLayer_->removeAllChildren();
    const bool known = index >= 1 && index <= tour::kPlaces;
    currentMid_ = index + tour::kFirstPlaceId - 1;
    const tour::Place shown = known ? place(index) : tour::Place{};
    placeMark_->setPosition(kMarkX, kMarkTop - kPlaceStep * static_cast<float>(index));

    boardLayer_->removeAllChildren();
    // The menu was a child of the layer just emptied, so the pointer is dropped before anything
    // can look up a card through it; drawBoard() sets it again.
    cardMenu_ = nullptr;
    if (auto big = makePicture("bg_big_" + std::to_string(index) + ".png", kBigPicture)) {
        big->setScale(kBigScale);
        boardLayer_->addChild(std::move(big));
    }
    rewardLayer_->removeAllChildren();
    drawRewardList(shown);
    drawBoard(shown);
}

// Draws one row for each drop id in the place's Drop entry, where '|' parts the ids, and marks the
// ones the place already has.
void TourPopupScene::drawRewardList(const tour::Place& shown) {
    const DataManager& data = dataManager();
    const std::string list = data.getConfig(Table::Drop, shown.dropID).text("drop");
    int line = 0;
    for (const auto id : engine::split(list, '|')) {
        if (id.empty()) continue;
        const float step = kRewardStep * static_cast<float>(line++);
        if (auto frame = makePanel("grid_frame.png", kRewardFrame, {kRewardFrameX, kRewardFrameTop - step}))
            rewardLayer_->addChild(std::move(frame));
        auto icons = getDropItems(id, true, true, data.tables, data.resRoot);
        icons->setPosition(kRewardIconsX, kRewardIconsTop - step);
        rewardLayer_->addChild(std::move(icons));
        if (shown.has(engine::toInt(id))) {
            if (auto taken = makePicture("drop_get.png", {kRewardFrameX, kRewardTakenTop - step}))
                rewardLayer_->addChild(std::move(taken));
        }
    }
}

// Works in two passes: first the nine buttons are made, then the state from tour::boardOf() is
// laid over them. The menu has to be in cardMenu_ before the second pass, which finds the cards
// through boardButton().
void TourPopupScene::drawBoard(const tour::Place& shown) {
    const DataManager& data = dataManager();
    auto cards = engine::Menu::create();
    for (int tag = 1; tag <= kTreasureTag; ++tag) {
        const bool treasure = tag == kTreasureTag;
        const std::string look = treasure ? "btn_bz_" : "btn_xb_";
        auto card = makeButton(
            look + "normal.png", look + "over.png", kCards[tag - 1],
            [this, tag](engine::Node*) { menuFlipCallback(tag); }, look + "dis.png");
        // A card that cannot be made leaves a hole in the board and does not stop the rest, which
        // is why the second pass tests each card for null.
        if (!card) continue;
        card->setTag(tag);
        card->setEnabled(tag == 1);
        cards->addChild(std::move(card));
    }
    cardMenu_ = cards.get();
    boardLayer_->addChild(std::move(cards));

    // The words on an open card are the flip text joined with a value from the place's own Param
    // row; which column is read depends on the state of the place.
    const std::string flipText =
        joinWithBlank(data.text(kFlipText), data.getConfig(Table::Param, shown.mid).text(tour::flipLabelColumn(shown)));
    const tour::Board board = tour::boardOf(shown);
    for (int tag = 1; tag <= tour::kCards; ++tag) {
        engine::MenuItem* card = boardButton(tag);
        const engine::Point at = kCards[tag - 1];
        switch (board.cards[static_cast<std::size_t>(tag - 1)]) {
            case tour::Card::Flipped: {
                // The reward takes the card's spot: for card 1, at 420 and 385, it stands at 483
                // and 415. The button beneath is hidden, so it cannot be pressed again.
                auto reward = getDropItems(std::to_string(shown.box(tag)), true, false, data.tables, data.resRoot);
                reward->setPosition(at.x + kCardRewardOffset.x, at.y + kCardRewardOffset.y);
                boardLayer_->addChild(std::move(reward));
                if (card != nullptr) card->setVisible(false);
                break;
            }
            case tour::Card::Open:
                if (card != nullptr) card->setEnabled(true);
                if (auto label = makeLabel(flipText, kFlipLabelSize,
                                           {at.x + kFlipLabelOffset.x, at.y + kFlipLabelOffset.y}, kFlipLabelColour))
                    labelLayer_->addChild(std::move(label));
                break;
            case tour::Card::Closed:
                if (card != nullptr) card->setEnabled(false);
                break;
        }
    }
    // The treasure is not among the eight cards of the loop and has its own flag on the board.
    if (engine::MenuItem* treasure = boardButton(kTreasureTag)) treasure->setEnabled(board.treasure);
}

// Brings the counts and choose buttons of places 2 to 5 in line with places_. Place 1 is left out,
// so its button stays as it is, and the other methods can fall back on that place.
void TourPopupScene::updateItems() {
    const DataManager& data = dataManager();
    for (int index = 2; index <= tour::kPlaces; ++index) {
        const tour::Place& shown = place(index);
        countLabel(index)->setString(shown.count + data.text(kToursLeft));
        placeButton(index)->setEnabled(shown.open());
    }
}

void TourPopupScene::menuFlipCallback(int tag) {
    // The tutorial's flips move on when their answer comes.
    if (engine::MenuItem* card = boardButton(tag)) card->setEnabled(false);
    send(Request::forPlayer(kFlipRequest, currentMid_, tag));
}

// Only asks the question; the purchase request is handed to the dialog as a ready body. For place
// 3 the price comes from "param_3" and the request names "202".
void TourPopupScene::menuBuyCountCallback(int index) {
    const DataManager& data = dataManager();
    auto dialog = DialogViewLayer::create();
    if (!dialog) return;
    dialog->setDialog(data.text(kBuyQuestion) +
                      data.getConfig(Table::Param, kPriceRow).text("param_" + std::to_string(index)));
    dialog->setServer(Request::forPlayer(kBuyRequest, placeId(index)).body());
    dialog->show();
}

void TourPopupScene::onTourInfo(JsonReader& answer) {
    const JsonReader tours = answer.requiredArray("tours");
    // The places are gathered here first, so that an answer found bad partway leaves places_
    // untouched. An entry that stays empty keeps the old place, and of two with the same id the
    // later one counts.
    std::array<std::optional<tour::Place>, tour::kPlaces> read{};
    for (std::size_t i = 0; i < tours.size(); ++i) {
        auto one = tour::readPlace(tours[i]);
        if (!one) break;
        if (const int index = tour::placeOf(one->mid); index > 0) read[static_cast<std::size_t>(index - 1)] = *one;
    }
    if (!answer.ok()) return;

    // The list replaces every place it names.
    for (std::size_t i = 0; i < read.size(); ++i)
        if (read[i]) places_[i] = *read[i];
    loaded_ = true;
    updateItems();
    // A new list brings the view back to place 1, whichever place was shown before.
    chooseItem(1);
    guide().redrawAt(GuideScene::Tour);
}

void TourPopupScene::onBuy(JsonReader& answer) {
    const auto bought = tour::readPlace(answer.requiredObject("tour"));
    const std::string seat = answer.requiredText("seat");
    // Only the presence of "info" matters here: it decides whether the info bar is refreshed at
    // the end.
    const bool reward = answer.optionalObject("info").has_value();
    if (!answer.ok() || !bought) return;

    // The seat names the place bought, 201 to 204; another replaces nothing.
    const int index = tour::placeOf(seat);
    tour::Place shown;
    if (index >= 2) {
        places_[static_cast<std::size_t>(index - 1)] = *bought;
        shown = *bought;
    }
    updateItems();
    // The place just bought is shown if it is open; otherwise the view goes to place 1.
    chooseItem(shown.open() ? index : 1);
    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
}

// Takes in one flip: the place as it now stands, perhaps the next place, a treasure and a drop.
// All of these are read before ok() is asked, because a bad field can still spoil the answer; the
// tutorial, places_ and the user's drops change only after that test.
void TourPopupScene::onFlip(JsonReader& answer) {
    const auto flipped = tour::readPlace(answer.requiredObject("tour"));
    const auto nextObject = answer.optionalObject("next");
    const auto next = nextObject ? tour::readPlace(*nextObject) : std::nullopt;
    // A treasure or a reward of another kind is passed over; an item of another kind spoils the answer.
    const JsonReader treasureId = answer.member("dropID");
    const auto treasure = treasureId.isText() ? std::optional(treasureId.asText()) : std::nullopt;
    const JsonReader dropObject = answer.member("drop");
    const auto drop = dropObject.isObject() ? std::optional(dropObject) : std::nullopt;
    const auto item = drop ? drop->optionalText("matter1") : std::nullopt;
    const bool reward = answer.optionalObject("info").has_value();
    if (drop) VUser::checkDrop(*drop);
    if (!answer.ok() || !flipped) return;

    if (atFlipStep()) tutorial().playGuide();
    // Each place object is filed under its own id, whichever place shows now.
    const int index = tour::placeOf(flipped->mid);
    if (index > 0) places_[static_cast<std::size_t>(index - 1)] = *flipped;
    // The last place has none after it, so a "next" sent along with it is ignored.
    if (next && index < tour::kPlaces) {
        if (const int following = tour::placeOf(next->mid); following > 0)
            places_[static_cast<std::size_t>(following - 1)] = *next;
    }
    const tour::Place shown = index > 0 ? *flipped : tour::Place{};

    // The animation needs both a treasure id and a place that came back with no progress.
    if (treasure && shown.progress() == 0) playTreasure(*treasure);
    // Added before the info bar is refreshed at the end, so that the bar is updated after the
    // user's goods have changed.
    if (drop && dataManager().user) dataManager().user->addDrop(*drop);
    if (item) sendRareItemLine(*item);
    updateItems();
    // A place that this flip has closed cannot stay on show, so the view returns to place 1.
    chooseItem(shown.open() ? index : 1);
    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
}

// Sends a chat line about an item won, if its grade is rare enough for the player's level. Without
// a user the level is 0 and the name is empty.
void TourPopupScene::sendRareItemLine(const std::string& itemId) {
    const DataManager& data = dataManager();
    const Row item = data.getConfig(Table::Matter, itemId);
    const int level = data.user ? data.user->getLevel() : 0;
    const int rarity = tour::rareItemText(item.integer("grade"), level);
    // The result is itself a text id, put into the line below; 0 means that the item is not worth
    // a line.
    if (rarity == 0) return;
    const std::string name = data.user ? data.user->getName() : std::string();
    MiniChatLayer::sendMsg(ChatLine::notice(data.text(kRareBefore) + name + data.text(kRareAfterName) +
                                            data.text(rarity) + data.text(kRareBeforeItem) + item.text("name") +
                                            data.text(kRareAfterItem)));
}

// Plays over about 2.2 seconds. The box drops in 0.3 s, rests 0.4 s and is swapped for the open
// one at 0.7 s. The prize waits out of view below until 0.8 s, then jumps to y 200 and rises to
// 420 by 1.8 s, when the layer begins its fade. The delays depend on each other, so a change to
// one means adjusting the rest.
void TourPopupScene::playTreasure(const std::string& dropId) {
    const DataManager& data = dataManager();
    auto layer = engine::Layer::create();
    if (auto box = makePicture("result_box.png", kBoxFrom)) {
        engine::Node* scene = this;
        box->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.3f, kBoxAt), engine::Delay::create(0.4f), engine::CallFunc::create([scene] {
                // The closed box gives way to the open one, which fades by itself.
                if (auto open = makePicture("result_box_open.png", kBoxAt)) {
                    open->runAction(engine::Sequence::create(engine::Delay::create(0.8f), engine::FadeOut::create(0.4f),
                                                             engine::RemoveSelf::create()));
                    // Added to the scene and not to the layer, so it has its own fade from 1.5 to
                    // 1.9 s, apart from the layer's, and must remove itself.
                    scene->addChild(std::move(open), kChromeZ - 1);
                }
            }),
            engine::RemoveSelf::create()));
        layer->addChild(std::move(box));
    }
    auto prize = getDropItems(dropId, true, false, data.tables, data.resRoot);
    prize->setAnchorPoint({0.5f, 0.5f});
    prize->setPosition(kPrizeFrom);
    prize->runAction(engine::Sequence::create(engine::Delay::create(0.8f), engine::Place::create(kPrizeRise),
                                              engine::MoveTo::create(1.0f, kPrizeTo)));
    layer->addChild(std::move(prize));
    // The wait of 1.8 s is the prize's delay of 0.8 s and its rise of 1 s, so the fade starts as
    // the prize arrives. Removing the layer takes the prize with it.
    layer->runAction(engine::Sequence::create(engine::Delay::create(1.8f), engine::FadeOut::create(0.4f),
                                              engine::RemoveSelf::create()));
    addChild(std::move(layer), kChromeZ - 1);
}

void TourPopupScene::requestFailed(const FailedRequest& failure) {
    // A flip that came to nothing gives its card back.
    if (failure.method() == kFlipRequest && currentMid_ != 0) chooseItem(currentMid_ - tour::kFirstPlaceId + 1);
}

}  // namespace rpg
