/*
 * Checks the panel that ends a dungeon fight: which reward lines, result picture and items
 * initData() puts into its two layers, and where they stand. The fixture loads the sheet's frames
 * before it creates the panel, because create() gives nothing without them. The tests then fill
 * that panel, more than once where a refill matters, and read labels, sprites and frame names back
 * from the layers. The last test takes the sheet away and expects neither a panel nor a fight
 * scene.
 */
#include "FubenFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/DropViewLayer.h"

namespace rpg::battletest {

namespace {

class FubenFinalLayerTest : public FubenTest {
public:
    FubenFinalLayerTest() {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(art.root() + "ui/pk.plist");
        auto made = FubenFinalLayer::create();
        EXPECT_TRUE(made);
        // Taken before the move below empties `made`; from then on the town owns the panel and
        // this pointer only borrows it.
        panel = made.get();
        town->addChild(std::move(made));
    }

    /// The labels of a layer: their texts and lower-left corners.
    static std::vector<std::pair<std::string, engine::Point>> linesOf(const engine::Node& layer) {
        std::vector<std::pair<std::string, engine::Point>> lines;
        for (const auto* label : allOf<engine::Label>(layer))
            lines.emplace_back(label->getString(), label->getPosition());
        return lines;
    }

    /// The pictures of a layer: their frames (or "file" for a picture of its own) and lower-left corners.
    static std::vector<engine::Point> picturesOf(const engine::Node& layer) {
        std::vector<engine::Point> places;
        for (const auto* sprite : allOf<engine::Sprite>(layer)) places.push_back(sprite->getPosition());
        return places;
    }

    FubenFinalLayer* panel = nullptr;
};

using Lines = std::vector<std::pair<std::string, engine::Point>>;

TEST_F(FubenFinalLayerTest, TheRewardLinesStandInTheirOrderAndTheResultBesideThem) {
    const struct {
        const char* what;
        // Six texts in order: experience, silver, martial soul, then three item ids. An empty text
        // adds no line, and the lines that remain close up in steps of 160: silver stands at x 376
        // behind experience alone, but at 536 once martial soul comes between them.
        FBDrop drop;
        bool win;
        Lines lines;
        const char* result;
    } cases[] = {
        {"a win and nothing more", {}, true, {}, "pk_result_2.png"},
        {"a loss and nothing more", {}, false, {}, "pk_result_5.png"},
        {"experience and silver",
         {"120", "50", "", "", "", ""},
         true,
         {{"Exp 120", {216, 390}}, {"Silver 50", {376, 390}}},
         "pk_result_2.png"},
        {"all three, martial soul before silver",
         {"120", "50", "8", "", "", ""},
         false,
         {{"Exp 120", {216, 390}}, {"Power 8", {376, 390}}, {"Silver 50", {536, 390}}},
         "pk_result_5.png"},
    };
    // The cases share one panel, so a fill must also clear the one before: the last case expects
    // exactly three lines, not five.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel->initData(c.drop, c.win);
        EXPECT_EQ(linesOf(*panel->getLinesLayer()), c.lines);
        const auto frames = framesOf(*panel->getLinesLayer());
        // Has to stop the test on failure, since frames[0] and back() below need a sprite to read.
        ASSERT_EQ(frames.size(), 1U);
        EXPECT_EQ(frames[0], c.result);
        const auto* picture = allOf<engine::Sprite>(*panel->getLinesLayer()).back();
        EXPECT_EQ(picture->getPosition(), ResultPanel::kResult);
        EXPECT_EQ(picture->getScale(), 1.4F);
        EXPECT_TRUE(panel->getItemsLayer()->getChildren().empty());
    }
    EXPECT_EQ(panel->getItemsLayer()->getPosition(), ResultPanel::kItems);
    EXPECT_EQ(panel->getExitButton()->getPosition(), ResultPanel::kExitButton);
}

TEST_F(FubenFinalLayerTest, ItemsListOneUnderAnotherAndTheFirstGoesToTheRewardPanel) {
    auto rewardPanel = dialogs().setLayer();
    town->addChild(rewardPanel);

    panel->initData({"", "", "", "", "100001", "100002"}, true);
    // The items sit in the fifth and sixth values, yet the list starts at the top: empty values
    // take up no row.
    EXPECT_EQ(linesOf(*panel->getItemsLayer()), (Lines{{"Jade Ring", {42, 0}}, {"Silk Robe", {42, -40}}}));
    EXPECT_EQ(picturesOf(*panel->getItemsLayer()), (std::vector<engine::Point>{{0, 0}, {0, -40}}));
    EXPECT_EQ(allOf<engine::Sprite>(*panel->getItemsLayer()).front()->getScale(), 0.4F);
    // The fourth value was empty, and the reward panel stays hidden although two items are listed.
    // The next fill has an item there and shows it.
    EXPECT_FALSE(rewardPanel->isVisible());

    // A second fill replaces the first; an item the table lacks is left out.
    panel->initData({"10", "", "", "100002", "555", ""}, false);
    EXPECT_EQ(linesOf(*panel->getItemsLayer()), (Lines{{"Silk Robe", {42, 0}}}));
    EXPECT_EQ(linesOf(*panel->getLinesLayer()), (Lines{{"Exp 10", {216, 390}}}));
    EXPECT_EQ(framesOf(*panel->getLinesLayer()), std::vector<std::string>{"pk_result_5.png"});
    EXPECT_TRUE(rewardPanel->isVisible());
    EXPECT_EQ(rewardPanel->getNameLabel()->getString(), "Silk Robe");
}

TEST_F(FubenFinalLayerTest, WithoutItsPicturesThereIsNoPanel) {
    // Drops only the frames the fixture put in the cache; the file itself stays readable until it
    // is overwritten below.
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(art.root() + "ui/pk.plist");
    EXPECT_FALSE(FubenFinalLayer::create());
    // A fight whose result could not show would never end: with the sheet unreadable, none is made.
    art.write("ui/pk.plist", "not a sheet");
    EXPECT_FALSE(FubenFightScene::create());
}

}  // namespace

}  // namespace rpg::battletest
