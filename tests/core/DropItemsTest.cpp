/*
 * Checks the row of icons and captions that getDropItems() builds for one drop set. The fixture
 * supplies small tables and a temporary resource root in which some icons are missing on purpose.
 * The tests split the returned layer's children into sprites and labels, keeping their order, and
 * compare texts, positions, colours and scale.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/DropItems.h"
#include "core/TableText.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/render/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"

namespace rpg {

namespace {

using testing::tablesOf;

/// A resource root with the silver, martial-soul and item icons; the others, the default icon among them, are missing.
class DropItemsTest : public ::testing::Test {
protected:
    DropItemsTest() {
        std::filesystem::create_directories(folder_ / "matter");
        engine::Image image;
        image.width = image.height = 2;
        // 2 by 2 pixels of four bytes each make 16; the size must agree with the width and height
        // set above.
        image.pixels.assign(16, 255);
        const std::string png = engine::encodePng(image).value();
        for (const char* name : {"a1.png", "a3.png", "9.png"}) engine::writeFile((folder_ / "matter" / name), png);
    }
    ~DropItemsTest() override { std::filesystem::remove_all(folder_); }

    std::string root() const { return folder_.string() + "/"; }

    // A column holding 0 drops nothing. Set 1 gives 500 silver and item 3001, whose icon is 9; set
    // 2 gives 10 gold and 7 martial soul; set 3 names item 4040, which the Matter table lacks.
    const Tables tables = tablesOf({
        {Table::Drop,
         "#^id^gold^silver^power^physical^matter1\nc^1^0^500^0^0^3001\nc^2^10^0^7^0^0\nc^3^0^0^0^0^4040\n"},
        {Table::Matter, "#^id^icon_id^name\nc^3001^9^Blade\n"},
        {Table::Text, "#^id^content\nc^40020^Silver\nc^40166^Gold\nc^40047^Soul\n"},
    });

private:
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process reuse the name, so the destructor has to remove the folder.
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / engine::concat("drop-items-", getpid());
};

std::vector<engine::Sprite*> spritesOf(const engine::Node& layer) {
    std::vector<engine::Sprite*> sprites;
    for (const auto& child : layer.getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) sprites.push_back(sprite);
    }
    return sprites;
}

std::vector<engine::Label*> labelsOf(const engine::Node& layer) {
    std::vector<engine::Label*> labels;
    for (const auto& child : layer.getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) labels.push_back(label);
    }
    return labels;
}

}  // namespace

TEST_F(DropItemsTest, IconsStandInOrderWithoutGapsAndCaptionsBelow) {
    const auto layer = getDropItems("1", true, false, tables, root());
    const auto sprites = spritesOf(*layer);
    // Gold is 0 in set 1 and takes no place: silver stands at x 0 and the item one step of 120
    // further on.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->getPosition(), (engine::Point{0, 0}));
    EXPECT_EQ(sprites[1]->getPosition(), (engine::Point{120, 0}));
    EXPECT_EQ(sprites[0]->getScaleX(), 1);

    const auto labels = labelsOf(*layer);
    // Each caption is a pair of labels with the same anchor row, white at x 39 and black at x 40,
    // so two drops make four. The second pair is moved on by 120: 39 + 120 = 159.
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->getString(), "Silver 500");
    EXPECT_EQ(labels[0]->getPosition(), (engine::Point{39, -30}));
    EXPECT_EQ(labels[0]->getColor(), engine::kWhite);
    EXPECT_EQ(labels[1]->getPosition(), (engine::Point{40, -30}));
    EXPECT_EQ(labels[1]->getColor(), engine::kBlack);
    EXPECT_EQ(labels[1]->getAnchorPoint(), (engine::Point{0.5f, 0}));
    EXPECT_EQ(labels[2]->getString(), "Blade");
    EXPECT_EQ(labels[2]->getPosition(), (engine::Point{159, -30}));
}

TEST_F(DropItemsTest, CompactIconsAreHalfSizeWithTheCaptionBeside) {
    const auto layer = getDropItems("2", true, true, tables, root());
    const auto labels = labelsOf(*layer);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->getString(), "Gold 10");
    EXPECT_EQ(labels[0]->getPosition(), (engine::Point{43, 4}));
    EXPECT_EQ(labels[1]->getPosition(), (engine::Point{42, 5}));
    EXPECT_EQ(labels[2]->getString(), "Soul 7");
    // 163 is the step of 120 plus the same 43 as for gold, but this caption stands at height 5
    // where gold's first label is at 4.
    EXPECT_EQ(labels[2]->getPosition(), (engine::Point{163, 5}));
    EXPECT_EQ(labels[2]->getAnchorPoint(), (engine::Point{0, 0}));

    // Gold's picture and the default icon are both missing, so only martial soul's shows, in the second place.
    const auto sprites = spritesOf(*layer);
    // Places are counted by drop, not by picture: gold keeps x 0 and its caption although no icon
    // could be loaded for it.
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0]->getPosition(), (engine::Point{120, 0}));
    EXPECT_EQ(sprites[0]->getScaleX(), 0.5f);
}

TEST_F(DropItemsTest, UnknownSetsAndItemsShowNothing) {
    EXPECT_TRUE(getDropItems("404", true, false, tables, root())->getChildren().empty());
    // The set exists, but its only item is unknown, so not even a caption or a default icon is
    // added.
    EXPECT_TRUE(getDropItems("3", true, false, tables, root())->getChildren().empty());
    // The second argument switches the captions: the same set has four labels when it is true.
    EXPECT_TRUE(labelsOf(*getDropItems("1", false, false, tables, root())).empty());
}

}  // namespace rpg
