#pragma once

// The full chat screen: every chat line since the game started, newest at the bottom, and a field to write one.

#include <vector>

#include "engine/widgets/TableView.h"
#include "ui/ChatMessage.h"
#include "ui/PopupScreen.h"

namespace engine {
class TextField;
}

namespace rpg {

/// Pushed by the chat strip's button, which hands it the list; while it runs, the strip hands it the list again after
/// each message. A line sent here shows once the chat server sends it back, like anyone else's.
class ChatScene final : public PopupScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    /// By this tag the strip knows that the chat screen is running.
    static constexpr int kTag = 18;

    static engine::Ref<ChatScene> create();

    bool init();

    /// Shows `chats` (oldest first) and scrolls to the newest.
    void showTalk(std::vector<Talk> chats);

    /// Writes the typed line to the chat server and empties the field; an empty field writes nothing.
    void menuSendCallback();
    /// Opens the keyboard on the field.
    void menuInputCallback();
    void menuExitCallback();

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    engine::TextField* inputField() const { return input_; }
    engine::TableView* table() const { return table_; }
    engine::MenuItem* sendButton() const { return send_; }
    engine::MenuItem* inputButton() const { return inputButton_; }

private:
    void fillCell(engine::TableViewCell& cell, const Talk& talk);

    engine::TextField* input_ = nullptr;
    engine::TableView* table_ = nullptr;
    engine::MenuItem* send_ = nullptr;
    engine::MenuItem* inputButton_ = nullptr;
    std::vector<Talk> talks_;
};

}  // namespace rpg
