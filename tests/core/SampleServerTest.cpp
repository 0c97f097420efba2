/*
 * Runs the login road with the real client and the sample server in one process, joined over
 * loopback. The fixture writes one set of tables for both sides, serve() starts the server on its
 * own thread, and open() puts up the opening scene for a given player. serve() has to come first,
 * because it sets the address the client calls. The tests follow a new player through role
 * creation and back again, and a closed server's notice.
 */
#include <gmock/gmock.h>

#include "GameServerFixture.h"
#include "core/DataManager.h"
#include "core/OpenScene.h"
#include "core/VUser.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"
#include "server/GameServer.h"

namespace rpg {
namespace {

using engine::Director;

/// The login road of the real client against the sample game server, both on loopback.
class AgainstSampleServer : public ::testing::Test {
protected:
    AgainstSampleServer() {
        fake::writeOpeningResources(resources);
        // What the server reads, beside what the client reads; both share the one root.
        resources.write("config/text.txt", "c^id^content\nx^40014^Quit?\n");
        resources.write("config/npc.txt",
                        "c^id^name^iconId^grade^type^attack^defense^hp\n"
                        "n^40001^Hero^40001^1^1^60^20^500\nn^40005^Hero^40005^1^1^60^20^500\n");
        resources.write("config/story.txt", "c^id^target^guide^drop\ns^30001^1001^500001^0\n");
        resources.write("config/target.txt", "c^id^ui^x^name^iconId^level^team\nt^1001^10000^900^Elder^30001^1^0\n");
        resources.write("config/level.txt", "c^id^exp\nl^1^40\nl^2^0\n");
        resources.write("config/drop.txt", "c^id^exp\n");
        resources.write("config/param.txt", "c^id^param_1^param_2^param_3\np^8301^0^60^0\n");
        resources.write("config/name.txt", "Li\nBai\nYue\n");

        auto& session = dataManager();
        session.setResRoot(resources.root());
        session.setHttpClient(http.get());
        session.setUid("");
        session.setSessionId("");
        session.user.reset();
    }
    // The order matters: the client is detached and destroyed, then the server is stopped, and
    // only then is its thread joined, as run() holds that thread until the stop. The scene and
    // caches go after both sides are quiet.
    ~AgainstSampleServer() override {
        dataManager().setHttpClient(nullptr);
        http.reset();  // its open connection would hold the server's stop
        if (game) {
            game->stop();
            serving.join();
        }
        Director::instance().reset();
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
        dataManager().tables = Tables();
    }

    void serve(server::Settings settings = {}) {
        std::string error;
        // A table that fails to load leaves its reason in error, which the assertion prints.
        auto tables = server::Tables::load(resources.root(), error);
        ASSERT_TRUE(tables) << error;
        game = std::make_unique<server::GameServer>(server::World(std::move(*tables), std::move(settings)));
        // Port 0 lets the system pick a free one, so test runs do not clash. bind() returns the
        // port chosen, and the client's address is built from it.
        const auto port = game->bind("127.0.0.1", 0);
        ASSERT_TRUE(port);
        // run() blocks, so it gets a thread of its own while the test's thread steps the client.
        serving = std::thread([this] { game->run(); });
        dataManager().setServerBase("http://127.0.0.1:" + std::to_string(*port));
    }

    OpenScene* open(const std::string& uin) {
        // Set before the scene is made, because the check request names the player by it.
        dataManager().uin = uin;
        auto scene = OpenScene::create();
        EXPECT_TRUE(scene);
        Director::instance().runWithScene(scene);
        Director::instance().step(0);
        // The director keeps the scene alive; the pointer is good until the director is reset.
        return scene.get();
    }

    bool loggedIn() {
        return fake::runUntil(*http, [] { return dataManager().user != nullptr; });
    }

    fake::Resources resources;
    std::unique_ptr<engine::HttpClient> http = engine::HttpClient::create();
    std::unique_ptr<server::GameServer> game;
    std::thread serving;
};

TEST_F(AgainstSampleServer, ANewPlayerCreatesARoleAndComesBackStraightToLogin) {
    serve();
    OpenScene* opening = open("phone 江");
    CreateRole* role = opening->getCreateRole();
    ASSERT_TRUE(fake::runUntil(*http, [&] { return role->isVisible(); }));

    // With the first portrait chosen, the fifth stands at x 787; the tap lands 55 to the right of
    // that.
    fake::tap({787 + 55, 300});  // the fifth portrait
    fake::frames(0.3f);
    ASSERT_EQ(role->getChoose(), 5);
    // The space, ampersand and character of several bytes must survive encoding by the client,
    // decoding by the server and the way back in the login answer.
    role->getNameField()->setString("A & 江");
    fake::tap({835, 77});  // confirm
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(dataManager().user->getName(), "A & 江");
    EXPECT_EQ(dataManager().user->getLevel(), 1);
    EXPECT_FALSE(dataManager().msgs.empty());
    const std::string firstUid = dataManager().uid();

    Director::instance().reset();
    // Cleared so that the next loggedIn() waits for a new login instead of finding the old user.
    dataManager().user.reset();
    // The server is still running and knows this player, so the same name must bring back the same
    // id and role without the role screen.
    opening = open("phone 江");
    ASSERT_TRUE(loggedIn());
    EXPECT_FALSE(opening->getCreateRole()->isVisible());
    EXPECT_EQ(dataManager().uid(), firstUid);
    EXPECT_EQ(dataManager().user->getName(), "A & 江");
}

TEST_F(AgainstSampleServer, AClosedServerShowsItsNotice) {
    server::Settings settings;
    // A notice in the settings is what makes the server answer as closed.
    settings.closedNotice = "Back at noon";
    serve(settings);
    OpenScene* opening = open("phone-1");
    // Gives the text of the first label directly under the opening, or an empty string while there
    // is none, so the wait below can poll it.
    const auto remind = [&] {
        for (const auto& child : opening->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        return std::string();
    };
    ASSERT_TRUE(fake::runUntil(*http, [&] { return !remind().empty(); }));
    EXPECT_EQ(remind(), "Back at noon");
    EXPECT_FALSE(opening->getCreateRole()->isVisible());
    // A closed server leaves the client without a session.
    EXPECT_EQ(dataManager().sessionid(), "");
}

}  // namespace
}  // namespace rpg
