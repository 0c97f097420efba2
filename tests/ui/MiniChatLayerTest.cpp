/*
 * Drives the chat strip from outside: text is written to the far end of its socket or sent through
 * a sample relay, frames run until the strip has taken it in, and the nodes it drew are read back.
 * The fixture's helpers turn those nodes into plain rows, banner text and request bodies that can
 * be compared by value. Socket input comes in its own time, so the tests wait with framesUntil
 * before they look at what a push did. Two smaller tests call the functions that pick lines and
 * judge area moves directly, without a strip.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "ChatFixture.h"
#include "engine/widgets/Sprite.h"
#include "sample/server/ChatRelay.h"
#include "ui/ChatLine.h"

namespace rpg::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

class MiniChatLayerTest : public ChatTest {
protected:
    /// Each row of the strip: its place and the texts of its labels.
    struct Row {
        engine::Point at;
        std::vector<std::string> texts;
    };
    static std::vector<Row> rowsOf(const MiniChatLayer& strip) {
        std::vector<Row> rows;
        // Rows keep the order of the layer's children, so front() is the lowest row, the one with
        // the newest line.
        for (const auto& row : strip.rowsLayer()->getChildren()) rows.push_back({row->getPosition(), textsOf(*row)});
        return rows;
    }
    /// The text of the banner, or "" when none shows.
    static std::string bannerOf(const MiniChatLayer& strip) {
        const auto texts = textsOf(*strip.bannerLayer());
        return texts.empty() ? std::string() : texts.front();
    }
    std::vector<std::string> requests() const {
        std::vector<std::string> bodies;
        // Bodies of other services are left out, so the push tests can wait for an exact number of
        // requests.
        for (const auto& body : sent())
            if (body.starts_with("type=FubenService")) bodies.push_back(body);
        return bodies;
    }
};

/// The strips of two players on one relay, each with its socket thread beside the main thread.
class MiniChatLayerThreads : public MiniChatLayerTest {};

TEST_F(MiniChatLayerThreads, TwoPlayersOnTheSampleRelayExchangeLinesAndSeeEachOtherComeAndGo) {
    sample::ChatRelay relay;
    std::string error;
    // Port 0 lets the system choose a free port, which relay.port() then gives to both players.
    ASSERT_TRUE(relay.start("127.0.0.1", 0, error)) << error;

    auto mine = MiniChatLayer::create(on(relay.port()));
    ChatConnection::Options theirs = on(relay.port());
    // The relay tells the players apart by uid; movePlayer and the guest text below name Bob by
    // the same 1002.
    theirs.uid = "1002";
    auto other = MiniChatLayer::create(theirs);
    ASSERT_TRUE(mine && other);
    // The static sendMsg and showIn act on the instance set here, which is Li's strip. Bob's strip
    // is not the instance, so his line has to go through other->connection().
    MiniChatLayer::setInstance(mine);
    MiniChatLayer::showIn(*running(), 8);
    const auto connected = [](MiniChatLayer& strip) {
        return strip.connection().state() == ChatConnection::State::Connected;
    };
    ASSERT_TRUE(framesUntil([&] { return connected(*mine) && connected(*other); }));

    // The relay knows a player once its handshake is read: say hello until the other side hears it.
    const auto shows = [](const MiniChatLayer& strip, const std::string& text) {
        // A row needs both a name and a line before index 1 may be read.
        for (const auto& row : rowsOf(strip))
            if (row.texts.size() >= 2 && row.texts[1] == text) return true;
        return false;
    };
    std::size_t hellos = 0;
    // The condition has a side effect: each time framesUntil asks it, one more hello goes out and
    // is counted. Hellos sent before Bob is known may not reach him, but all of them count towards
    // the echoes awaited below.
    ASSERT_TRUE(framesUntil([&] {
        MiniChatLayer::sendMsg(ChatLine::chat("Li", "hello Bob"));
        ++hellos;
        return shows(*other, "hello Bob");
    }));
    // Every hello comes back to its sender; the last of them must be in before Bob's answer can be the newest line.
    const auto echoes = [&] {
        // The projection compares only the content of each Talk. count returns a signed number,
        // hence the cast before it is compared with hellos.
        return static_cast<std::size_t>(std::ranges::count(mine->connection().chats(), "hello Bob", &Talk::content));
    };
    ASSERT_TRUE(framesUntil([&] { return echoes() == hellos; }));
    ASSERT_TRUE(shows(*mine, "hello Bob"));
    EXPECT_EQ(rowsOf(*other).front().texts.front(), "Li: ");

    other->connection().sendMsg(ChatLine::chat("Bob", "hi Li"));
    ASSERT_TRUE(framesUntil([&] { return shows(*mine, "hi Bob") || shows(*mine, "hi Li"); }));
    EXPECT_EQ(rowsOf(*mine).front().texts, (std::vector<std::string>{"Bob: ", "hi Li"}));

    // Bob walks into this area, and his connection closes: to this strip he has come and gone.
    const std::string bob = "1002|40002|9|0|Bob";
    relay.movePlayer("1002", bob, "10001");
    ASSERT_TRUE(framesUntil([&] { return !chatTown.moves.empty(); }));
    // Bob's strip is neither the instance nor in a scene, so dropping this reference ends it and
    // its connection. The relay reports that as a departure.
    other.reset();
    ASSERT_TRUE(framesUntil([&] { return chatTown.moves.size() >= 2; }));
    EXPECT_THAT(chatTown.moves, ElementsAre(Pair(bob, true), Pair(bob, false)));
    relay.stop();
}

TEST_F(MiniChatLayerTest, TheRowsShowTheThreeNewestPublicLinesNewestLowestAndCutALongOne) {
    MiniChatLayer* strip = connectStrip();
    ASSERT_TRUE(strip);
    // Until the first redraw the greeting stands above the rows.
    ASSERT_TRUE(framesUntil([&] { return !rowsOf(*strip).empty(); }));
    EXPECT_EQ(rowsOf(*strip).front().texts, (std::vector<std::string>{"Guide: ", "Welcome! Chat with everyone here."}));

    // The second field is the kind of line, and only kind 1 is public. With the greeting these six
    // make seven kept lines; of the public ones Dai, Cai and Bob fill the rows, while Anna and the
    // greeting are too old.
    far.write("1^1^Anna^one\n1^1^Bob^two\n1^2^Zed^secret\n1^1^Cai^three\n1^1^Dai^four\n1^3^Eve^news\n");
    ASSERT_TRUE(framesUntil([&] { return strip->connection().chats().size() == 7; }));
    // The wait above watches the connection's list, not the rows, so one more frame is run for the
    // strip to redraw from that list.
    engine::Director::instance().step(1.0f / 30);
    const auto rows = rowsOf(*strip);
    ASSERT_EQ(rows.size(), 3u);
    // Rows stand 25 apart, going up from the newest: y is 5, 30 and 55.
    EXPECT_EQ(rows[0].at, (engine::Point{100, 5}));
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"Dai: ", "four"}));
    EXPECT_EQ(rows[1].at, (engine::Point{100, 30}));
    EXPECT_EQ(rows[1].texts, (std::vector<std::string>{"Cai: ", "three"}));
    EXPECT_EQ(rows[2].at, (engine::Point{100, 55}));
    EXPECT_EQ(rows[2].texts, (std::vector<std::string>{"Bob: ", "two"}));

    // A name and text too wide for the strip: the text is boxed into what is left and "..." follows at 770.
    const std::string text(200, 'w');
    far.write("1^1^Fay^" + text + "\n");
    ASSERT_TRUE(framesUntil([&] { return strip->connection().chats().size() == 8; }));
    engine::Director::instance().step(1.0f / 30);
    const auto labels = childrenOf<engine::Label>(*strip->rowsLayer()->getChildren().front());
    // A cut row holds the name, the dots and the text in this order, so its text is at index 2 and
    // not at 1 as in a row that fits.
    ASSERT_EQ(labels.size(), 3u);
    const float nameWidth = labels[0]->getContentSize().width;
    EXPECT_EQ(labels[1]->getString(), "...");
    EXPECT_EQ(labels[1]->getPosition(), (engine::Point{770, 0}));
    EXPECT_EQ(labels[2]->getPosition().x, nameWidth + 10);
    // The text box starts 10 after the name and ends at 760, 10 short of the dots. With a name 60
    // wide it would start at 70 and be 760 - 60 - 10 = 690 wide.
    EXPECT_EQ(labels[2]->getDimensions(), (engine::Size{760 - nameWidth - 10, 28}));
    EXPECT_EQ(labels[2]->getColor(), (engine::Color3{255, 200, 0}));
    EXPECT_EQ(labels[0]->getColor(), (engine::Color3{66, 255, 0}));
}

TEST_F(MiniChatLayerTest, RowsArePublicLinesOnly) {
    const std::vector<Talk> others = {{2, "A", "a"}, {3, "B", "b"}};
    // With no public line the result is empty; other kinds are not used to fill the places.
    EXPECT_THAT(stripLines(others, 3), IsEmpty());
    const std::vector<Talk> mixed = {{1, "A", "a"}, {1, "B", "b"}, {2, "C", "c"}, {1, "D", "d"}, {0, "E", "e"}};
    // Seen from the newest back, E is of kind 0 and C of kind 2, so D and B take the two places
    // and A falls to the limit. The result is newest first, the order in which the rows are
    // stacked upwards.
    EXPECT_THAT(stripLines(mixed, 2), ElementsAre(Talk{1, "D", "d"}, Talk{1, "B", "b"}));
}

TEST_F(MiniChatLayerTest, AMoveCountsAsLeavingWhenItsLeftAreaIsHereEvenIfItsEnteredOneIsToo) {
    struct Case {
        const char* here;
        Huest guest;
        // True when the guest comes in, false when he leaves, empty when neither of his areas is
        // this one.
        std::optional<bool> entering;
    };
    // In these values the area left stands before the one entered: with 10001 here, 10002 then
    // 10001 is an arrival. The left area is decisive when both match, as in the first case. Areas
    // compare as numbers, so "x" reads 0 and does not match 10001.
    const Case cases[] = {
        {"10001", {"d", "10001", "10001"}, false},
        {"10001", {"d", "10002", "10001"}, true},
        {"10001", {"d", "10002", "10003"}, std::nullopt},
        {"10001", {"d", "x", "10001"}, true},
        {"", {"d", "x", "10001"}, false},  // no area and a text id both read 0
    };
    for (const auto& c : cases) EXPECT_EQ(guestEntersArea(c.here, c.guest), c.entering) << c.here;
}

TEST_F(MiniChatLayerTest, EachPushReachesWhatItActsOnWhereverTheStripStands) {
    MiniChatLayer* strip = connectStrip();
    ASSERT_TRUE(strip);
    // The two ids differ so that the requests show which one a push uses: pushes 3 and 5 send 301,
    // push 4 sends 77 and push 6 sends neither.
    dataManager().fubenId = "301";
    dataManager().fubenTeamId = "77";

    // Each push waits for its request before the next is written, so a push that sends nothing
    // fails at its own wait.
    far.write("3\n");
    ASSERT_TRUE(framesUntil([&] { return requests().size() == 1; }));
    far.write("4\n");
    ASSERT_TRUE(framesUntil([&] { return requests().size() == 2; }));
    far.write("5\n");
    ASSERT_TRUE(framesUntil([&] { return requests().size() == 3; }));
    // The strip is taken out of the town while a screen without it runs; a push is handled all the same.
    MiniChatLayer::hideFrom(*running());
    // The strip outlives its place in the scene, so the pointer stays good and showIn can put the
    // same node back at the end.
    ASSERT_EQ(strip->getParent(), nullptr);
    far.write("6\n");
    ASSERT_TRUE(framesUntil([&] { return requests().size() == 4; }));
    EXPECT_THAT(requests(), ElementsAre("type=FubenService.getFubenSelectInfo&value=1001,301&sid=S1",
                                        "type=FubenService.getFubenList&value=1001,77&sid=S1",
                                        "type=FubenService.getFubenSelectInfo&value=1001,301&sid=S1",
                                        "type=FubenService.getFubenReport&value=1001&sid=S1"));

    // On the wire the entered area comes first, the reverse of the order in Huest. 10001^10002 is
    // an arrival in 10001, and 10002^10001 is a departure from it.
    far.write("7^1003|40003|5|0|Cai^10001^10002\n");
    ASSERT_TRUE(framesUntil([&] { return chatTown.moves.size() == 1; }));
    far.write("7^1003|40003|5|0|Cai^10002^10001\n");
    ASSERT_TRUE(framesUntil([&] { return chatTown.moves.size() == 2; }));
    far.write("7^1004|40004|5|0|Dai^20001^20002\n");  // elsewhere: nothing
    // Eve's push follows Dai's on the same socket. Once hers is the third move, Dai's has been
    // read and passed over.
    far.write("7^1005|40004|5|0|Eve^10001^20002\n");
    ASSERT_TRUE(framesUntil([&] { return chatTown.moves.size() == 3; }));
    EXPECT_THAT(chatTown.moves, ElementsAre(Pair("1003|40003|5|0|Cai", true), Pair("1003|40003|5|0|Cai", false),
                                            Pair("1005|40004|5|0|Eve", true)));

    // A rob-the-rich notice reaches that screen only while it runs.
    far.write("8^Wu robs Li\n1^1^Anna^after it\n");
    // Anna's line was written behind the notice, so her row (the second, beside the greeting)
    // shows that the notice has been dealt with. Only then does an empty robTalk.lines mean that
    // it was dropped and is not still on its way.
    ASSERT_TRUE(framesUntil([&] { return rowsOf(*strip).size() == 2; }));
    EXPECT_THAT(robTalk.lines, IsEmpty());
    auto contest = engine::Scene::create();
    contest->setTag(RobTalk::kSceneTag);
    engine::Director::instance().pushScene(contest);
    // A step of no time makes the pushed scene the running one; the same is done after popScene
    // below.
    engine::Director::instance().step(0);
    far.write("8^Wu robs Bo\n");
    ASSERT_TRUE(framesUntil([&] { return !robTalk.lines.empty(); }));
    EXPECT_THAT(robTalk.lines, ElementsAre("Wu robs Bo"));

    // Back in the town the strip shows the list as it stands.
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    MiniChatLayer::showIn(*running(), 8);
    EXPECT_EQ(strip->getParent(), running());
    // These are still the greeting and Anna's line: the rob notices added no row.
    EXPECT_EQ(rowsOf(*strip).size(), 2u);
}

TEST_F(MiniChatLayerTest, ANoticeShowsABannerForFourSecondsThenFadesAndANewOneGetsItsOwnTime) {
    MiniChatLayer* strip = connectStrip();
    ASSERT_TRUE(strip);
    far.write("2^The gate opens\n");
    ASSERT_TRUE(framesUntil([&] { return !bannerOf(*strip).empty(); }));
    EXPECT_EQ(bannerOf(*strip), "The gate opens");
    const auto pictures = childrenOf<engine::Sprite>(*strip->bannerLayer());
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->getPosition(), (engine::Point{213, 440}));
    EXPECT_EQ(pictures[1]->getPosition(), (engine::Point{801, 440}));
    EXPECT_EQ(pictures[1]->getScaleX(), -1);
    const auto label = childrenOf<engine::Label>(*strip->bannerLayer()).front();
    EXPECT_EQ(label->getPosition(), (engine::Point{512, 443}));
    EXPECT_EQ(label->getAnchorPoint(), (engine::Point{0.5f, 0}));

    // At 4.15 s the four full seconds are over and the fade is under way; another 0.3 s makes
    // 4.45, when the text must be gone too.
    advance(4.15f);
    EXPECT_LT(strip->bannerLayer()->getOpacity(), 255) << "fading";
    advance(0.3f);
    EXPECT_EQ(bannerOf(*strip), "");

    // A later notice shows in full, and one that comes while it shows keeps the banner for its own four seconds.
    far.write("2^Rain in the valley\n");
    ASSERT_TRUE(framesUntil([&] { return !bannerOf(*strip).empty(); }));
    // The fade before this lowered the layer's opacity, so a new notice has to set it back to 255
    // or it would not show in full.
    EXPECT_EQ(strip->bannerLayer()->getOpacity(), 255);
    advance(2);
    far.write("2^Snow on the peak\n");
    ASSERT_TRUE(framesUntil([&] { return bannerOf(*strip) == "Snow on the peak"; }));
    // Five seconds have now passed since the rain notice, whose time would have ended at four, but
    // only three since the snow one. The 1.5 s further on bring the snow notice to 4.5 and end it.
    advance(3);
    EXPECT_EQ(bannerOf(*strip), "Snow on the peak");
    EXPECT_EQ(strip->bannerLayer()->getOpacity(), 255);
    advance(1.5f);
    EXPECT_EQ(bannerOf(*strip), "");
}

TEST_F(MiniChatLayerTest, WithoutAStripALineGoesNowhereAndNothingBreaks) {
    // A strip left over from another test would receive the calls below and make this test
    // meaningless.
    ASSERT_EQ(MiniChatLayer::getInstance(), nullptr);
    MiniChatLayer::sendMsg(ChatLine::notice("lost"));
    MiniChatLayer::showIn(*running(), 8);
    MiniChatLayer::hideFrom(*running());
    EXPECT_TRUE(running()->getChildren().empty());
}

TEST_F(MiniChatLayerTest, TheStripIsDrawnOnARealSurface) {
    MiniChatLayer* strip = connectStrip();
    ASSERT_TRUE(strip);
    far.write("1^1^Anna^Who goes to the tower tonight?\n2^Li found the Jade Ring\n");
    // Both lines come over one socket but are drawn in different layers, so the wait asks for
    // both. The two rows are the greeting and Anna's line.
    ASSERT_TRUE(framesUntil([&] { return !bannerOf(*strip).empty() && rowsOf(*strip).size() == 2; }));
    const auto shot = snapshot("chat-strip.png");
    if (!shot) GTEST_SKIP() << "no offscreen GL here";
    EXPECT_EQ(pixelAt(*shot, 610, 100), (engine::Color4{40, 40, 110, 255})) << "the strip's panel";
    EXPECT_EQ(pixelAt(*shot, 40, 50), (engine::Color4{40, 150, 90, 255})) << "the chat button";
    EXPECT_EQ(pixelAt(*shot, 300, 460), (engine::Color4{120, 80, 40, 255})) << "the banner's left scroll";
}

}  // namespace
}  // namespace rpg::uitest
