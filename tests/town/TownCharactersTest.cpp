// The walking characters of the town: their looks, their walks and another player's two buttons, whose duel
// request goes to a game server on loopback.

#include <gtest/gtest.h>

#include "../core/GameServerFixture.h"
#include "TownFixture.h"

namespace rpg::towntest {
namespace {

// Parses the JSON against the game's tables as loaded. A record that does not parse fails the test
// without ending it, and an empty user is returned so that the caller can go on.
VUser walker(const std::string& json) {
    const auto reader = JsonReader::parse(json);
    auto user = VUser::init(reader, dataManager().tables);
    EXPECT_TRUE(user) << json;
    return user ? *user : VUser();
}

// The cache hands out shared frames, so this asks whether the sprite shows the very frame stored
// under that name, not one that merely looks alike.
bool showsFrame(const engine::Sprite& sprite, const std::string& frame) {
    return sprite.getDisplayFrame() == engine::SpriteFrameCache::instance().spriteFrameByName(frame);
}

using TownCharacters = TownTest;

TEST_F(TownCharacters, OnFootOrOnAMountTheyStandAtTheirHeights) {
    enterTown();
    struct Case {
        const char* car;
        bool mounted;
        int speed;
        float bodyY, nameY;
    };
    // The mount's 60 + 6 = 66 replaces the body's height on foot, -8, but is added to the name's:
    // 170 + 66 = 236. An empty, negative or unknown mount gives the same figures as "0".
    const Case cases[] = {
        {"3101", true, 300, 66, 236},  // lifted by the mount's height 60 and high 6
        {"0", false, 200, -8, 170},   {"", false, 200, -8, 170},
        {"-4", false, 200, -8, 170},  {"9999", false, 200, -8, 170},  // a mount the table does not know: on foot
    };
    for (const auto& c : cases) {
        auto character = NpcSprite::create();
        character->setNpc(walker(std::string(R"({"name":"Lan","mid":"1001","level":"25","car":")") + c.car + R"("})"),
                          false);
        EXPECT_EQ(character->hasCar(), c.mounted) << c.car;
        EXPECT_EQ(character->getSpeed(), c.speed) << c.car;
        EXPECT_EQ(character->getShadow()->isVisible(), !c.mounted) << c.car;
        // Fatal, unlike the checks around it, because the next line dereferences the body.
        ASSERT_NE(character->getBody(), nullptr);
        EXPECT_EQ(character->getBody()->getPositionY(), c.bodyY) << c.car;
        EXPECT_EQ(character->getNameLabel()->getPositionY(), c.nameY) << c.car;
    }
}

TEST_F(TownCharacters, NamesTakeTheColourOfTheLevelAndAnUnknownModelHasNoBody) {
    enterTown();
    struct Case {
        const char* level;
        engine::Color3 color;
    };
    // The cases sit on the edges: 20 is the first level with a colour, 120 the last, and 121 falls
    // back to the white of the low levels.
    const Case cases[] = {
        {"19", {255, 255, 255}}, {"20", {0, 255, 0}}, {"120", {227, 108, 10}}, {"121", {255, 255, 255}}};
    for (const auto& c : cases) {
        auto character = NpcSprite::create();
        character->setNpc(walker(std::string(R"({"name":"Lan","mid":"1001","level":")") + c.level + R"("})"), false);
        EXPECT_EQ(character->getNameLabel()->getColor(), c.color) << c.level;
    }
    // A model without a body must still get its name and be able to walk. The 100 units ahead of
    // it take about half a second at the speed on foot, 200, so one second is enough to arrive.
    auto stranger = NpcSprite::create();
    stranger->setNpc(walker(R"({"name":"Who","mid":"5555","level":"3"})"), false);
    EXPECT_EQ(stranger->getBody(), nullptr);
    ASSERT_NE(stranger->getNameLabel(), nullptr);
    stranger->setPosition(200, 40);
    map->getCharacterLayer()->addChild(stranger);
    stranger->runTo({300, 40});
    wait(1);
    EXPECT_EQ(stranger->getPosition(), (engine::Point{300, 40}));
}

TEST_F(TownCharacters, ANameLongerThanItsPlateIsCutBetweenCharacters) {
    enterTown();
    std::string endless;
    for (int i = 0; i < 900; ++i) endless += "侠";
    // The Chinese character takes three bytes in UTF-8, so its name is 2700 bytes long and a cut
    // by bytes could split a character. The W takes one byte and tries the same cut on plain
    // letters.
    const std::pair<std::string, std::size_t> names[] = {{endless, 3},
                                                         {std::string(900, 'W'), 1}};  // bytes a character
    for (const auto& [name, bytes] : names) {
        auto character = NpcSprite::create();
        character->setNpc(walker(R"({"name":")" + name + R"(","mid":"1001","level":"25"})"), false);
        const auto* label = dynamic_cast<const engine::Label*>(character->getNameLabel());
        ASSERT_NE(label, nullptr);
        const std::string& shown = label->getString();
        EXPECT_FALSE(shown.empty());
        EXPECT_TRUE(name.starts_with(shown));
        EXPECT_EQ(shown.size() % bytes, 0u) << "whole characters";
        EXPECT_LE(label->getTextSize().width, NpcSprite::kNamePlateWidth);
        // The lower bound keeps the cut from being too eager: the room left over must be less than
        // one character's size.
        EXPECT_GT(label->getTextSize().width, NpcSprite::kNamePlateWidth - NpcSprite::kNameSize)
            << "and no shorter than it must";
    }
    auto plain = NpcSprite::create();
    plain->setNpc(walker(R"({"name":"Lan Ling","mid":"1001","level":"25"})"), false);
    EXPECT_EQ(dynamic_cast<const engine::Label*>(plain->getNameLabel())->getString(), "Lan Ling");
}

TEST_F(TownCharacters, AnAreaAnswerBringsEachPlayerOnceAndNoMoreThanTheTownKeeps) {
    enterTown();
    std::string users;
    for (int i = 0; i < 60; ++i) {
        users += std::string(users.empty() ? "" : ",") + R"({"id":")" + std::to_string(100 + i) + R"(","name":"W)" +
                 std::to_string(i) + R"(","mid":"1001","level":"25"})";
    }
    // Both entries carry id 21 under different names. The id decides who is the same player, so
    // one walker results.
    answer(R"({"type":"getUserRound","user":[{"id":"21","name":"Lan","mid":"1001","level":"25"},)"
           R"({"id":"21","name":"Lan again","mid":"1001","level":"25"}]})");
    EXPECT_EQ(others().size(), 1u) << "a player already walking is not added again";
    // With Lan, 61 players have now come, under ids that do not repeat. Lan and then W0 have to
    // go, so the limit lies below 60 and the earliest leave first.
    answer(R"({"type":"getUserRound","user":[)" + users + "]}");
    EXPECT_EQ(others().size(), NpcsPath::kMaxWalkers);
    EXPECT_EQ(named("Lan"), nullptr) << "the first to come made way";
    EXPECT_NE(named("W59"), nullptr);
    EXPECT_EQ(named("W0"), nullptr);
}

TEST_F(TownCharacters, AWalkFacesItsTargetAndASecondOneKeepsTheStride) {
    enterTown();
    auto* body = hero->getBody();
    ASSERT_NE(body, nullptr);
    // The walk returns its duration in seconds.
    EXPECT_FLOAT_EQ(hero->runTo({900, 70}), 2.0f);
    EXPECT_EQ(body->getScaleX(), 1);
    play(0.12f);
    // Fatal, since the turn below proves nothing unless the stride has already left its first
    // frame.
    ASSERT_TRUE(showsFrame(*body, "42001z (2).png"));
    // Turned round mid-walk: the stride goes on rather than starting over.
    hero->runTo({100, 70});
    EXPECT_EQ(body->getScaleX(), -1);
    // One frame is too short to reach the second picture again, so a stride that had started over
    // would show the first.
    frames(1);
    EXPECT_TRUE(showsFrame(*body, "42001z (2).png"));
    EXPECT_TRUE(hero->isMoving());

    // Straight up is mirrored; a walk to where he stands takes no time and ends at once.
    hero->stop();
    // Read after the stop, so that the next target differs in height alone. With no sideways
    // distance the body faces as it does for a walk to the left.
    const engine::Point here = hero->getPosition();
    hero->runTo({here.x, here.y + 50});
    EXPECT_EQ(body->getScaleX(), -1);
    hero->stop();
    EXPECT_FLOAT_EQ(hero->runTo(hero->getPosition()), 0);
    frames(2);
    EXPECT_FALSE(hero->isMoving());
    EXPECT_TRUE(showsFrame(*body, "42001z (1).png"));
}

TEST_F(TownCharacters, WanderersGoToTheNpcsOrAnywhereAndPause) {
    enterTown();
    map->changeNpc("23|1001|30|0|Kai", true);
    auto* kai = named("Kai");
    ASSERT_NE(kai, nullptr);
    // The target is only asked for, not walked to, and asked many times because the choice varies.
    // The spots before the NPCs lie at height 140, just above the open range's 139, so the two
    // kinds cannot be confused.
    for (int i = 0; i < 200; ++i) {
        const engine::Point to = kai->findTarget();
        // In front of Mo or the bandit, or anywhere in the area.
        const bool atNpc = (to.x == 300 || to.x == 900) && to.y == 140;
        const bool anywhere = to.x >= 100 && to.x <= 4099 && to.y >= 20 && to.y <= 139;
        EXPECT_TRUE(atNpc || anywhere) << to.x << "," << to.y;
    }
    // He sets off within nine seconds and, between walks, pauses.
    EXPECT_FALSE(kai->isMoving());
    bool walked = false;
    // Ten seconds at 30 frames each, one second more than the longest pause, and the loop ends at
    // his first step.
    for (int i = 0; i < 10 * 30 && !walked; ++i) {
        frames(1);
        walked = kai->isMoving();
    }
    EXPECT_TRUE(walked);
}

class TownDuel : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        dataManager().setServerBase(server.base());
    }
    void TearDown() override {
        // The data manager holds a plain pointer to the client, which this fixture owns, so it is
        // taken back before the client stops and is destroyed.
        dataManager().setHttpClient(nullptr);
        real->stop();
        TownTest::TearDown();
    }
    bool runUntil(const std::function<bool()>& done) { return fake::runUntil(*real, done); }

    fake::GameServer server;
    std::unique_ptr<engine::HttpClient> real = engine::HttpClient::create();
};

TEST_F(TownDuel, AnotherPlayersDuelButtonChallengesHimOnce) {
    enterTown();
    // Put in only after the town is entered, so that the requests made on entering do not go
    // through it.
    dataManager().setHttpClient(real.get());
    server.answer("RankPKService.meetPk",
                  {R"({"type":"meetPk","ck":{"power":"40","level":"5","physical":"9","exp":"77"},"call":2})"});
    map->changeNpc("23|1001|30|0|Kai", true);
    auto* kai = named("Kai");
    // He would otherwise wander off from the spot where the taps are aimed.
    kai->stopAllActions();
    kai->setPosition(600, 60);
    tap(600, 120);
    ASSERT_EQ(map->getSelected(), kai);
    wait(0.6f);  // the buttons have risen
    // The button's offset from his position, (-80, 107), plus 30 each way to land inside it: (550,
    // 197).
    const engine::Point duel{600 - 80 + 30, 60 + 107 + 30};
    tap(duel.x, duel.y);
    tap(duel.x, duel.y);  // pressed again before the answer: nothing more goes out
    // The power from the answer shows that it has been taken in, so the count below is read after
    // both presses had their chance to send.
    ASSERT_TRUE(runUntil([&] { return dataManager().user->getPower() == "40"; }));
    EXPECT_EQ(server.bodiesOf("RankPKService.meetPk").size(), 1u);
    EXPECT_EQ(server.bodiesOf("RankPKService.meetPk").front(), "type=RankPKService.meetPk&value=7001,23");
    EXPECT_EQ(dataManager().user->getLevel(), 5);
    EXPECT_EQ(dataManager().user->getExp(), 77);
    // The answer's call of 2 makes the line tell of a defeat.
    EXPECT_EQ(scene->getCallLine(), "0-,2^Hero fell to Bandit.^0\n");

    // Answered, the next press goes out again: the buttons stay open until the next tap on the town.
    tap(duel.x, duel.y);
    // Waits on the server's count, because a second identical answer would change nothing in the
    // user.
    ASSERT_TRUE(runUntil([&] { return server.bodiesOf("RankPKService.meetPk").size() == 2; }));
}

// The town's small pack has no pop-up backdrop: the profile is asked for by its name, and the town stays.
TEST_F(TownCharacters, TheProfileButtonAsksForThatPlayersProfile) {
    enterTown();
    // Opened before the tap, since the log is the only place where the request for the profile
    // shows.
    rendertest::LogCapture log;
    map->changeNpc("23|1001|30|0|Kai", true);
    auto* kai = named("Kai");
    kai->stopAllActions();
    kai->setPosition(600, 60);
    tap(600, 120);
    wait(0.6f);
    tap(600 + 50 + 30, 60 + 107 + 30);
    // Carries out a scene change that may be waiting, so that the next check would notice if the
    // town had been left.
    director().applyPendingSwitch();
    EXPECT_EQ(director().getRunningScene(), scene.get());
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("OtherInfoScene") != std::string::npos; }));
}

}  // namespace
}  // namespace rpg::towntest
