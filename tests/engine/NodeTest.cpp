/*
 * Checks the scene tree without a window: drawing order, opacity, tags, placement and the running
 * state of nodes. The drawing tests visit a tree with a recording renderer and read back from each
 * recorded quad which box it came from and how opaque it was. The placement tests convert points
 * between node and world space instead. Only the last test shows a scene, because nodes run only
 * as part of a shown one.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/widgets/Sprite.h"

namespace scenetest {

using namespace engine;
using testing::ElementsAre;

class NodeTest : public SceneTest {
protected:
    /// The ids of the boxes drawn, in order, and their alphas.
    static std::vector<int> drawOrder(Node& root, std::vector<int>* alphas = nullptr) {
        RecordingRenderer renderer;
        // Starts from the identity transform and full opacity, so the recorded alphas come from
        // the tree alone.
        root.visit(renderer, Transform{}, 255);
        std::vector<int> ids;
        for (const auto& drawn : renderer.drawn) {
            // The red channel of a box's colour serves as its id, which lets the drawing order be
            // read from the quads.
            ids.push_back(drawn.quad.corners[0].color.r);
            if (alphas) alphas->push_back(drawn.quad.corners[0].color.a);
        }
        return ids;
    }
};

// Box 3 at z -1 draws before its parent 1, then come 5 at z 0 and 2 and 4 at z 1 in the order
// added. Box 7 is visible itself but stays out as long as its parent 6 is hidden.
TEST_F(NodeTest, ChildrenDrawByZThenInTheOrderAddedAndHiddenOnesNot) {
    auto root = Box::create(1);
    auto second = Box::create(2);
    root->addChild(second, 1);
    root->addChild(Box::create(3), -1);
    root->addChild(Box::create(4), 1);
    root->addChild(Box::create(5));
    auto hidden = Box::create(6);
    hidden->addChild(Box::create(7));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    EXPECT_THAT(drawOrder(*root), ElementsAre(3, 1, 5, 2, 4));
    // The z stays 1, yet the call still has an effect: box 2 moves behind box 4.
    root->reorderChild(second.get(), 1);  // to the end of its equals
    EXPECT_THAT(drawOrder(*root), ElementsAre(3, 1, 5, 4, 2));
    hidden->setVisible(true);
    EXPECT_THAT(drawOrder(*root), ElementsAre(3, 1, 5, 4, 2, 6, 7));
}

TEST_F(NodeTest, ReorderingManyChildrenAtOnceEndsAsReorderingThemOneByOne) {
    auto once = Node::create(), byOne = Node::create();
    for (Node* root : {once.get(), byOne.get()}) {
        for (int id = 1; id <= 4; ++id) root->addChild(Box::create(id));
    }
    auto stranger = Box::create(9);
    const auto child = [](Node& root, int index) { return root.getChildren()[static_cast<std::size_t>(index)].get(); };
    // Box 3 keeps z 0 and goes to the end of its equals, giving 1, 2, 4, 3; box 1 then rises to z
    // 1, giving 2, 4, 3, 1. The stranger isn't a child of this root and must be passed over, not
    // adopted.
    const std::vector<std::pair<Node*, int>> zs = {{child(*once, 2), 0}, {child(*once, 0), 1}, {stranger.get(), 0}};
    once->reorderChildren(zs);
    byOne->reorderChild(child(*byOne, 2), 0);
    byOne->reorderChild(child(*byOne, 0), 1);
    EXPECT_THAT(drawOrder(*once), ElementsAre(2, 4, 3, 1));
    EXPECT_EQ(drawOrder(*once), drawOrder(*byOne));
    EXPECT_EQ(stranger->getParent(), nullptr);
}

TEST_F(NodeTest, TagZeroIsARealTagAndRemovingByTagFindsIt) {
    auto root = Node::create();
    auto zero = Node::create();
    // This child comes first, so a search for tag 0 would stop at it if having no tag were the
    // same as tag 0.
    root->addChild(Node::create());  // no tag
    root->addChild(zero, 0, 0);
    EXPECT_EQ(root->getChildByTag(0), zero.get());
    EXPECT_EQ(root->getChildByTag(Node::kNoTag + 100), nullptr);
    root->removeChildByTag(0);
    EXPECT_EQ(root->getChildByTag(0), nullptr);
    EXPECT_EQ(zero->getParent(), nullptr);
    EXPECT_EQ(root->getChildren().size(), 1u);
}

TEST_F(NodeTest, FadingANodeFadesItsDescendants) {
    auto root = Box::create(1);
    auto child = Box::create(2);
    auto grandchild = Box::create(3);
    child->addChild(grandchild);
    root->addChild(child);
    root->setOpacity(128);
    child->setOpacity(128);
    std::vector<int> alphas;
    drawOrder(*root, &alphas);
    // Opacities multiply down the tree: the root gives 128, the child 128 * 128 / 255, about 64,
    // and the grandchild, opaque itself, inherits 64.
    EXPECT_THAT(alphas, ElementsAre(128, 64, 64));
}

TEST_F(NodeTest, PlacementFollowsAnchorsScaleMirrorAndClockwiseRotation) {
    struct Case {
        const char* name;
        std::function<Ref<Node>()> make;
        Point local;
        Point world;
    };
    const Case cases[] = {
        {"anchor at the lower left",
         [] {
             auto n = Box::create(1, {40, 20});
             n->setPosition(100, 50);
             return n;
         },
         {0, 0},
         {100, 50}},
        {"anchor at the centre",
         [] {
             auto n = Box::create(1, {40, 20});
             // Half of 40 x 20 lies left of and below the position: 100 - 20 = 80 and 50 - 10 =
             // 40.
             n->setAnchorPoint({0.5f, 0.5f});
             n->setPosition(100, 50);
             return n;
         },
         {0, 0},
         {80, 40}},
        {"layer placed by its corner, scaled about its centre",
         [] {
             // The layer is 1024 x 576, so its centre is (512, 288). At half scale its corner
             // moves in to (256, 144), and the position adds 10 to x.
             auto layer = Layer::create();
             layer->setScale(0.5f);
             layer->setPosition(10, 0);
             return Ref<Node>(layer);
         },
         {0, 0},
         {10 + 256, 144}},
        {"layer whose anchor is set scales about it",
         [] {
             auto layer = Layer::create();
             // Once the anchor is set, scaling holds the lower left corner still: the far corner
             // (1024, 576) shrinks to (512, 288), plus 10 in x.
             layer->setAnchorPoint({0, 0});
             layer->setScale(0.5f);
             layer->setPosition(10, 0);
             return Ref<Node>(layer);
         },
         {1024, 576},
         {10 + 512, 288}},
        {"negative scale mirrors about the anchor",
         [] {
             auto n = Box::create(1, {40, 20});
             // The anchor is at the left edge, so local x = 40 ends up 40 to the left of 100, at
             // 60.
             n->setScaleX(-1);
             n->setPosition(100, 50);
             return n;
         },
         {40, 0},
         {60, 50}},
        {"rotation is clockwise",
         [] {
             auto n = Box::create(1, {40, 20});
             // With y pointing up, a clockwise quarter turn takes (10, 0) to (0, -10), hence y =
             // 50 - 10 = 40.
             n->setRotation(90);
             n->setPosition(100, 50);
             return n;
         },
         {10, 0},
         {100, 40}},
    };
    for (const Case& test : cases) {
        const Ref<Node> node = test.make();
        const Point world = node->convertToWorldSpace(test.local);
        EXPECT_NEAR(world.x, test.world.x, 1e-3) << test.name;
        EXPECT_NEAR(world.y, test.world.y, 1e-3) << test.name;
        // Converting back must give the starting point, which checks the inverse transform for
        // mirrored and rotated nodes too.
        const Point back = node->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, test.local.x, 1e-3) << test.name;
        EXPECT_NEAR(back.y, test.local.y, 1e-3) << test.name;
    }
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeAndChildrenAddedLaterToo) {
    auto scene = Scene::create();
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_FALSE(child->isRunning());
    show(scene);
    EXPECT_TRUE(child->isRunning());
    auto late = Node::create();
    // The parent is already running, so the new child must start at once without the scene being
    // shown again.
    child->addChild(late);
    EXPECT_TRUE(late->isRunning());
    // Removes the node two levels above, so the exit has to travel down through child to reach
    // late.
    parent->removeFromParent(false);
    EXPECT_FALSE(late->isRunning());
}

}  // namespace scenetest
