#include "side/MyMsgLayer.h"

#include "engine/widgets/ClippingNode.h"

namespace rpg {

engine::Ref<MyMsgLayer> MyMsgLayer::create() {
    return engine::makeNode<MyMsgLayer>();
}

bool MyMsgLayer::init() {
    auto window = engine::ClippingNode::create(kWindow.size);
    auto content = engine::Node::create();  // of no size: its origin is the window's top-left corner
    if (!window || !content) return false;
    window->setPosition(kWindow.origin);
    content_ = content.get();
    content->setPosition({0, kWindow.size.height});
    window->addChild(std::move(content));
    addChild(std::move(window));
    return true;
}

}  // namespace rpg
