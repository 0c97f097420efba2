/*
 * Fills a layer of the caller's with amounts or with items and keeps no state between calls. Both
 * functions first clear the whole layer, so amounts and items need a layer each, and whatever else
 * stood there is removed too.
 */
#include "battle/RewardList.h"

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "ui/DialogManager.h"
#include "ui/DropViewLayer.h"

namespace rpg::reward {

namespace {

constexpr float kTextSize = 32;

constexpr float kLineX = 216;
constexpr float kLineY = 390;
constexpr float kLineWidth = 160;
constexpr float kLineHeight = 64;
constexpr int kLinesPerRow = 3;

constexpr float kIconScale = 0.4F;
constexpr float kNameX = 42;
constexpr float kItemHeight = 40;

}  // namespace

int fillLines(engine::Node& layer, const std::vector<Line>& lines) {
    layer.removeAllChildren();
    int shown = 0;
    for (const auto& [caption, value] : lines) {
        if (value.empty()) continue;
        // Column and row come from the count of lines laid: the fourth has `shown` 3, thus column
        // 0 and row 1, at (216, 454).
        const engine::Point at{kLineX + kLineWidth * static_cast<float>(shown % kLinesPerRow),
                               kLineY + kLineHeight * static_cast<float>(shown / kLinesPerRow)};
        if (auto label = makeLabel(dataManager().text(caption) + " " + value, kTextSize, at)) {
            layer.addChild(std::move(label));
        }
        // The place counts as taken even when no label could be made for it.
        ++shown;
    }
    return shown;
}

int fillItems(engine::Node& layer, const std::vector<std::string>& ids) {
    layer.removeAllChildren();
    int shown = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        if (id.empty()) continue;
        // Only index 0 qualifies, so an empty first id means nothing goes to the reward panel.
        if (i == 0) {
            if (DropViewLayer* panel = dialogs().getLayer()) panel->addMatter(id);
        }
        const Row item = dataManager().getConfig(Table::Matter, id);
        // Leaving before `shown` grows lets the next known item close up to the row above.
        if (!item) continue;
        const float y = -kItemHeight * static_cast<float>(shown);
        if (auto icon =
                engine::Sprite::createWithFile(dataManager().findResPath("matter/" + item.text("icon_id") + ".png"))) {
            icon->setPosition(0, y);
            icon->setScale(kIconScale);
            layer.addChild(std::move(icon));
        }
        if (auto name = makeLabel(item.text("name"), kTextSize, {kNameX, y})) layer.addChild(std::move(name));
        ++shown;
    }
    return shown;
}

}  // namespace rpg::reward
