#pragma once

// The inn: who has stayed at the player's inn and what each left, the gold guests the player may still call, and the
// player's friends as cards, eight a page, whose inns the player visits for a reward, ten visits a day.

#include <string>
#include <vector>

#include "engine/widgets/TableView.h"
#include "ui/Pager.h"
#include "ui/PopupScreen.h"

namespace engine {
class Label;
class Layer;
class Menu;
class MenuItemImage;
}  // namespace engine

namespace rpg {

/// A visitor of the player's inn, or a friend whose inn the player may visit. Every field is text as the server sent
/// it, empty where it sent nothing.
struct Guest {
    std::string level;  // a friend's: "Lv " and the level
    std::string uid;    // a friend's id
    std::string type;   // a visitor's resource: "1" wood, "2" stone, any other iron
    std::string name;
    std::string icon;
    std::string value;  // what a visitor left
};

class HotelPopupScene final : public PopupScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kVisitsADay = 10;
    static constexpr int kCardsAPage = 8;

    static engine::Ref<HotelPopupScene> create();
    bool init();
    void onEnter() override;

    /// Redraws the friend cards of the page shown.
    void updateItems();
    /// Redraws the wood, stone and iron counters.
    void updateMST();

    void menuLeftCallback();
    void menuRightCallback();
    /// Visits the friend of card `index`.
    void menuVisitCallback(std::size_t index);
    /// Asks, with the price, before calling a gold guest.
    void menuGetCallback();

    // The visitors' table.
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    // What the screen shows, for its tests.
    const std::vector<Guest>& visitors() const { return visitors_; }
    const std::vector<Guest>& friends() const { return friends_; }
    const Pager& pager() const { return pager_; }
    int visitsLeft() const { return visitsLeft_; }
    int goldGuests() const { return goldGuests_; }
    engine::TableView* table() const { return table_; }
    engine::Layer* cards() const { return cardLayer_; }
    engine::Layer* counters() const { return counterLayer_; }
    engine::MenuItemImage* leftArrow() const { return left_; }
    engine::MenuItemImage* rightArrow() const { return right_; }
    engine::MenuItemImage* goldGuestButton() const { return goldGuest_; }
    engine::Label* visitsLabel() const { return visitsLabel_; }
    engine::Label* goldGuestsLabel() const { return goldGuestsLabel_; }
    engine::Label* pageLabel() const { return pageLabel_; }
    engine::Label* noFriendsLabel() const { return noFriends_; }

private:
    void onHotelInfo(JsonReader& answer);
    void onVisit(JsonReader& answer);
    void onGoldGuest(JsonReader& answer);
    void showGoldGuestsLeft();
    void showVisitsLeft();
    /// The page count and its label, after the friends changed.
    void countPages();
    void fillRow(engine::TableViewCell& cell, const Guest& guest);

    engine::MenuItemImage* left_ = nullptr;
    engine::MenuItemImage* right_ = nullptr;
    engine::MenuItemImage* goldGuest_ = nullptr;
    engine::Label* visitsLabel_ = nullptr;
    engine::Label* goldGuestsLabel_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
    engine::Label* noFriends_ = nullptr;
    engine::Layer* cardLayer_ = nullptr;
    engine::Layer* counterLayer_ = nullptr;
    engine::TableView* table_ = nullptr;

    std::vector<Guest> visitors_;
    std::vector<Guest> friends_;
    std::string mu_;
    std::string si_;
    std::string ti_;
    Pager pager_{kCardsAPage};
    int visitsLeft_ = 0;
    int goldGuests_ = 0;
};

}  // namespace rpg
