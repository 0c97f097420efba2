/*
 * Builds the frame of a pop-up from its layout and takes it down again. initPopup holds each sheet
 * and notes its path, and the destructor releases exactly those paths. Between them, close runs
 * the derived screen's hook, sends the closing request and pops the scene, in that order. The raw
 * pointers kept here refer to nodes that the scene tree owns.
 */
#include "ui/PopupScreen.h"

#include <string>

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "ui/MiniInfoLayer.h"
#include "ui/SheetHolds.h"
#include "ui/TipsGuideLayer.h"

namespace rpg {

bool PopupScreen::initPopup(const PopupLayout& layout) {
    layout_ = layout;
    const DataManager& data = dataManager();
    for (const auto sheet : layout_.sheets) {
        if (sheet.empty()) continue;
        const std::string path = data.findResPath(sheet);
        holdSheet(path);
        // Noted at once, so the destructor also releases the sheets of a screen whose initPopup
        // fails further down.
        loadedSheets_.push_back(path);
    }

    auto backdrop = engine::Sprite::createWithFile(data.findResPath(layout_.backdrop));
    if (!backdrop) return false;
    addChild(std::move(backdrop), kBackdropZ);

    auto exit = makeButton("UI_exit_btn.png", "UI_exit_btn_over.png", layout_.exit, [this](engine::Node*) { close(); });
    if (!exit) return false;
    // The pointer is taken before the move, which leaves the owning reference empty.
    exit_ = exit.get();
    auto menu = engine::Menu::create(std::move(exit));
    menu_ = menu.get();
    addChild(std::move(menu), kChromeZ);

    if (!layout_.tips.empty()) {
        // A tips line that cannot be made is left out, unlike the info bar, whose failure fails
        // the screen.
        if (auto tips = TipsGuideLayer::create()) {
            tips_ = tips.get();
            tips->setTips(layout_.tips);
            addChild(std::move(tips), kChromeZ);
        }
    }
    if (layout_.infoBar) {
        auto bar = MiniInfoLayer::create();
        if (!bar) return false;
        bar->setPosition(MiniInfoLayer::kPlace);
        infoBar_ = bar.get();
        addChild(std::move(bar), kChromeZ);
    }
    return true;
}

void PopupScreen::close() {
    if (closing_) return;
    // Set before willClose, so a close called from within that hook returns at once.
    closing_ = true;

    willClose();
    if (!layout_.closingRequest.empty()) send(Request::forPlayer(layout_.closingRequest));
    engine::Director::instance().popScene();
}

PopupScreen::~PopupScreen() {
    // Once the screen is gone its sheets go, unless another screen still uses them, and the textures that only they
    // held go with them. The children go first, so that their pictures no longer hold those textures.
    removeAllChildren();
    for (const auto& path : loadedSheets_) releaseSheet(path);
    if (!loadedSheets_.empty()) engine::TextureCache::instance().purgeUnused();
}

}  // namespace rpg
