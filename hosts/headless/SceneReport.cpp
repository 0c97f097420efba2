/*
 * Describes the running scene as a flat list that the driver can search and print. `seenNodes`
 * walks the tree from the scene down through `collect`, which keeps buttons, labels and pictures
 * and gives each a box in world coordinates. Pictures are named by `imageOf`, buttons by
 * `buttonImage`, which falls back on it. Each call walks the tree anew, so a list is out of date
 * once the game has stepped.
 */
#include "hosts/headless/SceneReport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

#include "engine/base/Files.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"

namespace host {

namespace {

using engine::Node;

std::string demangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it is released with free. If it fails,
    // the raw type name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    const auto colons = full.rfind("::");
    // Drops the namespaces: "game::Title" becomes "Title".
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

std::string textOf(const Node* node) {
    // A null node fails the cast like any other that is no label, and gives an empty text.
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    return {};
}

// The normal picture of a button, by the frame name it was made from or by what its normal node shows.
std::string buttonImage(const Node& node) {
    if (const auto* item = dynamic_cast<const engine::MenuItemImage*>(&node)) return item->getNormalName();
    if (const auto* item = dynamic_cast<const engine::MenuItemSprite*>(&node)) {
        return item->getNormalImage() != nullptr ? imageOf(*item->getNormalImage()) : std::string();
    }
    if (const auto* button = dynamic_cast<const engine::ControlButton*>(&node)) {
        if (!button->getNormalName().empty()) return button->getNormalName();
        return button->getBackground() != nullptr ? imageOf(*button->getBackground()) : std::string();
    }
    return {};
}

void collect(Node& node, std::vector<SeenNode>& out) {
    // Returning here leaves out the children as well, so a hidden node hides its whole branch.
    if (!node.isVisible()) return;
    const engine::Rect local({0, 0}, node.getContentSize());
    const engine::Rect box = node.nodeToWorldTransform().apply(local);

    if (auto* item = dynamic_cast<engine::MenuItem*>(&node)) {
        SeenNode seen{SeenNode::Kind::Button, &node, box, buttonImage(node)};
        if (const auto* label = dynamic_cast<const engine::MenuItemLabel*>(item)) seen.text = textOf(label->getLabel());
        seen.enabled = item->isEnabled();
        out.push_back(std::move(seen));
    } else if (auto* button = dynamic_cast<engine::ControlButton*>(&node)) {
        SeenNode seen{SeenNode::Kind::Button, &node, box, buttonImage(node)};
        if (button->getTitle() != nullptr) seen.text = textOf(button->getTitle());
        seen.enabled = button->isEnabled();
        out.push_back(std::move(seen));
    } else if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        SeenNode seen{SeenNode::Kind::Label, &node, box};
        seen.text = label->getString();
        out.push_back(std::move(seen));
    } else if (dynamic_cast<const engine::Sprite*>(&node) != nullptr ||
               dynamic_cast<const engine::NineSlice*>(&node) != nullptr) {
        // Nodes of other types get no entry, but their children are still visited below. The same
        // goes for buttons, so a label that is a child of a button is listed a second time by
        // itself.
        out.push_back({SeenNode::Kind::Sprite, &node, box, imageOf(node)});
    }

    // Children in drawing order: by z, and among equals in the order they were added.
    std::vector<Node*> children;
    for (const auto& child : node.getChildren()) children.push_back(child.get());
    // The sort has to be stable to keep the order of adding among equal z.
    std::ranges::stable_sort(children, {}, &Node::getZOrder);
    for (Node* child : children) collect(*child, out);
}

}  // namespace

std::vector<SeenNode> seenNodes() {
    std::vector<SeenNode> out;
    if (engine::Scene* scene = engine::Director::instance().getRunningScene()) collect(*scene, out);
    return out;
}

std::string runningSceneName() {
    const engine::Scene* scene = engine::Director::instance().getRunningScene();
    // typeid on the object gives the scene's actual class, not `Scene`.
    return scene != nullptr ? demangledName(typeid(*scene)) : std::string();
}

std::string imageOf(const Node& node) {
    std::shared_ptr<const engine::SpriteFrame> frame;
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) frame = sprite->getDisplayFrame();
    if (const auto* slices = dynamic_cast<const engine::NineSlice*>(&node)) frame = slices->getDisplayFrame();
    if (!frame || !frame->texture) return {};
    // Frames do not keep their names, so a sprite is known by its picture's file, under the resource root.
    std::string_view source = frame->texture->source();
    const std::string root = engine::resourcePath("");
    // With the root "/data/res/", "/data/res/ui/ok.png" becomes "ui/ok.png". A source outside the
    // root stays whole. Frames that share one texture report the same name.
    if (!root.empty() && source.starts_with(root)) source.remove_prefix(root.size());
    return std::string(source);
}

}  // namespace host
