#pragma once

// What the estate's tests share: the generated sample pack as the resource root, the sample game server in the
// process on loopback with its clock in the test's hands (or a server that answers what the test gives it), a player
// logged in through the server, the real scene stack driven by taps on stepped game time, battles played through,
// and screenshots.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "battle/FightScene.h"
#include "battle/PKFinalLayer.h"
#include "battle/PKUILayer.h"
#include "core/DataManager.h"
#include "core/GameServerFixture.h"
#include "core/JsonReader.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "engine/actions/Animate.h"
#include "engine/audio/Audio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "server/GameServer.h"
#include "support/BuildTree.h"
#include "support/PackContents.h"
#include "ui/DialogManager.h"
#include "ui/GuideManager.h"

namespace rpg::estatetest {

/// The tables that the estate, the hall, the dialogs and the tutorial read.
inline constexpr Table kTables[] = {Table::Text, Table::Param,  Table::Car,   Table::Guide,
                                    Table::Npc,  Table::Matter, Table::Skill, Table::Drop};

class EstateTest : public ::testing::Test {
protected:
    EstateTest() {
        engine::Audio::allowDevice(false);
        engine::setLogSink([this](std::string_view line) {
            if (!line.starts_with(engine::kMissingPrefix)) return;
            const std::lock_guard hold(logLock);
            missing.emplace_back(line);
        });
        auto& session = dataManager();
        session.setResRoot(root());
        engine::setResourceRoot(root());
        session.tables = Tables(session.resRoot);
        for (const Table table : kTables) EXPECT_TRUE(session.loadConfig(table)) << static_cast<int>(table);
        for (const char* sheet : {"ui/ui.plist", "ui/newui.plist"})
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(root() + sheet);
        session.setHttpClient(http.get());
        session.setUid("");
        session.setSessionId("");
        session.musicOn = false;
        session.guiding = false;
        session.canFight = true;
        session.dialogShowing = false;
        dialogs();
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(Tutorial::kNoStep);
        session.guiding = false;
    }

    ~EstateTest() override {
        auto& session = dataManager();
        session.setHttpClient(nullptr);
        http.reset();  // its open connection would hold the server's stop
        if (game) {
            game->stop();
            serving.join();
        }
        engine::Director::instance().reset();
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(Tutorial::kNoStep);
        session.guiding = false;
        session.dialogShowing = false;
        session.user.reset();
        session.tables = Tables();
        engine::SpriteFrameCache::instance().clear();
        engine::AnimationCache::instance().clear();
        engine::TextureCache::instance().clear();
        engine::setLogSink({});
    }

    static std::string root() { return support::resourceFolder() + "/"; }

    // The servers.

    /// The sample game server on the pack's tables; new roles start at `level`.
    void serve(int level) {
        std::string error;
        auto tables = server::Tables::load(root(), error);
        ASSERT_TRUE(tables) << error;
        server::Settings settings;
        settings.startLevel = level;
        game = std::make_unique<server::GameServer>(server::World(std::move(*tables), std::move(settings)));
        game->world().setClock([this] { return clock.load(); });
        const auto port = game->bind("127.0.0.1", 0);
        ASSERT_TRUE(port);
        serving = std::thread([this] { game->run(); });
        dataManager().setServerBase("http://127.0.0.1:" + std::to_string(*port));
    }

    /// Through the server's login road: a new role, changed on the server as `change` says, then logged in.
    void login(const std::function<void(server::Player&)>& change = {}) {
        const auto check = JsonReader::parse(game->answer("type=LoginService.checkUser&value=phone-1,947"));
        const std::string uid = check.requiredText("uid");
        const std::string sid = check.requiredText("sessionid");
        ASSERT_TRUE(check.ok()) << check.error();
        const std::string withSession = "&sid=" + sid;
        (void)game->answer("type=LoginService.createUser&value=" + uid + ",40001,Hero" + withSession);
        if (change) onServer(uid, change);
        const auto answer = JsonReader::parse(game->answer("type=LoginService.login&value=" + uid + withSession));
        auto& session = dataManager();
        session.user = VUser::init(answer, session.tables);
        ASSERT_TRUE(session.user) << answer.error();
        session.setUid(uid);
        session.setSessionId(sid);
    }

    /// Changes the logged-in player on the server, between requests.
    void onServer(const std::function<void(server::Player&)>& change) { onServer(dataManager().uid(), change); }
    void onServer(const std::string& uid, const std::function<void(server::Player&)>& change) {
        const std::lock_guard hold(game->lock());
        server::Player* player = game->world().find(uid);
        ASSERT_NE(player, nullptr);
        change(*player);
    }

    /// A server that answers each method with what the test gives it, and a player of `level` who needs no login.
    /// A second call keeps the server and changes the player.
    void serveAnswers(int level = 30, const std::string& vip = "0") {
        if (!answers) answers = std::make_unique<fake::GameServer>();
        auto& session = dataManager();
        session.setServerBase(answers->base());
        session.setUid("7001");
        session.setSessionId("S1");
        const auto player = JsonReader::parse(R"({"name":"Hero","mid":"40001","level":")" + std::to_string(level) +
                                              R"(","vip":")" + vip + R"(","silver":"1000","power":"50"})");
        session.user = VUser::init(player, session.tables);
        ASSERT_TRUE(session.user) << player.error();
    }

    // The screens.

    /// A plain scene stands for the town, and the screen is pushed over it by its id.
    template <class T>
    T* open(ScreenId id) {
        engine::Director::instance().runWithScene(engine::Scene::create());
        engine::Director::instance().step(0);
        EXPECT_TRUE(pushScreen(id));
        engine::Director::instance().step(0);
        return shown<T>();
    }

    template <class T>
    static T* shown() {
        return dynamic_cast<T*>(engine::Director::instance().getRunningScene());
    }

    static int sceneCount() { return engine::Director::instance().sceneCount(); }

    /// Game time in frames of 1/30 s; answers that came in are handed over between frames.
    void advance(float seconds) {
        constexpr float kFrame = 1.0f / 30;
        for (; seconds > kFrame / 2; seconds -= kFrame) {
            deliver();
            engine::Director::instance().step(std::min(seconds, kFrame));
        }
    }

    /// Waits, with game time standing still, until every request sent has been answered and handed over.
    void answered() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (http->outstanding() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the server did not answer";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            deliver();
        }
        engine::Director::instance().step(0);
    }

    void deliver() {
        http->dispatch([](const engine::HttpResponse& r) { engine::Director::instance().deliverResponse(r); });
    }

    /// A finger down and up at a point of the logical screen.
    static void tap(engine::Point at) { fake::tap(at); }
    /// A tap on the middle of a button.
    static void tap(const engine::Node& node) {
        const engine::Size size = node.getContentSize();
        tap(node.convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    /// Plays the battle that opened to its result, leaves it by the result's exit, and waits for the answers that
    /// the screen beneath asks for as it shows again.
    void playDuelThrough() {
        FightScene* duel = nullptr;
        for (int second = 0; second < 120 && duel == nullptr; ++second) {
            advance(1.0f);
            duel = shown<FightScene>();
        }
        ASSERT_NE(duel, nullptr) << "no battle opened";
        PKFinalLayer& result = *duel->getUI()->getFinalLayer();
        for (int second = 0; second < 300 && result.getPosition() != engine::Point{0, 0}; ++second) advance(1.0f);
        ASSERT_EQ(result.getPosition(), (engine::Point{0, 0})) << "the battle did not end";
        tap(*result.getExitButton());
        advance(0.1f);
        answered();
    }

    // What is on screen.

    /// Every node of type T below `root`, depth first.
    template <class T>
    static std::vector<T*> allOf(const engine::Node& root) {
        std::vector<T*> found;
        for (const auto& child : root.getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child.get())) found.push_back(typed);
            for (T* deeper : allOf<T>(*child)) found.push_back(deeper);
        }
        return found;
    }

    /// The texts of the labels below `root`, in drawing order.
    static std::vector<std::string> textsOf(const engine::Node& root) {
        std::vector<std::string> texts;
        for (const auto* label : allOf<engine::Label>(root)) texts.push_back(label->getString());
        return texts;
    }

    /// The label below `root` that shows `text`, or null.
    static engine::Label* labelOf(const engine::Node& root, std::string_view text) {
        for (auto* label : allOf<engine::Label>(root))
            if (label->getString() == text) return label;
        return nullptr;
    }

    /// The buttons below `root` by the name of their normal frame.
    static std::vector<std::string> buttonsOf(const engine::Node& root) {
        std::vector<std::string> names;
        for (const auto* item : allOf<engine::MenuItemImage>(root)) names.push_back(item->getNormalName());
        return names;
    }

    static engine::MenuItemImage* buttonOf(const engine::Node& root, std::string_view normal) {
        for (auto* item : allOf<engine::MenuItemImage>(root))
            if (item->getNormalName() == normal) return item;
        return nullptr;
    }

    static std::string text(int id) { return dataManager().text(id); }
    static std::string toTime(int seconds) { return dataManager().toTime(seconds); }

    /// The bodies the server received for a method.
    std::vector<std::string> requestsOf(std::string_view method) const {
        std::vector<std::string> out;
        for (const auto& body : answers ? answers->bodies() : std::vector<std::string>{})
            if (Request::methodOf(body) == method) out.push_back(body);
        return out;
    }

    /// Draws the running scene on a GL surface of the logical screen's size and keeps the picture as
    /// shots/<name>.png in the build folder, for a person to look at. Nothing without a GL context.
    static std::optional<engine::Image> shoot(const std::string& name) {
        auto context = engine::OffscreenContext::create(1024, 576);
        if (!context) return std::nullopt;
        engine::GlRenderer renderer;
        renderer.beginFrame(1024, 576, engine::ScreenMapping{1, 1, {0, 0}}, {0, 0, 0, 255});
        engine::Director::instance().drawScene(renderer);
        renderer.endFrame();
        engine::Image image = renderer.readPixels();
        const auto folder = std::filesystem::path(support::buildFolder()) / "shots";
        std::filesystem::create_directories(folder);
        engine::writeFile((folder / (name + ".png")).string(), engine::encodePng(image).value());
        return image;
    }

    /// What was logged as missing: frames, sheets.
    std::vector<std::string> missingResources() const {
        const std::lock_guard hold(logLock);
        return missing;
    }

    /// Seconds on the sample server's clock.
    std::atomic<std::int64_t> clock{100000};
    std::unique_ptr<engine::HttpClient> http = engine::HttpClient::create();
    std::unique_ptr<server::GameServer> game;
    std::thread serving;
    std::unique_ptr<fake::GameServer> answers;
    mutable std::mutex logLock;
    std::vector<std::string> missing;
};

}  // namespace rpg::estatetest
