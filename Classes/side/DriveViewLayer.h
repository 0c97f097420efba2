#pragma once

// The mount screen's body: a strip of three mounts a page (the player's own, then one of each kind not owned yet),
// the panel of the chosen mount with its stars, attributes and the cost of its next level, and the player's wood,
// silk and iron.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "side/DriveRules.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

namespace rpg {

class JsonReader;

class DriveViewLayer final : public engine::Layer {
public:
    /// What the layer's buttons ask of the screen: riding a mount, and upgrading one, each by the mount's id.
    struct Actions {
        std::function<void(const std::string& id)> ride;
        std::function<void(const std::string& id)> upgrade;
    };

    static engine::Ref<DriveViewLayer> create(Actions actions);
    bool init(Actions actions);

    /// A mount list of the server: the whole list is built anew, its first owned mount chosen.
    void initDatas(const std::vector<drive::Owned>& owned);
    /// Draws the page; `reselect` chooses its first entry.
    void updateItems(bool reselect);
    void setTarget(const drive::Car& car);
    /// The mount `id` moved on to the row `mid`; an id the list lacks changes nothing.
    void updateTarget(const std::string& id, const std::string& mid);
    void setStores(std::string mu, std::string si, std::string tie);
    void updateMST();

    void menuLeftCallback();
    void menuRightCallback();
    void touchesEnded(const std::vector<engine::Touch>& touches) override;

    const std::vector<drive::Car>& cars() const { return cars_; }
    const drive::Car& target() const { return target_; }
    int page() const { return page_; }
    engine::MenuItem* leftArrow() const { return left_; }
    engine::MenuItem* rightArrow() const { return right_; }
    engine::MenuItem* upgradeButton() const { return upgrade_; }
    engine::Node* listLayer() const { return list_; }
    engine::Node* detailLayer() const { return detail_; }
    engine::Node* counterLayer() const { return counters_; }
    engine::Sprite* selectionFrame() const { return selection_; }

private:
    void drawSlot(engine::Node& menu, int slot, const drive::Car& car);

    Actions actions_;
    std::vector<drive::Car> cars_;
    drive::Car target_;
    int page_ = 0;
    std::string mu_, si_, tie_;
    engine::MenuItem* left_ = nullptr;
    engine::MenuItem* right_ = nullptr;
    engine::MenuItem* upgrade_ = nullptr;
    engine::Node* list_ = nullptr;
    engine::Node* detail_ = nullptr;
    engine::Node* counters_ = nullptr;
    engine::Sprite* selection_ = nullptr;
};

}  // namespace rpg
