/*
 * Loads animation XML files through animatePacker() and checks what ends up in the engine's shared
 * animation and sprite frame caches. The fixture puts two small sprite sheets on disk, a test
 * writes an XML file beside them, and the packer reads the sheets that the file's plist elements
 * name. Results are then looked up by name, or played as an action on a sprite. One test stays off
 * the disk and hands text straight to AnimateFile::parse.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "engine/actions/Animate.h"
#include "engine/widgets/Sprite.h"
#include "ui/AnimatePacker.h"

namespace rpg::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The constructor only writes the sheets to disk. Their frames get into the cache through the
// plist elements of a loaded XML file, so a test has to load one before it asks for frames.
class AnimatePackerTest : public DialogsTest {
protected:
    AnimatePackerTest() {
        art.writeSheet("fx/a.plist", {{"a1.png", 8, 8, {255, 0, 0, 255}}, {"a2.png", 8, 8, {0, 255, 0, 255}}});
        art.writeSheet("fx/b.plist", {{"b1.png", 8, 8, {0, 0, 255, 255}}});
    }

    // The XML goes into the same fx/ folder as the sheets, because its plist elements give bare
    // names such as a.plist. Returns the full path that loadAnimations takes.
    std::string file(const std::string& name, std::string_view xml) {
        art.write("fx/" + name, xml);
        return art.root() + "fx/" + name;
    }

    // Asks contains() first, so that a name nobody registered gives null here whatever the cache's
    // own lookup does with it.
    static std::shared_ptr<const engine::Animation> registered(std::string_view name) {
        return engine::AnimationCache::instance().contains(name)
                   ? engine::AnimationCache::instance().animationByName(name)
                   : nullptr;
    }

    static std::shared_ptr<const engine::SpriteFrame> frame(const std::string& name) {
        return engine::SpriteFrameCache::instance().spriteFrameByName(name);
    }
};

TEST_F(AnimatePackerTest, AFileLoadsItsSheetsAndRegistersEachAnimationByName) {
    const auto path = file("hits.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<animations>
  <plist>a.plist</plist>
  <plist>b.plist</plist>
  <animation><name>slash</name><delay>0.1</delay><spriteFrame>a1.png</spriteFrame><spriteFrame>b1.png</spriteFrame></animation>
  <animation><name>guard</name><delay> 2.5e-1</delay><flipX>true</flipX><spriteFrame>a2.png</spriteFrame></animation>
  <animation><name>still</name><flipX>True</flipX><spriteFrame>b1.png</spriteFrame><spriteFrame> a1.png</spriteFrame>
    <spriteFrame>missing.png</spriteFrame></animation>
</animations>)");
    EXPECT_FALSE(animatePacker().getAnimate("slash")) << "nothing before the file is loaded";
    animatePacker().loadAnimations(path);

    const auto slash = registered("slash");
    ASSERT_TRUE(slash);
    EXPECT_FLOAT_EQ(slash->delay, 0.1f);
    // Pointers are compared, not pictures: the animation must hold the very frame objects that the
    // cache hands out.
    EXPECT_THAT(slash->frames, ElementsAre(frame("a1.png"), frame("b1.png"))) << "frames from either sheet";
    const auto guard = registered("guard");
    ASSERT_TRUE(guard);
    // The element's text is " 2.5e-1": the leading space is skipped and the exponent counts, which
    // makes 0.25.
    EXPECT_FLOAT_EQ(guard->delay, 0.25f);
    const auto still = registered("still");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->delay, 0) << "no delay element";
    EXPECT_THAT(still->frames, ElementsAre(frame("b1.png"))) << "' a1.png' and unknown frames are left out";
}

TEST_F(AnimatePackerTest, TheFileReadsTextExactlyAndFlipsOnlyOnTrue) {
    // The odd input is deliberate: a name outside any animation, a capitalised True, spaces and a
    // line feed around a frame name, a delay in letters, and the plist after the animation that
    // would use it.
    const auto parsed = AnimateFile::parse(
        "<r><name>early</name><animation><name>x</name><flipX>True</flipX><flipY>true</flipY>"
        "<spriteFrame> f.png\n</spriteFrame><delay>abc</delay></animation><plist>p.plist</plist></r>");
    ASSERT_TRUE(parsed);
    EXPECT_THAT(parsed->plists, ElementsAre("p.plist"));
    ASSERT_EQ(parsed->animates.size(), 1u);
    const AnimateRecord& record = parsed->animates[0];
    EXPECT_EQ(record.name, "x") << "a name before any animation is ignored";
    EXPECT_FALSE(record.flipX);
    EXPECT_TRUE(record.flipY);
    EXPECT_THAT(record.spriteFrames, ElementsAre(" f.png\n"));
    EXPECT_EQ(record.delay, 0) << "text that is no number";
    // The name element is closed by the wrong tag, so the whole parse yields nothing rather than a
    // partial result.
    EXPECT_FALSE(AnimateFile::parse("<r><name>x</r>"));
}

TEST_F(AnimatePackerTest, TheFileLoadedLastWinsAName) {
    animatePacker().loadAnimations(
        file("one.xml",
             "<r><plist>a.plist</plist><animation><name>walk</name><spriteFrame>a1.png</spriteFrame>"
             "</animation></r>"));
    animatePacker().loadAnimations(
        file("two.xml",
             "<r><plist>b.plist</plist><animation><name>walk</name><spriteFrame>b1.png</spriteFrame>"
             "</animation></r>"));
    ASSERT_TRUE(registered("walk"));
    // Both files define walk. The second replaces the entry, and its frames are not appended to
    // the first file's a1.png.
    EXPECT_THAT(registered("walk")->frames, ElementsAre(frame("b1.png")));
}

TEST_F(AnimatePackerTest, AMissingFileRegistersNothingAndAnUnknownNameGivesNoAction) {
    animatePacker().loadAnimations(art.root() + "fx/absent.xml");
    // The text stops inside an open name element. Nothing of it may be registered, not even the
    // name already read.
    animatePacker().loadAnimations(file("broken.xml", "<r><animation><name>half"));
    EXPECT_FALSE(registered("half"));
    EXPECT_FALSE(animatePacker().getAnimate("half"));
}

TEST_F(AnimatePackerTest, AnActionPlaysTheFramesOnceAtTheirDelay) {
    animatePacker().loadAnimations(file("run.xml",
                                        "<r><plist>a.plist</plist><animation><name>run</name>"
                                        "<delay>0.2</delay><spriteFrame>a1.png</spriteFrame>"
                                        "<spriteFrame>a2.png</spriteFrame></animation></r>"));
    auto action = animatePacker().getAnimate("run");
    ASSERT_TRUE(action);
    // Two frames of 0.2 s each give 0.4 s.
    EXPECT_FLOAT_EQ(action->getDuration(), 0.4f);
    auto sprite = engine::Sprite::create();
    // Taken before the move below, which hands the sprite to the scene and leaves the local
    // pointer empty.
    engine::Sprite& shown = *sprite;
    running()->addChild(std::move(sprite));
    shown.runAction(std::move(action));
    // About 0.13 s in, still inside the first frame's 0.2 s. The next step reaches about 0.33 s,
    // within the second frame, and the last one goes well past the end at 0.4 s.
    advance(1.0f / 30 + 0.1f);
    EXPECT_EQ(shown.getDisplayFrame(), frame("a1.png"));
    advance(0.2f);
    EXPECT_EQ(shown.getDisplayFrame(), frame("a2.png"));
    advance(0.5f);
    EXPECT_EQ(shown.numberOfRunningActions(), 0) << "once, not over and over";
}

}  // namespace
}  // namespace rpg::uitest
