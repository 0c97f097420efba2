/*
 * Writes a name downwards beside a figure, one label per piece from tower::verticalPieces().
 */
#include "pve/PveWidgets.h"

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "pve/TowerRules.h"

namespace rpg {

namespace {

constexpr engine::Point kNameStart{142, 174};
constexpr float kNameStep = 25;
constexpr float kNameSize = 26;
constexpr engine::Color3 kNameColour{255, 240, 0};

}  // namespace

void addVerticalName(engine::Node& figure, std::string_view name) {
    const auto pieces = tower::verticalPieces(name);
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        // y falls by 25 a piece: 174, 149, 124. The labels become children of the figure, so they
        // move with it.
        const engine::Point at{kNameStart.x, kNameStart.y - kNameStep * static_cast<float>(j)};
        addLabel(figure, pieces[j], kNameSize, at, kNameColour);
    }
}

}  // namespace rpg
