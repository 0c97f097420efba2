#pragma once

// A row of tab buttons of which one is active. The active tab shows by being disabled: its disabled look is its
// selected look, and pressing it again does nothing.

#include <cstddef>
#include <vector>

namespace engine {
class MenuItem;
}  // namespace engine

namespace rpg {

class TabGroup {
public:
    /// The tabs in order; none is active until `select`.
    void add(engine::MenuItem* tab) { tabs_.push_back(tab); }
    /// Makes tab `index` the active one; an index past the tabs changes nothing.
    void select(std::size_t index);
    std::size_t active() const { return active_; }
    std::size_t size() const { return tabs_.size(); }

private:
    std::vector<engine::MenuItem*> tabs_;
    std::size_t active_ = 0;
};

}  // namespace rpg
