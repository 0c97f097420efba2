/*
 * Draws a list of features into a given node, one line each with a name, stars and a go button,
 * and takes the player to the chosen feature. `addFeatureLines` reports a tap by row id through
 * `onGo`; `goToFeature` turns such an id into a screen.
 */
#include "ui/FeatureRows.h"

#include <string>

#include "core/FeatureScreens.h"
#include "core/Tables.h"
#include "core/Widgets.h"
#include "ui/PopupScreen.h"

namespace rpg {

namespace {

constexpr float kLineStep = 40;
constexpr float kNameSize = 25;
constexpr engine::Color3 kNameColour{60, 10, 10};
constexpr float kFirstStarX = 668;
constexpr float kStarStep = 30;
constexpr float kButtonX = 855;
/// No line draws more stars than fit between its name and its button.
constexpr int kMostStars = 6;

}  // namespace

void addFeatureLines(engine::Node& into, const std::vector<FeatureLine>& lines, const FeatureListPlace& place,
                     int level, const Tables& tables, const std::function<void(int row)>& onGo) {
    // One menu at the origin holds the buttons of all lines, so they are placed in the same
    // coordinates as the names and stars.
    auto buttons = engine::Menu::create();
    buttons->setPosition({0, 0});
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const FeatureLine& line = lines[k];
        const Row row = tables.getConfig(Table::Param, line.row);
        // Lines run downwards: with a top of 400, the third line (k = 2) is at 320.
        const float y = place.top - kLineStep * static_cast<float>(k);
        if (auto name = makeLabel(row.text("param_1"), kNameSize, {place.nameX, y}, kNameColour))
            into.addChild(std::move(name));
        // The sixth star stands at 668 + 5 * 30 = 818, still left of the button's 855.
        for (int j = 0; j < line.stars && j < kMostStars; ++j) {
            if (auto star = makePicture("star.png", {kFirstStarX + kStarStep * static_cast<float>(j), y}))
                into.addChild(std::move(star));
        }
        // Copied, as is `onGo`, because the callback runs after this function has returned, when
        // `lines` may be gone.
        const int rowId = line.row;
        auto go = makeButton(
            "btn_gjqw_normal.png", "btn_gjqw_over.png", {kButtonX, y - place.buttonDrop},
            [onGo, rowId](engine::Node*) { onGo(rowId); }, "btn_gjqw_dis.png");
        if (!go) continue;
        go->setTag(rowId);
        // The required level is inclusive: a row asking for 20 is enabled at level 20.
        go->setEnabled(row.integer("param_2") <= level);
        buttons->addChild(std::move(go));
    }
    into.addChild(std::move(buttons));
}

void goToFeature(PopupScreen& from, int row) {
    const auto screen = features::screenOf(row);
    // A row with no screen of its own just closes the popup.
    if (!screen) {
        from.close();
        return;
    }
    replaceScreen(*screen);
}

}  // namespace rpg
