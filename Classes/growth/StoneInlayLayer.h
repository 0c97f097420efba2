#pragma once

// The inlay face of the stone workshop: the equipment that takes stones, three rows a page, and the chosen item with
// its values and its three sockets; a filled socket's press takes its stone out.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/VMatter.h"
#include "engine/scene/Node.h"
#include "ui/Pager.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

namespace rpg {

class StoneInlayLayer : public engine::Node {
public:
    /// Asks the scene to take the stone out of socket `socket` (1 to 3) of the item `itemId`.
    using TakeOut = std::function<void(const std::string& itemId, int socket)>;

    static constexpr int kRows = 3;
    static constexpr int kSockets = 3;

    static engine::Ref<StoneInlayLayer> create(TakeOut takeOut);
    bool init(TakeOut takeOut);

    /// The equipment of a list answer, in place of the one before; shows its first page.
    void setMatters(std::vector<std::unique_ptr<VMatter>> matters);
    /// The item of that id, or null.
    VMatter* find(const std::string& itemId) const;
    /// Redraws the detail and sockets when `item` is the chosen one.
    void itemChanged(const VMatter& item);

    void menuLeftCallback();
    void menuRightCallback();

    VMatter* target() const { return target_; }
    const std::vector<std::unique_ptr<VMatter>>& matters() const { return matters_; }
    const Pager& pager() const { return pager_; }
    engine::Node* rows() const { return rows_; }
    engine::Node* detail() const { return detail_; }
    engine::Menu* sockets() const { return sockets_; }
    engine::MenuItemImage* leftArrow() const { return left_; }
    engine::MenuItemImage* rightArrow() const { return right_; }
    engine::Label* nameLabel() const { return name_; }
    engine::Label* pageLabel() const { return pageLabel_; }
    engine::Sprite* selectionFrame() const { return frame_; }

    /// Whether the arrows act: not before the list answer, nor while a tutorial step holds the taps.
    bool loaded = false;

private:
    void updateMattersItems();
    void setMattersTarget(VMatter* item);
    void drawSockets(const VMatter& item);

    TakeOut takeOut_;
    std::vector<std::unique_ptr<VMatter>> matters_;
    VMatter* target_ = nullptr;
    Pager pager_{kRows};

    engine::Node* rows_ = nullptr;
    engine::Node* detail_ = nullptr;
    engine::Node* socketLayer_ = nullptr;
    engine::Menu* sockets_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    engine::MenuItemImage* left_ = nullptr;
    engine::MenuItemImage* right_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
};

}  // namespace rpg
