#pragma once

// The road of the escort convoys: the player's own convoy on its track with the time left, other players' convoys
// driving on the road eight to a page, and a strip of the latest robberies sliding in. A tap on a convoy robs it:
// the layer asks the server for the duel, whose answer the escort screen takes.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

namespace rpg {

class EscortTreasureLayer final : public engine::Layer {
public:
    /// One convoy on the road.
    struct MyStruct {
        int robbedNum = 0;
        int robNum = 0;
        std::string type;  // cart kind, "1" to "5"
        std::string uid;   // the owner's player id
        std::string level;
        std::string name;
        std::string mid;
    };
    /// A line of the robbery news: who robbed the player, and the silver taken.
    struct News {
        std::string robname;
        std::string silvernum;
    };

    /// The road, with the player's own convoy of kind `myType` (none when it is no kind).
    static engine::Ref<EscortTreasureLayer> create(const std::string& myType);
    bool init(const std::string& myType);

    /// Puts `convoys` on the road in place of those before, and draws the page.
    void setList(std::vector<MyStruct> convoys);
    /// Draws the current page of convoys.
    void setData();
    void menuLeftCallback();
    void menuRightCallback();
    /// Hides the road and tells `closed`, through which the escort screen gives its buttons back at once.
    void menuExitCallback();
    void onClosed(std::function<void()> closed) { closed_ = std::move(closed); }

    /// The robbery news slides in, the old lines out.
    void showNews(const std::vector<News>& lines);
    /// Sets the own convoy on its track from the seconds left of the escort, and drives it to the end.
    void placeOwnConvoy(int remaining);
    /// Each convoy that stands still drives a little way along its lane.
    void wander();
    /// The own convoy's line: the time left, or that the escort is over.
    void showRemaining(const std::string& line);

    bool touchBegan(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;

    const std::vector<MyStruct>& convoys() const { return convoys_; }
    int page() const { return page_; }
    engine::Node* carts() const { return carts_; }
    engine::Label* pageLabel() const { return pageLabel_; }
    engine::Label* remainingLabel() const { return remainingLabel_; }
    engine::Sprite* ownConvoy() const { return own_; }
    engine::MenuItem* leftArrow() const { return left_; }
    engine::MenuItem* rightArrow() const { return right_; }

private:
    std::vector<MyStruct> convoys_;
    std::function<void()> closed_;
    int page_ = 0;
    engine::Node* carts_ = nullptr;
    engine::Node* news_ = nullptr;
    engine::Sprite* own_ = nullptr;
    std::string ownKind_;
    engine::Label* pageLabel_ = nullptr;
    engine::Label* remainingLabel_ = nullptr;
    engine::MenuItem* left_ = nullptr;
    engine::MenuItem* right_ = nullptr;
};

}  // namespace rpg
