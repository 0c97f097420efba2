/*
 * Keeps the maker and the current display in function-local statics, made on first use. The
 * display is held weakly, so `getInstance` gives null once its owners let go, and its raw pointer
 * keeps nothing alive.
 */
#include "town/TownDisplay.h"

#include <memory>

namespace rpg {

namespace {

TownDisplay::Maker& maker() {
    static TownDisplay::Maker made;
    return made;
}

std::weak_ptr<TownDisplay>& instance() {
    static std::weak_ptr<TownDisplay> display;
    return display;
}

}  // namespace

void TownDisplay::setMaker(Maker made) {
    maker() = std::move(made);
}

engine::Ref<TownDisplay> TownDisplay::make() {
    return maker() ? maker()() : nullptr;
}

TownDisplay* TownDisplay::getInstance() {
    return instance().lock().get();
}

void TownDisplay::setInstance(const engine::Ref<TownDisplay>& display) {
    instance() = display;
}

}  // namespace rpg
