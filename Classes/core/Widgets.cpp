/*
 * Creates the labels, pictures, buttons, panels and lists that screens are put together from, each
 * placed and set up in one call. Every helper gives null when the engine cannot make the widget,
 * so callers check before use. Labels and pictures are placed by their zero anchor corner, the
 * other widgets by the engine's own anchor. Apart from addLabel, which hands its label to a
 * parent, the caller receives the reference and adds the widget itself.
 */
#include "core/Widgets.h"

#include "core/DataManager.h"
#include "engine/base/Log.h"

namespace rpg {

engine::Ref<engine::Label> makeLabel(std::string_view text, float size, engine::Point position, engine::Color3 color) {
    auto label = engine::Label::create(text, kFont, size);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 0});
    label->setPosition(position);
    label->setColor(color);
    return label;
}

engine::Label* addLabel(engine::Node& parent, std::string_view text, float size, engine::Point position,
                        engine::Color3 color, int z, int tag) {
    auto label = makeLabel(text, size, position, color);
    if (!label) return nullptr;
    // A negative tag means none was asked for and leaves the label's tag alone.
    if (tag >= 0) label->setTag(tag);
    // Taken before the move below, which gives the reference away; the parent then holds the
    // label.
    engine::Label* added = label.get();
    parent.addChild(std::move(label), z);
    return added;
}

engine::Ref<engine::Sprite> makePicture(const std::string& frame, engine::Point position) {
    auto sprite = engine::Sprite::createWithFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(position);
    return sprite;
}

engine::Ref<engine::Sprite> makeFilePicture(const std::string& path, engine::Point position) {
    // The path is resolved by the data manager first, while makePicture passes its frame name on
    // unchanged.
    auto picture = engine::Sprite::createWithFile(dataManager().findResPath(path));
    if (!picture) return nullptr;
    picture->setAnchorPoint({0, 0});
    picture->setPosition(position);
    return picture;
}

engine::Ref<engine::MenuItemImage> makeButton(const std::string& normal, const std::string& pressed,
                                              engine::Point position, engine::MenuCallback onTap,
                                              const std::string& disabled) {
    auto item = engine::MenuItemImage::create(normal, pressed, disabled, std::move(onTap));
    if (!item) {
        // The log names the normal frame only, even if another image was the cause.
        engine::logMissing("frame", normal);
        return nullptr;
    }
    item->setPosition(position);
    return item;
}

engine::Ref<engine::NineSlice> makePanel(const std::string& frame, engine::Size size, engine::Point centre) {
    auto panel = engine::NineSlice::createWithFrameName(frame);
    if (!panel) return nullptr;
    panel->setPreferredSize(size);
    panel->setPosition(centre);
    return panel;
}

engine::Ref<engine::ControlButton> makePushButton(const std::string& normal, const std::string& highlighted,
                                                  engine::Size size, engine::Point centre,
                                                  engine::MenuCallback onTouchDown) {
    // Made from frame names, which the scripted driver presses it by.
    auto button = engine::ControlButton::createWithFrames(normal, highlighted, size);
    if (!button) return nullptr;
    button->setPosition(centre);
    // Runs on the press itself, unlike the tap callback of makeButton.
    button->setOnTouchDown(std::move(onTouchDown));
    return button;
}

engine::Ref<engine::TableView> makeList(engine::TableViewDataSource* rows, engine::TableViewDelegate* delegate,
                                        engine::Size viewSize, engine::Point corner) {
    // Rows and delegate come as plain pointers and this helper takes no ownership of either.
    auto table = engine::TableView::create(rows, viewSize);
    if (!table) return nullptr;
    table->setDirection(engine::ScrollDirection::Vertical);
    table->setBounceable(false);
    table->setPosition(corner);
    table->setDelegate(delegate);
    return table;
}

}  // namespace rpg
