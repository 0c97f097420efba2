#pragma once

// The player's friends, two to a row, each with level, name and a button that opens the friend's profile.

#include <string>
#include <vector>

#include "engine/widgets/TableView.h"
#include "ui/PopupScreen.h"

namespace engine {
class Label;
}

namespace rpg {

/// One friend of the list's answer.
struct FriendsNpc {
    std::string frienduid;
    std::string name;
    std::string level;

    bool operator==(const FriendsNpc&) const = default;
};

/// The rows of a list of `friends`: two to a row, an odd one out taking a row of its own.
unsigned friendRows(std::size_t friends);
/// The font size of a friend's name or level in a row shown again: 35, or smaller for a long text, never below 1.
float friendTextSize(std::string_view text);

/// Pushed by the town's friends button. It asks for the list on its first entry only, so that a profile opened from
/// it comes back to the list as it was. The first friends stand in the top row.
class FriendsListScene : public PopupScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static engine::Ref<FriendsListScene> create();

    bool init();
    void onEnter() override;

    /// Opens the profile of the friend whose button it is.
    void menuLookCallback(engine::Node* button);
    void menuExitCallback();

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    const std::vector<FriendsNpc>& friends() const { return friends_; }
    engine::TableView* table() const { return table_; }
    /// The line that says there are no friends; null until an empty list came.
    engine::Label* emptyNote() const { return emptyNote_; }

protected:
    /// Pushes another player's profile, given the player's id as text.
    virtual void openProfile(const std::string& uid);

private:
    void onFriendList(JsonReader& answer);
    void fillSlots(engine::TableViewCell& cell, unsigned row, bool fresh);
    void addLookButton(engine::Node& layer, const FriendsNpc& friendNpc, float x0);

    bool requested_ = false;
    engine::TableView* table_ = nullptr;
    engine::Label* emptyNote_ = nullptr;
    std::vector<FriendsNpc> friends_;
};

}  // namespace rpg
