/*
 * Shows one reward at a time and leads the player to the screen that goes with it. The four add
 * methods differ only in the `Kind` they pass to `fill`, which looks up the row, swaps the icon
 * and texts and records in `type_` what the look button opens. `holdBack` hides the panel for a
 * while, and `fill` respects that by noting that the panel should appear later instead of showing
 * it at once.
 */
#include "ui/DropViewLayer.h"

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/Screens.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"
#include "ui/Tutorial.h"

namespace rpg {

/// One kind of reward: where its row, icon and caption come from, and what the look button then opens.
struct DropViewLayer::Kind {
    // The tables spell their icon column differently ("icon_id" for matter, "iconId" for the
    // others), so the name is kept per kind. `caption` is a text id, not the text itself.
    Table table;
    std::string_view iconFolder;
    std::string_view iconColumn;
    int caption;
    Opens opens;
};

namespace {

// Two mirrored halves of one background.
constexpr std::string_view kBackground = "drop_bg.png";
constexpr float kBackgroundScale = 2;
constexpr float kMirrorX = 219;

constexpr float kTextSize = 32;
constexpr engine::Point kCaption{12, 96};
constexpr engine::Point kName{92, 55};
constexpr engine::Point kIcon{10, 10};
constexpr engine::Point kLook{100, 3};

constexpr DropViewLayer::Kind kMatter{Table::Matter, "matter/", "icon_id", 40022, DropViewLayer::HeroScreen};
constexpr DropViewLayer::Kind kSkill{Table::Skill, "skill/", "iconId", 40023, DropViewLayer::HeroScreen};
constexpr DropViewLayer::Kind kHero{Table::Npc, "npc/icon/", "iconId", 40024, DropViewLayer::HeroScreen};
constexpr DropViewLayer::Kind kMaster{Table::Master, "npc/icon/", "iconId", 40241, DropViewLayer::MasterScreen};

/// The tutorial steps that point at the look button: the first equipment and the first hero.
constexpr int kLookSteps[] = {700024, 700059};

}  // namespace

engine::Ref<DropViewLayer> DropViewLayer::create() {
    return engine::makeNode<DropViewLayer>();
}

bool DropViewLayer::init() {
    const std::string background(kBackground);
    auto left = makePicture(background, {0, 0});
    auto right = makePicture(background, {kMirrorX, 0});
    auto look =
        makeButton("btn_look_normal.png", "btn_look_over.png", kLook, [this](engine::Node*) { menuFindCallback(); });
    auto caption = makeLabel("", kTextSize, kCaption);
    auto name = makeLabel("", kTextSize, kName);
    // Nothing is added until every part exists. `fill` later uses the labels without a null check.
    if (!left || !right || !look || !caption || !name) return false;

    left->setScale(kBackgroundScale);
    right->setScaleX(-kBackgroundScale);
    right->setScaleY(kBackgroundScale);
    addChild(std::move(left));
    addChild(std::move(right));

    caption_ = caption.get();
    name_ = name.get();
    addChild(std::move(caption));
    addChild(std::move(name));

    // An empty node that keeps the icon's place, so `fill` can replace the picture by clearing the
    // children, with no pointer to the old sprite.
    auto holder = engine::Node::create();
    holder->setPosition(kIcon);
    iconHolder_ = holder.get();
    addChild(std::move(holder));

    addChild(engine::Menu::create(std::move(look)));
    // Lets the layer receive the back key, which `keyBackClicked` answers.
    setKeypadEnabled(true);
    return true;
}

void DropViewLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

void DropViewLayer::addMatter(std::string_view id) {
    fill(kMatter, id);
}

void DropViewLayer::addSkill(std::string_view id) {
    fill(kSkill, id);
}

void DropViewLayer::addHero(std::string_view id) {
    fill(kHero, id);
}

void DropViewLayer::addMaster(std::string_view id) {
    fill(kMaster, id);
}

void DropViewLayer::fill(const Kind& kind, std::string_view id) {
    const DataManager& data = dataManager();
    const Row row = data.getConfig(kind.table, id);
    if (!row) return;  // before anything changes: an unknown id leaves the last reward shown

    // Set together with the texts, so the look button matches the reward on display.
    type_ = kind.opens;
    if (held_) {
        // While held, only the remembered state changes; `holdBack(false)` then shows the panel
        // even if it was hidden when the hold began.
        shownBeforeHold_ = true;
    } else {
        setVisible(true);
    }
    iconHolder_->removeAllChildren();
    // A matter row whose icon_id is 12 gives "matter/12.png". If no sprite can be made, the holder
    // stays empty but the name and caption still change.
    const std::string icon = engine::concat(kind.iconFolder, row.text(kind.iconColumn), ".png");
    if (auto sprite = engine::Sprite::createWithFile(data.findResPath(icon))) iconHolder_->addChild(std::move(sprite));
    name_->setString(row.text("name"));
    caption_->setString(data.text(kind.caption));
}

void DropViewLayer::menuFindCallback() {
    if (type_ == HeroScreen) {
        // On one of the two look steps the tap is what the tutorial waits for, so the guide plays
        // on before the screen opens. Outside those steps an active guide stops the tap, and the
        // early return leaves the panel visible for a later try.
        if (std::ranges::find(kLookSteps, tutorial().currentStep()) != std::end(kLookSteps)) {
            tutorial().playGuide();
        } else if (dataManager().guiding) {
            return;  // another step holds the player's input
        }
        if (!pushScreen(ScreenId::Hero)) screenNotOpened();
    } else if (type_ == MasterScreen) {
        pushScreen(ScreenId::Master);
    }
    // Reached also when the hero screen could not be opened, and when no reward has set a type
    // yet.
    setVisible(false);
}

void DropViewLayer::holdBack(bool held) {
    // A repeated call must not get past this point. A second hold would read the panel as hidden
    // and store false, and a panel that was visible before would not come back on release.
    if (held == held_) return;
    held_ = held;
    if (held) {
        shownBeforeHold_ = isVisible();
        setVisible(false);
    } else {
        setVisible(shownBeforeHold_);
    }
}

}  // namespace rpg
