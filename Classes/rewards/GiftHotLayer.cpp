/*
 * Runs the daily cards and switches between them and the two other gift pages. `init` builds the
 * three pages hidden; `applyInfo` fills them from the gift state, places the tabs and opens one,
 * provided the answer has a seat. A tap on a card spends a flip locally, starts the turn and sends
 * the request, while the reward is drawn when `flipinitData` gets the answer. Cards are numbered
 * from 0 in positions and requests, but their node tags start at 1. The flip counts are shared by
 * taps and answers, and an answer that brings them overrides the local count.
 */
#include "rewards/GiftHotLayer.h"

#include "core/DataManager.h"
#include "core/DropItems.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

constexpr int kPerRow = 5;
constexpr float kColumnStep = 141;

struct PageTab {
    int tag;
    const char* normal;
    const char* over;
    engine::Point at;
};
/// Off screen until the seven-day and sign-in pages place them.
constexpr PageTab kPageTabs[] = {
    {GiftHotLayer::kCards, "btn_giftmr_normal.png", "btn_giftmr_over.png", {-209, 407}},
    {GiftHotLayer::kSevenDays, "btn_giftqr_normal.png", "btn_giftqr_over.png", {30, -407}},
    {GiftHotLayer::kSignIn, "btn_giftqd_normal.png", "btn_giftqd_over.png", {-388, 407}},
};

/// Where the page tabs stand once the gift state is known: the first three places of the row.
constexpr float kTabsY = 407;
constexpr float kTabPlaces[] = {30, 209, 388};

constexpr engine::Point kCaptionAt{62, 80};
constexpr float kCaptionSize = 24;
constexpr engine::Point kGirlAt{755, 107};
constexpr engine::Point kFlipsAt{720, 395};
constexpr float kFlipsSize = 27;

/// A card is hit within this distance of its centre line, and below this height above its bottom edge.
constexpr float kCardHalfWidth = 62;
constexpr float kCardHeight = 133;
constexpr float kTurnSeconds = 0.5f;

// Text ids.
constexpr int kCaption = 42039;
constexpr int kFlipsWord = 42043;

float column(int index) {
    return static_cast<float>(index % kPerRow);
}
float row(int index) {
    // The division is done on integers before the cast: card 7 is in row 1, column 2.
    return static_cast<float>(index / kPerRow);
}

}  // namespace

// Card 7 gives x = 2 * 141 + 68 = 350 and y = 255 - 149 = 106.
engine::Point cardFrameCentre(int index) {
    return {column(index) * kColumnStep + 68, 255 - row(index) * 149};
}

// Shares the frame's y but lies 62 further right: card 7 stands at (412, 106).
engine::Point cardPosition(int index) {
    return {column(index) * kColumnStep + 130, 255 - row(index) * 149};
}

// Rows are 154 apart here, not 149: card 7's icons go to (372, 138).
engine::Point cardRewardPosition(int index) {
    return {column(index) * kColumnStep + 90, 292 - row(index) * 154};
}

bool hitsCard(engine::Point card, engine::Point touch) {
    const float dx = touch.x - card.x;
    const float dy = touch.y - card.y;
    // For card 7 at (412, 106) a hit needs x between 350 and 474 and y between 106 and 239, with
    // the limits themselves excluded.
    return -kCardHalfWidth < dx && dx < kCardHalfWidth && 0 < dy && dy < kCardHeight;
}

// An absent member stays empty rather than 0, which lets `applyCards` tell "not mentioned" from
// "none". Type failures stay with the reader for the caller to check.
GiftHotLayer::Cards GiftHotLayer::readCards(const JsonReader& answer) {
    Cards cards;
    cards.total = answer.optionalInt("totalcount");
    cards.used = answer.optionalInt("usecount");
    if (const auto drops = answer.optionalArray("drops")) {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < drops->size(); ++i) values.push_back((*drops)[i].asText());
        cards.drops = std::move(values);
    }
    return cards;
}

engine::Ref<GiftHotLayer> GiftHotLayer::create() {
    return engine::makeNode<GiftHotLayer>();
}

bool GiftHotLayer::init() {
    auto tabs = engine::Menu::create();
    for (const PageTab& tab : kPageTabs) {
        // The pressed frame doubles as the disabled look, so the chosen tab, which `showPage`
        // disables, keeps looking pressed.
        auto item = makeButton(
            tab.normal, tab.over, tab.at, [this](engine::Node* s) { menuSelectCallback(s); }, tab.over);
        // A tab without its frame is skipped and its pointer stays null, hence the null checks
        // wherever tabs are used.
        if (!item) continue;
        item->setTag(tab.tag);
        (tab.tag == kCards ? dailyTab_ : tab.tag == kSevenDays ? sevenDayTab_ : signInTab_) = item.get();
        tabs->addChild(std::move(item));
    }
    addChild(std::move(tabs));

    auto daily = engine::Layer::create();
    dailyPage_ = daily.get();
    for (int i = 0; i < kCardCount; ++i) {
        if (auto frame = makePicture("box_dropin.jpg", {})) {
            // Stood by its lower-left corner, as the pack's pictures are drawn to sit.
            frame->setPosition(cardFrameCentre(i));
            dailyPage_->addChild(std::move(frame));
        }
    }
    // Cards and rewards each get a node of their own, so `applyCards` can empty both without
    // losing the frames, caption or picture.
    auto cards = engine::Layer::create();
    cardLayer_ = cards.get();
    dailyPage_->addChild(std::move(cards));
    auto rewards = engine::Node::create();
    rewardLayer_ = rewards.get();
    dailyPage_->addChild(std::move(rewards));
    const DataManager& data = dataManager();
    if (auto caption = makeLabel(data.text(kCaption), kCaptionSize, kCaptionAt, engine::kBlack))
        dailyPage_->addChild(std::move(caption));
    if (auto girl = makePicture("npc_girl_bg.png", kGirlAt)) dailyPage_->addChild(std::move(girl));
    auto flips = makeLabel("", kFlipsSize, kFlipsAt, engine::kBlack);
    // Required, unlike the caption: `updateFlips` uses the label unchecked, already at the end of
    // `init`.
    if (!flips) return false;
    flips->setAnchorPoint({0.5f, 0});
    flipsLabel_ = flips.get();
    dailyPage_->addChild(std::move(flips));
    addChild(std::move(daily));

    auto seven = GiftSevenDayPage::create();
    auto signIn = GiftSignInPage::create();
    if (!seven || !signIn) return false;
    sevenDayPage_ = seven.get();
    signInPage_ = signIn.get();
    addChild(std::move(seven));
    addChild(std::move(signIn));

    // Every page waits for the gift state: its seven-day run decides which one opens.
    dailyPage_->setVisible(false);
    sevenDayPage_->setVisible(false);
    signInPage_->setVisible(false);
    setTouchEnabled(true);
    updateFlips();
    return true;
}

void GiftHotLayer::menuSelectCallback(engine::Node* sender) {
    showPage(sender->getTag());
}

// A value other than the cards' or the seven days' opens the sign-in page. The tabs are all
// enabled first, so that just the chosen one ends up disabled, and touches are on for the cards
// alone.
void GiftHotLayer::showPage(int page) {
    for (auto* tab : {dailyTab_, sevenDayTab_, signInTab_})
        if (tab != nullptr) tab->setEnabled(true);
    dailyPage_->setVisible(page == kCards);
    sevenDayPage_->setVisible(page == kSevenDays);
    signInPage_->setVisible(page != kCards && page != kSevenDays);
    engine::MenuItem* chosen = page == kCards ? dailyTab_ : page == kSevenDays ? sevenDayTab_ : signInTab_;
    if (chosen != nullptr) chosen->setEnabled(false);
    setTouchEnabled(page == kCards);
}

GiftHotLayer::Info GiftHotLayer::readInfo(const JsonReader& answer) {
    return {readCards(answer), GiftSevenDayPage::read(answer), GiftSignInPage::read(answer)};
}

bool GiftHotLayer::initData(const JsonReader& answer) {
    const Info info = readInfo(answer);
    // Covers all three pages, since they were read from the same answer: one bad member keeps
    // every page as it was.
    if (!answer.ok()) return false;
    applyInfo(info);
    return true;
}

void GiftHotLayer::applyInfo(const Info& info) {
    applyCards(info.cards);
    sevenDayPage_->apply(info.sevenDays);
    signInPage_->apply(info.signIn);
    // Without a seat the pages are filled but none is opened, and the tabs stay where they are.
    if (!info.sevenDays.seat) return;
    if (*info.sevenDays.seat <= GiftSevenDayPage::kDays) {
        if (sevenDayTab_ != nullptr) sevenDayTab_->setPosition({kTabPlaces[0], kTabsY});
        if (dailyTab_ != nullptr) dailyTab_->setPosition({kTabPlaces[1], kTabsY});
        if (signInTab_ != nullptr) signInTab_->setPosition({kTabPlaces[2], kTabsY});
        showPage(kSevenDays);
    } else {
        endSevenDays();
    }
}

bool GiftHotLayer::flipCardSeveninitData(const JsonReader& answer) {
    const auto day = answer.optionalInt("seat");
    if (!answer.ok()) return false;
    if (day && sevenDayPage_->claimed(*day)) endSevenDays();
    return true;
}

void GiftHotLayer::endSevenDays() {
    if (sevenDayTab_ != nullptr) sevenDayTab_->setVisible(false);
    // The two remaining tabs each move one place left, from x 209 to 30 and from 388 to 209.
    if (dailyTab_ != nullptr) dailyTab_->setPosition({kTabPlaces[0], kTabsY});
    if (signInTab_ != nullptr) signInTab_->setPosition({kTabPlaces[1], kTabsY});
    showPage(kCards);
}

void GiftHotLayer::applyCards(const Cards& cards) {
    // The total goes first, because the flips left are worked out from it: a total of 5 with 2
    // used leaves 3. A total without a used count leaves `flipsLeft_` unchanged.
    if (cards.total) totalCount_ = *cards.total;
    if (cards.used) flipsLeft_ = sat::sub(totalCount_, *cards.used);
    if (cards.drops) {
        // The cards answer for all ten: what earlier answers drew goes.
        cardLayer_->removeAllChildren();
        rewardLayer_->removeAllChildren();
        // The turning cards have just been removed; a tag left here would make the new card of
        // that number ignore taps.
        turning_.clear();
        // Entries past the tenth are ignored; with fewer than ten, the remaining frames stay
        // empty.
        const int count = std::min(static_cast<int>(cards.drops->size()), kCardCount);
        for (int i = 0; i < count; ++i) {
            const std::string& drop = (*cards.drops)[static_cast<std::size_t>(i)];
            if (engine::toInt(drop) > 0) {
                addReward(drop, i);
            } else if (auto card = makePicture("box_dropon.jpg", cardPosition(i))) {
                card->setAnchorPoint({0.5f, 0});
                // The tag is one above the index: card 0 carries 1, and `touchesEnded` takes the 1
                // off again for the request.
                card->setTag(i + 1);
                cardLayer_->addChild(std::move(card));
            }
        }
    }
    updateFlips();
}

bool GiftHotLayer::flipinitData(const JsonReader& answer) {
    const Cards cards = readCards(answer);
    const auto dropId = answer.optionalText("dropID");
    // A seat is demanded just when a reward is named, so an answer with counts alone still passes.
    const std::string seat = dropId ? answer.requiredText("seat") : std::string();
    if (!answer.ok()) return false;
    // The drops are left out on purpose: passing them would rebuild the whole table, while a flip
    // adds one reward.
    applyCards(Cards{cards.total, cards.used, std::nullopt});
    const int index = engine::toInt(seat);
    // The seat comes from the answer, so it is held to 0 to 9 before it is turned into a position.
    if (dropId && index >= 0 && index < kCardCount) addReward(*dropId, index);
    return true;
}

void GiftHotLayer::addReward(const std::string& dropId, int index) {
    const DataManager& data = dataManager();
    auto icons = getDropItems(dropId, true, false, data.tables, data.resRoot);
    icons->setPosition(cardRewardPosition(index));
    rewardLayer_->addChild(std::move(icons));
}

void GiftHotLayer::updateFlips() {
    flipsLabel_->setString(dataManager().text(kFlipsWord) + toString(flipsLeft_) + "/" + toString(totalCount_));
}

void GiftHotLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    // Taps count only while the cards are showing, and just the first touch of a group is looked
    // at.
    if (touches.empty() || !isVisible() || !dailyPage_->isVisible()) return;
    const engine::Point touch = touches.front().location;
    // The walk may start turns, which change no child list until their end.
    for (const auto& child : cardLayer_->getChildren()) {
        engine::Node* card = child.get();
        if (!card->isVisible() || turning_.contains(card->getTag())) continue;
        if (!hitsCard(card->getPosition(), touch)) continue;
        if (flipsLeft_ < 1) break;
        // Spent before the answer arrives, so quick taps on several cards cannot start more turns
        // than there are flips. The hit areas are 124 by 133 on a grid of 141 by 149, so they do
        // not overlap and one tap turns one card at most.
        --flipsLeft_;
        turning_.insert(card->getTag());
        // Narrows the card to almost nothing in width at full height, then lets `finishCallback`
        // remove it.
        card->runAction(engine::Sequence::create(engine::ScaleBy::create(kTurnSeconds, 0.0001f, 1),
                                                 engine::CallFunc::create([this, card] { finishCallback(card); })));
        dataManager().call(Request::forPlayer("GiftService.flipCard", card->getTag() - 1));
    }
}

// The tag is read while the card still exists; after `removeFromParent` it may be gone. The reward
// does not wait for this: it is drawn when the flip's answer comes.
void GiftHotLayer::finishCallback(engine::Node* card) {
    turning_.erase(card->getTag());
    card->stopAllActions();
    card->removeFromParent();
}

}  // namespace rpg
