/*
 * Builds the world map from a table of towns and turns a press on one into a walk in the town
 * scene below. `init` gives each button its area id as tag, and `menuClickCallback` reads that tag
 * back as the goal of the walk. The session's scene decides which table row the player's figure
 * stands beside. Both callbacks leave by popping the scene, so the map must have been pushed over
 * another one.
 */
#include "town/WorldScene.h"

#include <vector>

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "town/NpcSprite.h"
#include "town/NpcsPath.h"
#include "town/TownRules.h"

namespace rpg {

namespace {

struct TownButton {
    int area;
    engine::Point place;
    int nameText;
};

// Each row holds the area id, the button's place and the text id of its name. The ids must be
// values that `townOf` returns, or the player's town is not recognised.
constexpr TownButton kTowns[] = {
    {10000, {300, 430}, 40095}, {20000, {540, 387}, 40096}, {30000, {675, 215}, 40097}, {40000, {662, 33}, 40098},
    {50000, {327, 18}, 40099},  {60000, {356, 245}, 40100}, {70000, {126, 203}, 40101}, {80000, {107, 347}, 40102},
};

constexpr const char* kMapPicture = "ui/map.jpg";
constexpr engine::Point kExitButton{850, 4};
constexpr float kNameSize = 28;
constexpr engine::Color3 kNameColor{178, 158, 155};
constexpr engine::Point kNameInButton{60, 1};

// The figure stands, at half size, to the right of its town's button.
constexpr float kFigureScale = 0.5f;
constexpr float kFigureRightOfButton = 130;

}  // namespace

engine::Ref<WorldScene> WorldScene::create() {
    return engine::makeNode<WorldScene>();
}

bool WorldScene::init() {
    auto& session = dataManager();
    auto map = engine::Sprite::createWithFile(session.findResPath(kMapPicture));
    if (!map) return false;
    map->setAnchorPoint({0, 0});
    addChild(map);

    std::vector<engine::Ref<engine::MenuItem>> buttons;
    if (auto exit = makeButton("UI_exit_btn.png", "UI_exit_btn_over.png", kExitButton,
                               [this](engine::Node*) { menuExitCallback(); }))
        buttons.push_back(exit);
    // Points into the constant table, so it stays valid after the loop.
    const TownButton* here = nullptr;
    const int town = townrules::townOf(engine::toInt(session.sceneId));
    for (const auto& each : kTowns) {
        auto button = makeButton(
            "mp_title_normal.png", "mp_title_over.png", each.place,
            [this](engine::Node* pressed) { menuClickCallback(pressed); }, "mp_title_disable.png");
        // A button that can't be made is skipped with its row. If it was the player's own town,
        // `here` stays null and no figure is shown.
        if (!button) continue;
        button->setTag(each.area);
        if (auto name = makeLabel(session.text(each.nameText), kNameSize, kNameInButton, kNameColor)) {
            name->setAnchorPoint({0.5f, 0});
            button->addChild(name);
        }
        buttons.push_back(button);
        if (each.area == town) here = &each;
    }
    auto menu = engine::Menu::create(std::move(buttons));
    menu->setPosition(0, 0);
    addChild(menu);

    figure_ = NpcSprite::create();
    // Checked before the user is dereferenced below; without a user the whole scene fails to
    // build.
    if (!figure_ || !session.user) return false;
    figure_->setNpc(*session.user, true);
    // An area outside the eight towns has no button to stand by; the map shows no figure then.
    if (here != nullptr) {
        figure_->setScale(kFigureScale);
        // For the town at {540, 387} the figure stands at 540 + 130 = 670, on the same height of
        // 387.
        figure_->setPosition(here->place.x + kFigureRightOfButton, here->place.y);
        addChild(figure_);
    }
    return true;
}

void WorldScene::menuClickCallback(engine::Node* button) {
    // The tag is read before the pop, while the button's scene is certainly still there. Without a
    // town map to walk on, the press just closes the scene.
    if (auto* town = NpcsPath::getInstance()) town->runTo(button->getTag(), kArrivalX, kArrivalY);
    engine::Director::instance().popScene();
}

// Leaves without starting a walk. Only this way out also purges unused textures; choosing a town
// does not.
void WorldScene::menuExitCallback() {
    engine::Director::instance().popScene();
    engine::TextureCache::instance().purgeUnused();
}

}  // namespace rpg
