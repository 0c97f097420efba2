#pragma once

// The alliance-leader seats: ten seats in a pyramid of four rows, each with its holder. The player may meet the
// leader and take the alliance gift, once each until the server allows it again, and attack any seat of a row above
// his own for 5 ling; a seat won is announced to everybody on the chat channel.

#include <string>
#include <vector>

#include "engine/widgets/TableView.h"
#include "ui/PopupScreen.h"

namespace engine {
class Label;
}  // namespace engine

namespace rpg {

class PresentMonarchScene final : public PopupScreen,
                                  public engine::TableViewDataSource,
                                  public engine::TableViewDelegate {
public:
    /// One seat and its holder.
    struct Npc {
        std::string icon;  // the holder's avatar, a row id of the npc pictures
        std::string name;
        std::string level;
        std::string seat;  // the seat's index, 0 to 9, as text
    };

    static engine::Ref<PresentMonarchScene> create();
    bool init();
    void onEnter() override;

    void menuPresentCallback();
    void menuGetGiftCallback();
    /// An attack on the seat whose 1-based number is the button's tag.
    void menuFightCallback(engine::MenuItem* item);
    void updata();

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    int mySeat() const { return mySeat_; }
    int ling() const { return ling_; }
    const std::vector<Npc>& seats() const { return seats_; }
    engine::Label* lingLabel() const { return lingLabel_; }
    engine::Label* hintLabel() const { return hintLabel_; }
    engine::TableView* tableView() const { return tableView_; }
    engine::MenuItem* meetButton() const { return meetButton_; }
    engine::MenuItem* giftButton() const { return giftButton_; }

protected:
    void willClose() override;
    void responseArrived(const engine::HttpResponse& response) override;

private:
    void onInfo(JsonReader& answer);
    void onReward(JsonReader& answer);
    void onAttack(JsonReader& answer);
    void takeSeat(int won);
    void showLing();
    int seatOf(const std::string& name, bool last) const;

    int mySeat_ = -1;
    bool requested_ = false;
    int ling_ = 0;
    bool giftAvailable_ = false;
    bool meetAvailable_ = false;
    engine::Label* lingLabel_ = nullptr;
    engine::Label* hintLabel_ = nullptr;
    engine::TableView* tableView_ = nullptr;
    std::vector<Npc> seats_;
    engine::MenuItem* meetButton_ = nullptr;
    engine::MenuItem* giftButton_ = nullptr;
};

/// A seat's tile: its back, on which the holder's picture and lines stand.
class PresentMonarchClip final : public engine::Layer {
public:
    static engine::Ref<PresentMonarchClip> create();
    bool init();
};

}  // namespace rpg
