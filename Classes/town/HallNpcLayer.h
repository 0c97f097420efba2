#pragma once

// The prisoner panel of the great hall: a grid of the players held in the hall and the detail of the one chosen,
// who can be set to work for wood, stone or iron, looked at, or let go. Every action is a request; the hall hands
// the panel each answer with the prisoner that its request named.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"
#include "town/Furu.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace rpg {

class HallNpcLayer final : public engine::Layer {
public:
    /// A prisoner set to work is busy this long, in seconds.
    static constexpr int kWorkSeconds = 4 * 3600;

    /// The buttons of the detail area, by tag.
    enum Button { Wood = 1, Stone = 2, Iron = 3, Look = 5, Release = 6, Collect = 1 };

    static engine::Ref<HallNpcLayer> create();
    bool init();

    /// Shows these prisoners, the first one chosen, and starts the panel's count of seconds.
    void initData(std::vector<Furu> prisoners);
    /// Shows the prisoner of this id in the detail area.
    void setTarget(std::string_view id);
    /// Rebuilds the grid from the list.
    void updateItems();
    /// The once-a-second tick: the chosen prisoner's countdown.
    void updateTimer();

    // The answers, each about the prisoner its request named, whether or not it is still the one chosen.
    /// The prisoner has started work of this kind.
    void work(std::string_view id, std::string kind);
    /// The prisoner's finished work was collected; it is idle again.
    void finishWork(std::string_view id);
    /// The prisoner was let go.
    void free(std::string_view id);

    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    const std::vector<Furu>& prisoners() const { return prisoners_; }
    /// The prisoner of the detail area; null once none is.
    const Furu* selected() const;
    engine::Node* grid() const { return grid_; }
    engine::Node* detail() const { return detail_; }
    engine::Sprite* selectionFrame() const { return frame_; }
    engine::Label* timerLabel() const { return timer_; }
    engine::Label* workLabel() const { return workText_; }

private:
    Furu* find(std::string_view id);
    /// Chooses prisoner `index`: the frame goes round its cell, this far from its corner, and the detail shows it.
    void select(std::size_t index, engine::Point frameOffset);
    /// Nothing chosen: an empty detail area and no frame.
    void clearTarget();
    /// Seconds of the prisoner's work still to run, by the panel's count.
    int remaining(const Furu& prisoner) const;
    void showCountdown(int seconds);

    void menuWorkCallback(engine::Node* sender);
    void menuFinishCallback();

    int elapsed_ = 0;
    std::string selected_;
    std::vector<Furu> prisoners_;
    engine::Label* timer_ = nullptr;
    engine::Label* workText_ = nullptr;
    engine::Node* grid_ = nullptr;
    engine::Node* detail_ = nullptr;
    engine::Sprite* frame_ = nullptr;
};

}  // namespace rpg
