#pragma once

// The rob-the-rich contest, a team contest that the server runs in three phases: the player is given a side, then
// challenges the other side's contestants in duels while the two sides' shares and the contest's news scroll by,
// and at the end claims the reward of the side that won.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ChatReactions.h"
#include "ui/PopupScreen.h"

namespace engine {
class Label;
class Layer;
}  // namespace engine

namespace rpg {

/// One contestant of a side's list, as the server lists it; the numbers stay decimal text.
struct Puser {
    std::string name;
    std::string level;
    std::string win;
};

class DizhurandomScene final : public PopupScreen, public RobTalk {
public:
    static engine::Ref<DizhurandomScene> create();
    ~DizhurandomScene() override;
    bool init();
    void onEnter() override;

    /// A line of the contest's news from the chat strip: kept, and the talk log drawn again.
    void showTalk(std::string_view line) override;

    void menuSjzyCallback();
    void menuPkdsCallback();
    void menuGetCallback();

    int rectime() const { return rectime_; }
    int cdtime() const { return cdtime_; }
    const std::vector<Puser>& leftUsers() const { return leftUsers_; }
    const std::vector<Puser>& rightUsers() const { return rightUsers_; }
    const std::vector<std::string>& talks() const { return talks_; }
    engine::Label* countdownLabel() const { return countdownLabel_; }
    engine::Label* sideLabel() const { return sideLabel_; }
    engine::Label* winLabel() const { return winLabel_; }
    engine::Label* lostLabel() const { return lostLabel_; }
    engine::Label* contiLabel() const { return contiLabel_; }
    engine::Label* leftTotalLabel() const { return leftTotalLabel_; }
    engine::Label* rightTotalLabel() const { return rightTotalLabel_; }
    engine::Label* cooldownLabel() const { return cooldownLabel_; }
    engine::Label* selectHintLabel() const { return selectHintLabel_; }
    engine::Layer* selectLayer() const { return selectLayer_; }
    engine::Layer* fightLayer() const { return fightLayer_; }
    engine::Layer* listLayer() const { return listLayer_; }
    engine::Layer* resultLayer() const { return resultLayer_; }
    engine::Layer* talkLayer() const { return talkLayer_; }
    engine::MenuItem* selectItem() const { return selectItem_; }
    engine::MenuItem* pkItem() const { return pkItem_; }

    /// One side's contestants as an answer lists them, with the sum of their wins.
    struct Side {
        std::vector<Puser> users;
        std::uint32_t wins = 0;
    };

protected:
    void willClose() override;

private:
    void onState(JsonReader& answer);
    void onSelected(JsonReader& answer);
    void onDuel(JsonReader& answer);
    void onClaimed(JsonReader& answer);
    void showResult(const JsonReader& drop);
    void showSides(Side left, Side right);
    void checkTimer();
    std::string sideName(bool first) const;
    void setStreak(const std::string& conti);

    int rectime_ = 0;
    int cdtime_ = 0;
    std::vector<Puser> leftUsers_;
    std::vector<Puser> rightUsers_;
    /// The newest lines of news, as many as the log shows.
    std::vector<std::string> talks_;
    engine::Label* countdownLabel_ = nullptr;
    engine::Label* sideLabel_ = nullptr;
    engine::Label* winLabel_ = nullptr;
    engine::Label* lostLabel_ = nullptr;
    engine::Label* contiLabel_ = nullptr;
    engine::Label* leftTotalLabel_ = nullptr;
    engine::Label* rightTotalLabel_ = nullptr;
    engine::Label* cooldownLabel_ = nullptr;
    engine::Label* selectHintLabel_ = nullptr;
    engine::Layer* selectLayer_ = nullptr;
    engine::Layer* fightLayer_ = nullptr;
    engine::Layer* listLayer_ = nullptr;
    engine::Layer* resultLayer_ = nullptr;
    engine::Layer* talkLayer_ = nullptr;
    engine::MenuItem* selectItem_ = nullptr;
    engine::MenuItem* pkItem_ = nullptr;
};

/// Whether `a` has won more than `b`.
bool rule(const Puser& a, const Puser& b);

}  // namespace rpg
