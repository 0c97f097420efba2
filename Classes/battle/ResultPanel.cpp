/*
 * Builds the shared frame of a result panel, then fills it with amounts, items and a result
 * picture. `build` must have returned true before the other calls, because they use the two layers
 * it creates without a check. The panel owns the nodes and this class keeps plain pointers to
 * them. The result picture goes into the lines layer, so `showResult` has to come after
 * `fillLines`, which would clear it.
 */
#include "battle/ResultPanel.h"

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Widgets.h"
#include "ui/DialogManager.h"
#include "ui/DropViewLayer.h"

namespace rpg {

namespace {

constexpr float kBackgroundScale = 1.28F;
constexpr float kResultScale = 1.4F;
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

bool ResultPanel::build(engine::Layer& panel, engine::MenuCallback onExit) {
    auto background = makePicture("pk_final_bg.png", {0, 0});
    if (!background) return false;
    background->setScale(kBackgroundScale);
    panel.addChild(std::move(background));

    auto exit = makeButton("PK_btn_finalexit_normal.png", "PK_btn_finalexit_over.png", kExitButton, std::move(onExit));
    // The background is already on the panel when this fails, so building the same panel again
    // would add a second one.
    if (!exit) return false;
    exit_ = exit.get();
    panel.addChild(engine::Menu::create(std::move(exit)));

    auto lines = engine::Layer::create();
    lines_ = lines.get();
    panel.addChild(std::move(lines));
    auto items = engine::Layer::create();
    items->setPosition(kItems);
    items_ = items.get();
    panel.addChild(std::move(items));
    return true;
}

int ResultPanel::fillLines(const std::vector<Line>& lines) const {
    lines_->removeAllChildren();
    int shown = 0;
    for (const auto& [caption, value] : lines) {
        if (value.empty()) continue;
        // The place follows the lines laid so far, not the index in the list, so an empty amount
        // leaves no hole. The fifth line laid has `shown` 4, thus column 1 and row 1, at (376,
        // 454).
        const engine::Point at{kLineX + kLineWidth * static_cast<float>(shown % kLinesPerRow),
                               kLineY + kLineHeight * static_cast<float>(shown / kLinesPerRow)};
        if (auto label = makeLabel(joinWithBlank(dataManager().text(caption), value), kTextSize, at)) {
            lines_->addChild(std::move(label));
        }
        ++shown;
    }
    return shown;
}

int ResultPanel::fillItems(const std::vector<std::string>& ids) const {
    items_->removeAllChildren();
    int shown = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        if (id.empty()) continue;
        // This tests the index and not `shown`: when the first id is empty, no later id takes its
        // place. It also comes before the table lookup, so an id the table lacks is still passed
        // on.
        if (i == 0) {
            if (DropViewLayer* panel = dialogs().getLayer()) panel->addMatter(id);
        }
        const Row item = dataManager().getConfig(Table::Matter, id);
        if (!item) continue;
        const float y = -kItemHeight * static_cast<float>(shown);
        if (auto icon =
                engine::Sprite::createWithFile(dataManager().findResPath("matter/" + item.text("icon_id") + ".png"))) {
            icon->setPosition(0, y);
            icon->setScale(kIconScale);
            items_->addChild(std::move(icon));
        }
        // Icon and name are made independently, so a missing picture still leaves the name on its
        // own row.
        if (auto name = makeLabel(item.text("name"), kTextSize, {kNameX, y})) items_->addChild(std::move(name));
        ++shown;
    }
    return shown;
}

void ResultPanel::showResult(const std::string& frame) const {
    if (auto result = makePicture(frame, kResult)) {
        result->setScale(kResultScale);
        lines_->addChild(std::move(result));
    }
}

}  // namespace rpg
