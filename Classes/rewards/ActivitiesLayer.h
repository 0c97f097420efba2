#pragma once

// The page of one event on the events screen: its period, its description and a row for each reward step with its
// condition, its reward and a claim button, drawn in a window and dragged up and down.

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class Menu;
}

namespace rpg {

class MyLayer;

class ActivitiesLayer : public engine::Layer {
public:
    /// One reward step of an event.
    struct list {
        int can = 0;
        int num = 0;
        std::string conditions;
        std::string giftType;
        std::string gift;
    };
    /// One event.
    struct MyStruct {
        std::string type;
        std::string id;
        std::string title;
        std::string startTime;
        std::string endTime;
        std::string describes;
        std::vector<list> items;
    };

    /// The page's window on the logical screen.
    static constexpr engine::Rect kWindow{230, 95, 755, 355};

    static engine::Ref<ActivitiesLayer> create();
    bool init();

    /// Rebuilds the page for the event.
    void setData(const MyStruct& event);

    void visit(engine::Renderer& renderer, const engine::Transform& parentWorld, std::uint8_t opacity) override;
    bool clipsOut(engine::Point world) const override;

    std::vector<MyStruct> events;
    MyLayer* scrollLayer() const { return scrollLayer_; }
    engine::Menu* claimMenu() const { return claimMenu_; }

private:
    MyLayer* scrollLayer_ = nullptr;
    engine::Menu* claimMenu_ = nullptr;
};

}  // namespace rpg
