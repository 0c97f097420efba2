#include <filesystem>

#include "BattleFixture.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "support/BuildTree.h"

namespace rpg::battletest {

namespace {

/// Draws the running scene on a real GL surface of the logical screen's size and keeps it as a PNG under the build
/// folder's "screenshots"; the pixels, for checking.
class Camera {
public:
    Camera() : context_(engine::OffscreenContext::create(1024, 576)) {
        if (context_) renderer_ = std::make_unique<engine::GlRenderer>();
    }
    bool ready() const { return renderer_ != nullptr; }

    engine::Image shoot(const std::string& name) {
        renderer_->beginFrame(1024, 576, engine::ScreenMapping{});
        engine::Director::instance().drawScene(*renderer_);
        renderer_->endFrame();
        const std::string folder = support::buildFolder() + "/screenshots";
        std::filesystem::create_directories(folder);
        renderer_->saveScreenshot(folder + "/" + name + ".png");
        return renderer_->readPixels();
    }

private:
    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

/// The pixel at a point of the logical screen, y up.
engine::Color4 at(const engine::Image& image, int x, int y) {
    const auto index = (static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)) *
                       4;
    return {image.pixels[index], image.pixels[index + 1], image.pixels[index + 2], 255};
}

}  // namespace

TEST_F(BattleTest, MidBattleAndResultOnScreen) {
    Camera camera;
    ASSERT_TRUE(camera.ready()) << "no offscreen GL context";
    login(12);  // the old master's tip shows, the skip button does not
    const std::string ada = fighter("1", "Ada", "m1", 1000, 1000, R"("2101","2102","2103")");
    const std::string bo = fighter("2", "Bo", "m1", 900, 900);
    const std::string cai = fighter("1", "Cai", "m2", 800, 1000, R"("2102","2101")");
    const std::string dou = fighter("2", "Dou", "m2", 300, 300);
    FightScene* duel = show(storyAnswer(
        1, ada + "," + bo, cai + "," + dou,
        {round(ada, cai, {"0,800,650,2101,1|3|350^0|2|0,2.5,3", "1,650,500,0,1|1|300^1|0|0,4,3"}),
         round(ada, dou, {"1,650,0,0,1|1|300,3,0"})},
        R"({"oriexp":"120","power":"15","silver":50,"score":"3","iron":2,"matter1":"100001","matter2":"100002"})"));
    ASSERT_NE(duel, nullptr);

    // Cai's skill lands on Ada: the effect, its name, the buff, the blocked blow's digits and the red flash.
    playTo(2.15F);
    const engine::Image skill = camera.shoot("duel-skill");
    // The versus mark and the left bar's red stand where the layout puts them.
    EXPECT_EQ(at(skill, 443 + 70, 457 + 55).r, 250);
    // The next blow, its cut and the camera after the knock-back.
    playTo(3.9F);
    camera.shoot("duel-blow");
    playTo(10.2F);
    const engine::Image result = camera.shoot("duel-result");
    EXPECT_EQ(at(result, 450 + 70, 144 + 28).g, 150);  // the exit button
}

}  // namespace rpg::battletest

namespace rpg::battletest {

TEST_F(BattleTest, ADuelInTheSamplePack) {
    const std::string pack = support::resourceFolder() + "/";
    if (!std::filesystem::exists(pack + "ui/pk.plist")) GTEST_SKIP() << "no sample pack in " << pack;
    Camera camera;
    ASSERT_TRUE(camera.ready()) << "no offscreen GL context";

    auto& session = dataManager();
    session.setResRoot(pack);
    engine::setResourceRoot(pack);
    for (const Table table : {Table::Text, Table::Skill, Table::Buff, Table::Matter, Table::Npc})
        ASSERT_TRUE(session.loadConfig(table));
    auto& frames = engine::SpriteFrameCache::instance();
    frames.clear();
    ASSERT_TRUE(frames.addSpriteFramesWithFile(pack + "ui/ui.plist"));
    login(20);

    const std::string hero = fighter("1", "Li Bai", "41001", 1200, 1200, R"("5002","5001","5004")", 22);
    const std::string friendOf = fighter("2", "Du Fu", "41002", 900, 900, R"("5001")", 20);
    const std::string bandit = fighter("1", "Bandit", "40002", 1000, 1000, R"("5003","5001")", 21);
    const std::string chief = fighter("2", "Chief", "40003", 800, 800, R"("5004")", 23);
    std::string answer = storyAnswer(
        1, hero + "," + friendOf, bandit + "," + chief,
        {round(hero, bandit,
               {"1,1200,700,5002,1|1|300^1|3|200,3,1", "0,900,700,0,1|1|300,3,2", "1,900,0,5001,1|1|700,4,2"})},
        R"({"oriexp":"320","silver":"150","power":"12","matter1":"800001","matter2":"800002"})");
    answer.replace(answer.find(R"("win")"), 0, R"("lma":"3101","rma":"3102",)");
    ASSERT_NE(show(answer), nullptr);

    playTo(2.3F);
    camera.shoot("pack-duel-skill");
    playTo(3.95F);
    camera.shoot("pack-duel-blow");
    playTo(8.6F);
    camera.shoot("pack-duel-result");
}

}  // namespace rpg::battletest
