/*
 * Shows one map cell from two strings. setData splits the cell into type and number and lays its
 * ground; setUser, once a real owner is named, clears that and builds the owned plot in its place.
 * The button that setUser adds leads to menuGetCallback, which sends number_ with the duel
 * request, so number_ must by then hold the owner's uid and no longer the cell's own number.
 */
#include "side/LakePiece.h"

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "side/LakeRules.h"
#include "ui/GuideGate.h"

namespace rpg {

namespace {

constexpr engine::Point kAvatarAt{103, 44};
constexpr engine::Size kNameFrameSize{180, 40};
constexpr engine::Point kNameFrameAt{160, 77};
constexpr engine::Point kLevelAt{80, 77};
constexpr float kLevelSize = 20;
constexpr engine::Color3 kLevelColour{255, 255, 0};
constexpr engine::Point kNameAt{80, 55};
constexpr float kNameSize = 25;
constexpr engine::Point kEnterAt{190, 37};
/// The enter buttons are asked after the hub's own buttons, which lie over the map.
constexpr int kEnterPriority = 129;

constexpr int kEnterStep = 700121;

/// An owned plot's ground, which no cell type names.
constexpr const char* kOwnedGround = "lake_p14.png";

}  // namespace

engine::Ref<LakePiece> LakePiece::create() {
    return engine::makeNode<LakePiece>();
}

void LakePiece::setData(std::string_view cell) {
    const lake::Cell split = lake::splitCell(cell);
    type_ = split.type;
    number_ = split.number;
    if (auto ground = makePicture(lake::groundFrame(type_), {0, 0})) addChild(std::move(ground));
}

void LakePiece::setUser(std::string_view info) {
    type_ = lake::kPlotType;
    const lake::Owner owner = lake::parseOwner(info);
    number_ = owner.uid;
    ownerLevel_ = owner.level;
    ownerName_ = owner.name;
    const DataManager& data = dataManager();
    ownerIcon_ = owner.avatarRow.empty() ? std::string() : data.getConfig(Table::Npc, owner.avatarRow).text("iconId");
    // For "0" the fields above are already overwritten and number_ is 0, but the early return
    // keeps the ground that setData drew.
    if (number_ < 1) return;

    // The enter button of an earlier owner goes with the other children, so enter_ is cleared too
    // and cannot point at a removed node.
    removeAllChildren();
    enter_ = nullptr;
    // Added first, so that the avatar, the frame and the texts lie over it.
    if (auto ground = makePicture(kOwnedGround, {0, 0})) addChild(std::move(ground));
    const std::string avatar = "npc/idle/dazuo_" + lake::avatarId(ownerIcon_) + ".png";
    if (auto picture = engine::Sprite::createWithFile(data.findResPath(avatar))) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(kAvatarAt);
        addChild(std::move(picture));
    }
    if (auto frame = makePanel("grid_frame.png", kNameFrameSize, kNameFrameAt)) addChild(std::move(frame));
    if (auto level = makeLabel("Lv" + ownerLevel_, kLevelSize, kLevelAt, kLevelColour)) addChild(std::move(level));
    if (auto name = makeLabel(ownerName_, kNameSize, kNameAt)) addChild(std::move(name));

    if (number_ == engine::toInt64(data.uid())) return;  // the player's own plot
    auto enter = makeButton("btn_enterin_normal.png", "btn_enterin_over.png", kEnterAt,
                            [this](engine::Node*) { menuGetCallback(); });
    if (!enter) return;
    // Taken before the move below empties `enter`; from then on the menu holds the button.
    enter_ = enter.get();
    auto menu = engine::Menu::create(std::move(enter));
    menu->setPosition({0, 0});
    menu->setTouchPriority(kEnterPriority);
    addChild(std::move(menu));
}

void LakePiece::menuGetCallback() {
    // While the tutorial's gate refuses this step, no duel is asked for.
    if (!passGuideGate({kEnterStep})) return;
    // A duel request waits for any other waiting request, and for the last battle to be over.
    dataManager().callFight(Request::forPlayer("LakeService.getPieceData", number_));
}

}  // namespace rpg
