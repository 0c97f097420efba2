#pragma once

// The arena ranking: the player's rank, score and challenges left, the rivals that may be challenged, the daily rank
// gift and the last champion, with the ways on to the score board, the champion's profile and the tournament.

#include <map>
#include <string>

#include "ui/PopupScreen.h"

namespace engine {
class Label;
}  // namespace engine

namespace rpg {

class RankPopupScene final : public PopupScreen {
public:
    static engine::Ref<RankPopupScene> create();
    bool init();
    void onEnter() override;

    void menuPkCallback(engine::MenuItem* item);
    void menuAddCallback();
    void menuGiftCallback();
    void menuLookrankCallback();
    void menuLookfirstCallback();
    void menuHuaShanCallback();
    void menuExitCallback();

    int number() const { return number_; }
    const std::string& championId() const { return championId_; }
    engine::Node* heroLayer() const { return heroLayer_; }
    engine::MenuItem* addItem() const { return addItem_; }
    engine::MenuItem* giftItem() const { return giftItem_; }
    engine::MenuItem* lookrankItem() const { return lookrankItem_; }
    engine::MenuItem* lookfirstItem() const { return lookfirstItem_; }
    engine::MenuItem* tournamentItem() const { return tournamentItem_; }
    engine::Label* numberLabel() const { return numberLabel_; }
    engine::Label* orderLabel() const { return orderLabel_; }
    engine::Label* oldLabel() const { return oldLabel_; }
    engine::Label* giftLabel() const { return giftLabel_; }
    engine::Label* getLabel() const { return getLabel_; }
    engine::Label* championLabel() const { return championName_; }
    /// The challenge button of a rival by the rival's id, or null.
    engine::MenuItem* challengeOf(const std::string& rivalId) const;

protected:
    void requestFailed(const FailedRequest& failure) override;

private:
    void onRanking(JsonReader& answer);
    void onBought(JsonReader& answer);
    void onGift(JsonReader& answer);
    void showGift(const std::string& old, const std::string& get);
    void showRivals(const JsonReader& heros);
    void showChampion(const std::string& id, const std::string& name);
    void setNumber(int number);

    engine::Node* heroLayer_ = nullptr;
    engine::MenuItem* addItem_ = nullptr;
    engine::MenuItem* giftItem_ = nullptr;
    engine::MenuItem* lookrankItem_ = nullptr;
    engine::MenuItem* lookfirstItem_ = nullptr;
    engine::MenuItem* tournamentItem_ = nullptr;
    engine::Label* numberLabel_ = nullptr;
    engine::Label* orderLabel_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    engine::Label* oldLabel_ = nullptr;
    engine::Label* giftLabel_ = nullptr;
    engine::Label* getLabel_ = nullptr;
    engine::Label* championTitle_ = nullptr;
    engine::Label* championName_ = nullptr;
    /// The challenge buttons of the rivals shown, by the rival's id.
    std::map<std::string, engine::MenuItem*> challenges_;
    bool requested_ = false;
    bool loaded_ = false;
    int number_ = 0;
    std::string championId_ = "0";
};

}  // namespace rpg
