#pragma once

// What the display's tests share: the generated sample pack as the resource root, a logged-in player of a chosen
// level, the real town scene with its real heads-up display on stepped game time, taps on buttons, and the screen
// that a tap asked for.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "../core/Fakes.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "engine/SceneFixture.h"
#include "engine/actions/Animate.h"
#include "engine/base/Files.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "support/BuildTree.h"
#include "town/GameScene.h"
#include "town/NpcsPath.h"
#include "town/UIView.h"
#include "ui/GuideManager.h"

namespace rpg::hudtest {

/// The levels of the pack's level table that the tests change, with no tutorial step of their own.
inline constexpr const char* kLevels =
    "note^id^exp^guide\n"
    "l^1^120^0\nl^5^900^0\nl^8^1800^0\nl^9^2200^0\nl^10^2500^0\nl^12^3000^700050\nl^20^9000^0\n"
    "l^50^30000^0\nl^51^31000^0\nl^52^32000^0\nl^60^37220^0\n";

class HudTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto& session = dataManager();
        session.setResRoot(support::resourceFolder());
        engine::setResourceRoot(session.resRoot);
        session.tables = Tables(session.resRoot);
        session.setHttpClient(&http);
        session.setUid("7001");
        session.setSessionId("");
        (void)session.parserCallback(fake::answer(R"({"type":"none"})"));
        session.canFight = true;
        session.musicOn = false;
        session.dialogShowing = false;
        session.displayStart = {};
        session.zhixian = -1;
        session.xiulian = -1;
        session.msgs = {{"Welcome", "The roads are open."}};
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(GuideManager::kNoStep);
        session.guiding = false;
        ASSERT_TRUE(session.loadConfig(Table::Text));
        ASSERT_TRUE(session.loadConfig(Table::Npc));
        for (const char* sheet : {"ui/ui.plist", "ui/newui.plist"})
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(session.findResPath(sheet));
        TownDisplay::setMaker([]() -> engine::Ref<TownDisplay> { return UIView::create(); });
    }
    void TearDown() override {
        TownDisplay::setMaker({});
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(GuideManager::kNoStep);
        SceneTest::TearDown();
        auto& session = dataManager();
        session.setHttpClient(nullptr);
        session.user.reset();
        session.guiding = false;
        session.dialogShowing = false;
        session.displayStart = {};
        session.msgs.clear();
        session.tables = Tables();
        engine::SpriteFrameCache::instance().clear();
        engine::AnimationCache::instance().clear();
        engine::TextureCache::instance().clear();
    }

    /// Logs in a player of `level` with `extra` members and shows the town with its display.
    void enterTown(int level, const std::string& extra = R"("gold":"2950","silver":"170000","power":"5900",)"
                                                         R"("physical":"110","exp":"0","vip":"3","zhanli":9704)") {
        const auto reader = JsonReader::parse(R"({"name":"HuJun","id":"7001","mid":"40001","iconId":"40001",)"
                                              R"("story":"30001","level":")" +
                                              std::to_string(level) + "\"," + extra + "}");
        auto& session = dataManager();
        session.user = VUser::init(reader, session.tables);
        ASSERT_TRUE(session.user) << reader.error();
        scene = GameScene::create();
        ASSERT_TRUE(scene);
        show(scene);
        play(0.1f);
        ASSERT_TRUE(scene->isRendered());
        // The town's tables are in; the levels the tests change come from here.
        session.tables.loadText(Table::Level, kLevels);
        view = UIView::getInstance();
        ASSERT_NE(view, nullptr);
        map = NpcsPath::getInstance();
        ASSERT_NE(map, nullptr);
    }

    /// Raises the player to `level` with `exp` and lets the display show it.
    void levelTo(int level, int exp = 0) {
        dataManager().user->setLevel(level);
        dataManager().user->setExp(exp);
        view->updateValue();
        view->updateLevel();
    }

    /// Lets `seconds` of game time pass.
    void wait(float seconds) { frames(static_cast<int>(seconds / scenetest::kFrame + 0.5f)); }

    /// The centre of a node on the logical screen.
    static engine::Point centreOf(const engine::Node& node) {
        const engine::Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }

    static void tapOn(const engine::Node& node) {
        const engine::Point at = centreOf(node);
        tap(at.x, at.y);
        director().step(0);
    }
    void tapButton(HudButton button) { tapOn(*view->getButton(button)); }

    /// The class name of a node, as the screen and layer tables name them.
    static std::string className(const engine::Node& node) {
        int status = 0;
        const std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), &std::free);
        std::string full = status == 0 && name ? name.get() : typeid(node).name();
        return full.substr(full.rfind(':') + 1);
    }
    /// The class name of the running scene.
    static std::string runningName() {
        const engine::Scene* running = director().getRunningScene();
        return running == nullptr ? std::string() : className(*running);
    }

    /// Taps `button` and tells which screen or offer the tap opened: the one now running over the town or laid over
    /// the display, the game's own line when it could not open it ("screen not in the game: ..."), or "" when nothing
    /// was asked.
    std::string opens(engine::Node& button) {
        fake::CapturedLog log;
        const auto before = view->getChildren();
        tapOn(button);
        director().step(0);
        // An offer laid over the display is taken off again, and the map gets its touches back.
        for (const auto& child : view->getChildren()) {
            if (std::find(before.begin(), before.end(), child) != before.end()) continue;
            const auto offer = child;
            std::string name = className(*offer);
            offer->removeFromParent();
            map->setTouchEnabled(true);
            return name;
        }
        if (director().getRunningScene() != scene.get()) {
            std::string name = runningName();
            director().popScene();
            director().step(0);
            return name;
        }
        for (const auto& line : log.lines()) {
            for (const std::string_view said : {"screen not in the game: ", "screen could not be made: ",
                                                "layer not in the game: ", "layer could not be made: "}) {
                if (const auto at = line.find(said); at != std::string::npos) return line.substr(at);
            }
        }
        return {};
    }
    std::string opens(HudButton button) { return opens(*view->getButton(button)); }

    /// Whether a label with this text stands anywhere under `node`.
    static bool showsText(const engine::Node& node, std::string_view text) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && label->getString() == text)
            return true;
        for (const auto& child : node.getChildren())
            if (showsText(*child, text)) return true;
        return false;
    }

    std::vector<std::string> bodiesOf(std::string_view method) const {
        std::vector<std::string> out;
        for (const auto& body : http.bodies())
            if (Request::methodOf(body) == method) out.push_back(body);
        return out;
    }

    fake::RecordingHttp http;
    engine::Ref<GameScene> scene;
    UIView* view = nullptr;
    NpcsPath* map = nullptr;
};

/// The same, drawn offscreen: each shot is kept as shots/<name>.png in the build folder.
class HudShots : public HudTest {
protected:
    void SetUp() override {
        context_ = engine::OffscreenContext::create(1024, 576);
        if (!context_) GTEST_SKIP() << "no offscreen GL context";
        renderer_ = std::make_unique<engine::GlRenderer>();
        HudTest::SetUp();
    }
    void TearDown() override {
        if (context_) HudTest::TearDown();
        renderer_.reset();
        context_.reset();
    }
    void shoot(const std::string& name) {
        renderer_->beginFrame(1024, 576, {1, 1, {0, 0}}, {0, 0, 0, 255});
        director().drawScene(*renderer_);
        renderer_->endFrame();
        const std::string shots = support::buildFolder() + "/shots";
        std::filesystem::create_directories(shots);
        renderer_->saveScreenshot(shots + "/" + name + ".png");
    }

    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace rpg::hudtest
