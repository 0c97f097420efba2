#include "rewards/MyLayer.h"

#include "core/DataManager.h"
#include "core/Request.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/widgets/Menu.h"
#include "rewards/ActivityRules.h"

namespace rpg {

namespace {

constexpr float kSlideSeconds = 0.2f;
/// A page taller than this is culled element by element.
constexpr float kCullFrom = 400;
constexpr int kSlideTag = 77;

bool inside(const engine::Rect& area, engine::Point at) {
    return area.origin.x < at.x && at.x < area.origin.x + area.size.width && area.origin.y < at.y &&
           at.y < area.origin.y + area.size.height;
}

}  // namespace

engine::Ref<MyLayer> MyLayer::create() {
    return engine::makeNode<MyLayer>();
}

bool MyLayer::init() {
    // At priority 0 the menus, asked first, keep their buttons' touches.
    setTargetedTouch(0, true);
    return true;
}

bool MyLayer::touchBegan(const engine::Touch& touch) {
    beginY_ = convertToNodeSpace(touch.location).y;
    return true;
}

void MyLayer::touchMoved(const engine::Touch& touch) {
    if (inside(kDragArea, touch.location)) {
        stopActionByTag(kSlideTag);
        const float nowY = convertToNodeSpace(touch.location).y;
        setPosition({getPosition().x, getPosition().y + nowY - beginY_});
    }
    setElementVisible();
}

void MyLayer::touchEnded(const engine::Touch&) {
    const auto rest = springBack(getContentSize().height, getPosition().y);
    if (rest) slideTo({kRest.x, *rest});
}

void MyLayer::menuGetGiftCallback(engine::Node* sender) {
    const int tag = sender->getTag();
    const Request request = Request::forPlayer("ActivityService.rcvActGift", eventOfTag(tag), stepOfTag(tag));
    engine::logMessage("menuGetGiftCall: ", request.body());
    dataManager().call(request);
}

void MyLayer::slideTo(engine::Point to) {
    stopActionByTag(kSlideTag);
    auto slide = engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, to),
                                          engine::CallFunc::create([this] { setElementVisible(); }));
    slide->setTag(kSlideTag);
    runAction(std::move(slide));
}

void MyLayer::setElementVisible() {
    if (getChildren().empty()) return;
    if (getContentSize().height > kCullFrom) {
        for (const auto& child : getChildren()) {
            // The claim buttons' menu spans the page; the window's clip keeps its buttons out of view.
            if (dynamic_cast<engine::Menu*>(child.get()) != nullptr) {
                child->setVisible(true);
                continue;
            }
            // The box in screen space: only an element wholly above or below the window is hidden.
            const engine::Rect box =
                getParent() != nullptr ? nodeToWorldTransform().apply(child->boundingBox()) : child->boundingBox();
            const float bottom = box.origin.y;
            const float top = box.origin.y + box.size.height;
            child->setVisible(top >= 0 && bottom <= kPageTop);
        }
    }
}

}  // namespace rpg
