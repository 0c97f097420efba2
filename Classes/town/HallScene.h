#pragma once

// The great hall of the home estate: the card of its level (picture, the player's silver and martial soul, the
// hall's stores of wood, stone and iron, and what the level gives), the next level with its cost and the upgrade
// button, and the prisoner panel. Everything shown comes from the hall's answers and the parameter table.

#include <string>
#include <vector>

#include "ui/PopupScreen.h"

namespace rpg {

class HallNpcLayer;
class Row;
struct Furu;

class HallScene final : public PopupScreen {
public:
    static engine::Ref<HallScene> create();
    bool init();
    void onEnter() override;

    /// Draws the card of the hall level that this parameter row describes.
    void setHall(std::string hallId);
    /// The once-a-second tick, while prisoners are shown.
    void checkTimer();
    /// Asks the server for the next level; the card changes when the answer comes.
    void menuAddCallback();

    /// The panel of the latest answer that listed prisoners; null before one has.
    HallNpcLayer* prisonerPanel() const { return panel_; }
    engine::Node* card() const { return card_; }
    const std::string& hallId() const { return hallId_; }
    const std::string& wood() const { return wood_; }
    const std::string& stone() const { return stone_; }
    const std::string& iron() const { return iron_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;

private:
    void onHall(JsonReader& answer, bool finished);
    void onUpgrade(JsonReader& answer);
    void onWork(JsonReader& answer);
    void onFree(JsonReader& answer);
    /// Puts a new prisoner panel in place of the old one.
    void showPrisoners(std::vector<Furu> prisoners);
    // The card: the hall with its stores, its places, and the next level with its cost.
    void drawHall(const Row& cur);
    void drawPlaces(const Row& cur);
    void drawUpgrade(const Row& cur);
    /// The prisoner named by the request that the answer in hand answers.
    std::string answeredPrisoner() const;

    engine::Node* card_ = nullptr;
    HallNpcLayer* panel_ = nullptr;
    std::string hallId_;
    std::string wood_;
    std::string stone_;
    std::string iron_;
    /// The body of the request whose answer is being handled.
    std::string answering_;
};

}  // namespace rpg
