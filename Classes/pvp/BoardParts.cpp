/*
 * Builds frames and portraits and hands them to a parent node, which keeps them; scaleToWidth
 * gives the portrait's parts their drawn widths whatever the size of their pictures.
 */
#include "pvp/BoardParts.h"

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/widgets/Sprite.h"

namespace rpg::pvp {

bool scaleToWidth(engine::Node& node, float width, float parentScale) {
    const float own = node.getContentSize().width;
    if (own <= 0 || parentScale <= 0) return false;
    // The parent's scale also acts on the child, so it is divided out: 60 wide from a 120 wide
    // node in a parent scaled 0.5 needs a scale of 1.
    node.setScale(width / own / parentScale);
    return true;
}

engine::NineSlice* addStretched(engine::Node& parent, const std::string& frame, engine::Size size,
                                engine::Point corner) {
    auto slice = makePanel(frame, size, {});
    if (!slice) return nullptr;
    slice->setAnchorPoint({0, 0});
    slice->setPosition(corner);
    engine::NineSlice* raw = slice.get();
    parent.addChild(std::move(slice));
    return raw;
}

bool addPortrait(engine::Node& content, const std::string& iconId, const PortraitLook& look) {
    if (auto back = makePicture("npc_itembg.png", look.back); back && scaleToWidth(*back, look.backWidth))
        content.addChild(std::move(back));
    auto portrait = engine::Sprite::createWithFile(dataManager().findResPath("npc/icon/" + iconId + ".png"));
    if (!portrait || !scaleToWidth(*portrait, look.portraitWidth)) return false;
    portrait->setAnchorPoint({0, 0});
    portrait->setPosition(look.portrait);
    auto shine = makePicture("lightsharp.png", {2, -2});
    // The shine becomes the portrait's child, so the portrait must have its final scale before
    // this line reads it.
    const bool shown = shine && scaleToWidth(*shine, look.shineWidth, portrait->getScaleX());
    if (shown) portrait->addChild(std::move(shine));
    content.addChild(std::move(portrait));
    return shown;
}

}  // namespace rpg::pvp
