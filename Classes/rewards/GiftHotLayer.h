#pragma once

// The daily gifts of the gift pop-up: ten cards a day to turn over, each hiding a reward, with the flips that are left
// counted at the top. Its three small tabs switch between the cards, the seven-day gifts and the monthly sign-in.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "rewards/GiftSevenDayPage.h"
#include "rewards/GiftSignInPage.h"

namespace engine {
class Label;
class MenuItem;
}  // namespace engine

namespace rpg {

class JsonReader;

/// Where card i of the ten stands, two rows of five: its frame's centre, the face-down card's bottom centre, and the
/// lower-left corner of the reward icons that a turned card shows.
engine::Point cardFrameCentre(int index);
engine::Point cardPosition(int index);
engine::Point cardRewardPosition(int index);
/// Whether a point lies on a face-down card standing at `card` (its bottom centre); the edges miss.
bool hitsCard(engine::Point card, engine::Point touch);

class GiftHotLayer : public engine::Layer {
public:
    /// The page tabs' tags.
    enum Page { kCards = 1, kSevenDays = 2, kSignIn = 3 };
    static constexpr int kCardCount = 10;

    /// What a gift-state or flip answer says of the cards; each part only when the answer has it.
    struct Cards {
        std::optional<int> total;
        std::optional<int> used;
        /// By card: a reward row above 0, face down otherwise.
        std::optional<std::vector<std::string>> drops;
    };
    /// Reads the card members; the reader fails on a member of another type.
    static Cards readCards(const JsonReader& answer);

    /// All that the gift-state answer says of the three pages.
    struct Info {
        Cards cards;
        GiftSevenDayPage::State sevenDays;
        GiftSignInPage::State signIn;
    };
    static Info readInfo(const JsonReader& answer);
    /// Fills the pages, and opens the seven-day page while its run lasts, the cards otherwise.
    void applyInfo(const Info& info);

    static engine::Ref<GiftHotLayer> create();
    bool init();

    /// The gift-state answer; false, with nothing changed, when it is dropped.
    bool initData(const JsonReader& answer);
    /// A seven-day gift was claimed; the last one ends the run and its page.
    bool flipCardSeveninitData(const JsonReader& answer);
    void signIninitData() { signInPage_->signedIn(); }
    /// The answer to a flip: the counts, and the reward of the card the answer names.
    bool flipinitData(const JsonReader& answer);
    void applyCards(const Cards& cards);

    void menuSelectCallback(engine::Node* sender);
    void showPage(int page);
    void touchesEnded(const std::vector<engine::Touch>& touches) override;

    int flipsLeft() const { return flipsLeft_; }
    engine::Layer* dailyPage() const { return dailyPage_; }
    engine::Layer* cardLayer() const { return cardLayer_; }
    engine::Node* rewardLayer() const { return rewardLayer_; }
    engine::Label* flipsLabel() const { return flipsLabel_; }
    GiftSevenDayPage* sevenDayPage() const { return sevenDayPage_; }
    GiftSignInPage* signInPage() const { return signInPage_; }
    engine::MenuItem* tab(Page page) const {
        return page == kCards ? dailyTab_ : page == kSevenDays ? sevenDayTab_ : signInTab_;
    }

private:
    void updateFlips();
    /// The seven-day run is over: its tab goes and the others close up.
    void endSevenDays();
    void addReward(const std::string& dropId, int index);
    /// The end of a card's turn: it leaves the table.
    void finishCallback(engine::Node* card);

    engine::Layer* cardLayer_ = nullptr;
    engine::Layer* dailyPage_ = nullptr;
    /// The rewards of the turned cards.
    engine::Node* rewardLayer_ = nullptr;
    GiftSevenDayPage* sevenDayPage_ = nullptr;
    GiftSignInPage* signInPage_ = nullptr;
    engine::MenuItem* dailyTab_ = nullptr;
    engine::MenuItem* sevenDayTab_ = nullptr;
    engine::MenuItem* signInTab_ = nullptr;
    engine::Label* flipsLabel_ = nullptr;
    int totalCount_ = 0;
    int flipsLeft_ = 0;
    /// Cards turning now, by tag: a second tap on one spends nothing.
    std::set<int> turning_;
};

}  // namespace rpg
