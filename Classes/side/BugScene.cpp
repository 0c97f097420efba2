/*
 * Puts the feedback form on the common popup frame; init fails if either cannot be made.
 */
#include "side/BugScene.h"

#include "side/BugLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{.sheets = {"ui/giftpopup.plist"}, .infoBar = false};

}  // namespace

engine::Ref<BugScene> BugScene::create() {
    return engine::makeNode<BugScene>();
}

bool BugScene::init() {
    if (!initPopup(kLayout)) return false;
    auto form = BugLayer::create();
    if (!form) return false;
    // Read before the move gives the reference away.
    form_ = form.get();
    addChild(std::move(form));
    return true;
}

}  // namespace rpg
