#pragma once

// The bag's panel: the items that no hero wears, 24 a page in six columns and four rows, the chosen item's details,
// and the one action it allows, use or sell. The server decides; the panel shows what its answers say.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/VMatter.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

namespace rpg {

class JsonReader;

class PackageLayer final : public engine::Layer {
public:
    static constexpr int kPerPage = 24;
    /// Items of this kind are used; all others are sold.
    static constexpr int kUsableKind = 99;

    static engine::Ref<PackageLayer> create();
    bool init();

    /// The items of an info answer that no hero wears, in place of those shown before. False, with the reader
    /// failed and nothing changed, when an element is not an item object.
    bool initDatas(const JsonReader& matters);
    /// Shows an item's details and its action.
    void setTarget(VMatter* item);
    /// Draws the shown page and chooses its first item.
    void updateItems();
    /// The item of this id has left the bag (used or sold); the first item of the page, or of the page before when
    /// this one is empty now, is chosen.
    void useMatter(std::string_view id);
    /// An item gained by a use: its model and its own id.
    void addMatter(std::string_view mid, std::string_view id);

    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    void menuLeftCallback();
    void menuRightCallback();
    void menuUseCallback();
    void menuSellCallback();

    const std::vector<std::unique_ptr<VMatter>>& items() const { return items_; }
    VMatter* target() const { return target_; }
    int page() const { return page_; }
    int pages() const { return pages_; }
    engine::Label* pageLabel() const { return pageLabel_; }
    engine::Sprite* selectSprite() const { return selectSprite_; }
    engine::MenuItem* leftItem() const { return left_; }
    engine::MenuItem* rightItem() const { return right_; }
    engine::MenuItem* useItem() const { return use_; }
    engine::MenuItem* sellItem() const { return sell_; }

private:
    /// The page count and its label, after the list changed.
    void countPages();
    void showAction(const VMatter* item);

    std::vector<std::unique_ptr<VMatter>> items_;
    VMatter* target_ = nullptr;
    int page_ = 0;
    int pages_ = 0;
    engine::Label* pageLabel_ = nullptr;
    engine::Sprite* selectSprite_ = nullptr;
    engine::MenuItem* left_ = nullptr;
    engine::MenuItem* right_ = nullptr;
    engine::MenuItem* use_ = nullptr;
    engine::MenuItem* sell_ = nullptr;
    engine::Node* itemLayer_ = nullptr;
    engine::Node* infoLayer_ = nullptr;
};

}  // namespace rpg
