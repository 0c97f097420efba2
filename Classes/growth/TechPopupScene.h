#pragma once

// The book screen: the player's eight books on a figure, each raised by martial soul one press at a time, and the
// chosen one's effect now and at its next level, its experience and the price of a press. A book that reaches its
// next level sets off fireworks.

#include <array>
#include <string>

#include "core/ConfigTable.h"
#include "ui/PopupScreen.h"

namespace engine {
class Label;
class MenuItemImage;
class ProgressBar;
class Sprite;
}  // namespace engine

namespace rpg {

class TechPopupScene final : public PopupScreen {
public:
    static constexpr int kSlots = 8;
    static constexpr engine::Point kFireworksAt{760, 290};

    static engine::Ref<TechPopupScene> create();
    bool init();
    void onEnter() override;

    /// Chooses slot 1 to 8 and draws its book in the panel.
    void setTarget(int slot);
    void menuUpdateCallback();
    /// The exit button: it waits out a tutorial step, but asks for the books again while none has loaded.
    void menuExitCallback();

    bool loaded() const { return loaded_; }
    /// 0 until the books have come.
    int selectedSlot() const { return selectedSlot_; }
    /// The book on slot 1 to 8, and its experience.
    const Row& bookRow(int slot) const { return books_[index(slot)].row; }
    const std::string& bookExp(int slot) const { return books_[index(slot)].exp; }
    engine::MenuItemImage* slotItem(int slot) const { return books_[index(slot)].item; }
    engine::Label* slotName(int slot) const { return books_[index(slot)].name; }
    engine::Label* slotLevel(int slot) const { return books_[index(slot)].level; }
    engine::MenuItemImage* upgradeButton() const { return upgrade_; }
    engine::Sprite* cover() const { return cover_; }
    engine::ProgressBar* expBar() const { return expBar_; }
    engine::Label* nameLabel() const { return name_; }
    engine::Label* levelLabel() const { return level_; }
    engine::Label* descLabel() const { return desc_; }
    engine::Label* nextDescLabel() const { return nextDesc_; }
    engine::Label* costLabel() const { return cost_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;
    void requestFailed(const FailedRequest& failure) override;

private:
    struct Book {
        Row row;
        std::string exp;
        engine::MenuItemImage* item = nullptr;
        engine::Label* name = nullptr;
        engine::Label* level = nullptr;
    };

    static std::size_t index(int slot) { return static_cast<std::size_t>(slot < 1 || slot > kSlots ? 0 : slot - 1); }

    bool buildMenu();
    void buildLabels();
    void askList();
    /// Enables the slot from the player's level on, and writes its level word in the given look, or the level it
    /// needs in red.
    void showLock(int slot, float size, engine::Color3 colour);

    void onBookInfo(JsonReader& answer);
    void onUpgradeBook(JsonReader& answer);

    std::array<Book, kSlots> books_{};
    int selectedSlot_ = 0;
    bool loaded_ = false;
    /// The body of the request whose answer is being handled.
    std::string answering_;

    engine::Node* iconLayer_ = nullptr;
    engine::MenuItemImage* upgrade_ = nullptr;
    engine::Sprite* cover_ = nullptr;
    engine::ProgressBar* expBar_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* level_ = nullptr;
    engine::Label* desc_ = nullptr;
    engine::Label* nextDesc_ = nullptr;
    engine::Label* cost_ = nullptr;
};

}  // namespace rpg
