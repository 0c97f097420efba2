/*
 * Fills a layer with three icons and their amounts, read from a fixed table of positions. The
 * amounts are paired with the table's rows by index, so both must keep the same order.
 */
#include "side/StoreCounters.h"

#include <iterator>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Widgets.h"

namespace rpg {

namespace {

struct Counter {
    const char* icon;
    engine::Point iconAt;
    engine::Point amountAt;
};
constexpr Counter kCounters[] = {
    {"icon_mu.png", {743, 542}, {763, 540}},
    {"icon_si.png", {833, 542}, {853, 540}},
    {"icon_tie.png", {923, 542}, {943, 540}},
};
constexpr float kAmountSize = 25;

}  // namespace

void showStores(engine::Node& layer, std::string_view wood, std::string_view silk, std::string_view iron) {
    // Emptied first, so that repeated calls replace the old amounts and do not pile up.
    layer.removeAllChildren();
    const Tables& tables = dataManager().tables;
    const std::string_view amounts[] = {wood, silk, iron};
    for (std::size_t i = 0; i < std::size(kCounters); ++i) {
        const Counter& counter = kCounters[i];
        // A missing picture costs only the icon; the amount is still written.
        if (auto icon = makePicture(counter.icon, counter.iconAt)) layer.addChild(std::move(icon));
        addLabel(layer, toWan(amounts[i], tables), kAmountSize, counter.amountAt);
    }
}

}  // namespace rpg
