/*
 * Turns one row of the drop table into a node of icons with optional captions. The fixed resources
 * come first, in the order of their array, and then the item that "matter1" names. Both parts
 * share a slot counter, which moves on only past resources that have an amount, and icon and
 * caption derive their position from it.
 */
#include "core/DropItems.h"

#include "core/Format.h"
#include "core/Tables.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace rpg {

namespace {

// `column` is both the amount's column in the drop row and the key by which gold is recognised;
// `caption` is a text id.
struct Resource {
    std::string_view column;
    std::string_view icon;
    int caption;
};

constexpr Resource kResources[] = {
    {"gold", "matter/a0.png", 40166},
    {"silver", "matter/a1.png", 40020},
    {"power", "matter/a3.png", 40047},
    {"physical", "matter/a5.png", 40050},
};

constexpr float kSpacing = 120;
constexpr float kCompactScale = 0.5f;
constexpr float kCaptionSize = 25;
constexpr const char* kFont = "fzlb.ttf";

/// The caption is drawn twice, white and then black a point aside, which gives the black text a light edge.
void addCaption(engine::Node& layer, const std::string& caption, int k, bool first, bool compact) {
    const float x = k * kSpacing;
    engine::Point white;
    engine::Point black;
    if (compact) {
        // `first` means gold, not slot 0: when silver leads the strip, it takes the general
        // offsets with x = 0. In slot 2, x is 240, so a compact caption has its white copy at 283
        // and its black one at 282.
        white = first ? engine::Point{43, 4} : engine::Point{x + 43, 5};
        black = first ? engine::Point{42, 5} : engine::Point{x + 42, 5};
    } else {
        white = first ? engine::Point{41, -31} : engine::Point{x + 39, -30};
        black = first ? engine::Point{40, -30} : engine::Point{x + 40, -30};
    }
    // Compact captions start at their position and run to the right, beside the icon; the others
    // are centred on the icon's x.
    const engine::Point anchor = compact ? engine::Point{0, 0} : engine::Point{0.5f, 0};
    for (const auto& [at, colour] : {std::pair{white, engine::kWhite}, std::pair{black, engine::kBlack}}) {
        auto label = engine::Label::create(caption, kFont, kCaptionSize);
        if (!label) continue;
        label->setAnchorPoint(anchor);
        label->setPosition(at);
        label->setColor(colour);
        layer.addChild(label);
    }
}

void addIcon(engine::Node& layer, std::string_view icon, int k, bool compact, std::string_view root) {
    auto sprite = engine::Sprite::createWithFile(findResPath(root, icon));
    if (!sprite) return;
    if (compact) sprite->setScale(kCompactScale);
    sprite->setPosition(k * kSpacing, 0);
    layer.addChild(sprite);
}

}  // namespace

engine::Ref<engine::Node> getDropItems(std::string_view dropId, bool withCaptions, bool compact, const Tables& tables,
                                       std::string_view root) {
    auto layer = engine::Node::create();
    const Row drop = tables.getConfig(Table::Drop, dropId);
    if (!drop) return layer;

    int k = 0;
    for (const auto& resource : kResources) {
        // With gold 0, silver 50 and power 10, silver lands at x = 0 and power at x = 120.
        if (drop.number(resource.column) <= 0) continue;
        addIcon(*layer, resource.icon, k, compact, root);
        if (withCaptions) {
            const std::string caption = joinWithBlank(tables.text(resource.caption), drop.text(resource.column));
            addCaption(*layer, caption, k, resource.column == "gold", compact);
        }
        ++k;
    }

    // "matter1" serves twice, as a number to see whether there is an item and as the id of its
    // row. Without such a row nothing is added. The item comes last, so `k` need not advance, and
    // its caption is the name without an amount.
    if (drop.number("matter1") > 0) {
        if (const Row matter = tables.getConfig(Table::Matter, drop.text("matter1"))) {
            addIcon(*layer, engine::concat("matter/", matter.text("icon_id"), ".png"), k, compact, root);
            if (withCaptions) addCaption(*layer, matter.text("name"), k, false, compact);
        }
    }
    return layer;
}

}  // namespace rpg
