/*
 * Makes one tab active by disabling it and enabling the others; a null tab still takes up an
 * index.
 */
#include "ui/TabGroup.h"

#include "engine/widgets/MenuItem.h"

namespace rpg {

void TabGroup::select(std::size_t index) {
    if (index >= tabs_.size()) return;
    active_ = index;
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i] != nullptr) tabs_[i]->setEnabled(i != index);
}

}  // namespace rpg
