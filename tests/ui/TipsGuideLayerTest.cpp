/*
 * Checks a layer that turns a separator-delimited list of text ids into tips and shows them one at
 * a time on a fading label. Tests about layout and timing put the layer into the running scene
 * through shown() and move time with advance(), while the parsing test works on a detached layer.
 * Displayed text is matched against the whole tip list, so no test depends on which tip is picked.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "engine/widgets/Sprite.h"
#include "ui/TipsGuideLayer.h"

namespace rpg::uitest {
namespace {

using ::testing::AnyOfArray;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFrame = 1.0f / 30;

class TipsGuideLayerTest : public DialogsTest {
protected:
    // The reference is taken before the move because the scene then owns the layer; it is valid
    // only while the scene keeps it.
    TipsGuideLayer& shown() {
        auto made = TipsGuideLayer::create();
        EXPECT_TRUE(made);
        TipsGuideLayer& kept = *made;
        running()->addChild(std::move(made));
        return kept;
    }
};

TEST_F(TipsGuideLayerTest, TheBubbleHoldsABlackLineBesideTheHalfSizePortraitFrame) {
    TipsGuideLayer& tips = shown();
    const auto bubble = childrenOf<engine::Sprite>(tips);
    ASSERT_EQ(bubble.size(), 1u);
    EXPECT_FLOAT_EQ(bubble[0]->getScale(), 0.5f);
    const engine::Label& line = *tips.getLabel();
    EXPECT_EQ(line.getPosition(), (engine::Point{120, 6}));
    EXPECT_EQ(line.getDimensions(), (engine::Size{750, 70}));
    EXPECT_EQ(line.getFontSize(), 35);
    EXPECT_EQ(line.getColor(), engine::kBlack);
    EXPECT_EQ(line.getString(), "") << "nothing before the tips are given";
}

TEST_F(TipsGuideLayerTest, TipsAreTheTextsOfTheIdsARunOfSeparatorsCountingAsOne) {
    // The doubled and trailing separators in the second case add no empty tips, and 49999 in the
    // third has no text, so it is dropped and one tip remains.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"42007|42008|42009", {"Skills grow with use.", "Stones fit in equipment.", "Masters teach once a day."}},
        {"42007||42008|42009|", {"Skills grow with use.", "Stones fit in equipment.", "Masters teach once a day."}},
        {"42007|49999", {"Skills grow with use."}},
    };
    for (const auto& [ids, tips] : cases) {
        auto layer = TipsGuideLayer::create();
        layer->setTips(ids);
        EXPECT_EQ(layer->getTips(), tips) << ids;
        EXPECT_THAT(layer->getLabel()->getString(), AnyOfArray(tips)) << ids;
    }
}

TEST_F(TipsGuideLayerTest, IdsThatAreAllUnknownStartNoCycle) {
    TipsGuideLayer& tips = shown();
    // One layer serves all three inputs, and tips accumulate across setTips calls, so a stray tip
    // from one input would also fail the later ones.
    for (const char* ids : {"", "||", "49998|49999"}) {
        tips.setTips(ids);
        EXPECT_THAT(tips.getTips(), IsEmpty()) << ids;
        EXPECT_EQ(tips.getLabel()->numberOfRunningActions(), 0) << ids;
    }
}

TEST_F(TipsGuideLayerTest, ATipFadesInHoldsFiveSecondsAndTheNextFollowsAfterSixPointTwo) {
    TipsGuideLayer& tips = shown();
    tips.setTips("42007|42008|42009");
    const engine::Label& line = *tips.getLabel();
    advance(kFrame);  // the cycle's clock starts with the frame that first shows it
    // Times add up from the end of that first frame: 0.15 s is halfway through a 0.3 s fade-in,
    // hence an opacity strictly between 0 and 255.
    advance(0.15f);
    EXPECT_GT(line.getOpacity(), 0);
    EXPECT_LT(line.getOpacity(), 255);
    advance(0.15f);
    EXPECT_EQ(line.getOpacity(), 255);
    advance(5.0f);
    EXPECT_EQ(line.getOpacity(), 255) << "held until 5.3 s";
    advance(0.5f);
    EXPECT_EQ(line.getOpacity(), 0) << "out at 5.8 s";
    advance(0.3f);
    EXPECT_EQ(line.getOpacity(), 0) << "a pause before the next";
    // This passes 6.1 + 0.1 = 6.2 s; one extra frame starts the new clock and the other makes the
    // fade visible.
    advance(0.1f + 2 * kFrame);  // the next cycle's clock, too, starts with a frame
    EXPECT_GT(line.getOpacity(), 0) << "the next tip fades in after 6.2 s";
    EXPECT_THAT(line.getString(), AnyOfArray(tips.getTips()));
    EXPECT_EQ(line.numberOfRunningActions(), 1);
}

TEST_F(TipsGuideLayerTest, MoreTipsJoinTheListAndRestartTheOneCycle) {
    TipsGuideLayer& tips = shown();
    tips.setTips("42007|42008|42009");
    advance(2.0f);
    // Full opacity here is what lets the later drop below 255 prove a restart, since an
    // undisturbed tip would still be held.
    ASSERT_EQ(tips.getLabel()->getOpacity(), 255);
    tips.setTips("42010");
    EXPECT_EQ(tips.getTips().size(), 4u);
    EXPECT_EQ(tips.getTips().back(), "Refine for more power.");
    advance(kFrame * 2);
    EXPECT_LT(tips.getLabel()->getOpacity(), 255) << "restarted: fading in again";
    EXPECT_EQ(tips.getLabel()->numberOfRunningActions(), 1) << "never two cycles";
}

}  // namespace
}  // namespace rpg::uitest
