/*
 * Builds small pieces of menu and text for the growth panels. Buttons are handed over to the menu
 * that owns them, and callers get plain pointers that may be null when a picture is missing.
 */
#include "growth/GrowthWidgets.h"

#include <cstdint>

#include "core/DataManager.h"
#include "core/VMatter.h"
#include "core/Widgets.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"

namespace rpg {

namespace {

// Text ids.
constexpr int kAttack = 40005;
constexpr int kDefense = 40006;
constexpr int kHealth = 40007;

engine::MenuItemImage* addArrow(engine::Menu& menu, engine::Point at, std::function<void()> onTap) {
    auto arrow = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", at,
        [onTap = std::move(onTap)](engine::Node*) {
            // An empty handler is allowed; the tap then does nothing.
            if (onTap) onTap();
        },
        "btn_arrow_right_dis.png");
    if (!arrow) return nullptr;
    arrow->setEnabled(false);
    engine::MenuItemImage* kept = arrow.get();
    menu.addChild(std::move(arrow));
    return kept;
}

}  // namespace

std::vector<std::string> itemValueLines(const VMatter& item) {
    struct Value {
        int caption;
        int base;
        int bonus;
    };
    const Value values[] = {
        {kAttack, item.getBaseAttack(), item.getAddAttack()},
        {kDefense, item.getBaseDefense(), item.getAddDefense()},
        {kHealth, item.getBaseHp(), item.getAddHp()},
    };
    const DataManager& data = dataManager();
    std::vector<std::string> lines;
    // The base value alone decides whether a line appears: base 120 with bonus 15 gives "+135",
    // while base 0 with bonus 15 gives no line. The sum is made in 64 bits, so two large values
    // cannot overflow an int.
    for (const Value& value : values)
        if (value.base > 0)
            lines.push_back(data.text(value.caption) + " +" + std::to_string(std::int64_t{value.base} + value.bonus));
    return lines;
}

engine::MenuItemImage* addItem(engine::Menu& menu, engine::Ref<engine::MenuItemImage> item) {
    // The pointer is read before the move, which leaves the reference empty.
    engine::MenuItemImage* kept = item.get();
    if (item) menu.addChild(std::move(item));
    return kept;
}

PageArrows addPageArrows(engine::Menu& menu, engine::Point back, engine::Point forward, std::function<void()> onBack,
                         std::function<void()> onForward) {
    // Braced initialisers run left to right, so the back arrow enters the menu first.
    PageArrows arrows{addArrow(menu, back, std::move(onBack)), addArrow(menu, forward, std::move(onForward))};
    if (arrows.back != nullptr) arrows.back->setScaleX(-1);
    return arrows;
}

}  // namespace rpg
