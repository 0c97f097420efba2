/*
 * Runs the friends list against canned server answers and checks its rows, labels, buttons and the
 * profile it opens. open() pushes the list, steps the director once so that it is on screen, and
 * then delivers the answer; later calls to answer() feed the same list again without a new
 * request. Friends stand two to a row, and row index 0 is the bottom one, so the first two friends
 * are found at the highest index. Most tests use a subclass that records the ids it is asked to
 * open, and one also runs the real list through to the profile's own request.
 */
#include <gmock/gmock.h>

#include "ChatFixture.h"
#include "core/Fakes.h"
#include "engine/widgets/Menu.h"
#include "ui/FriendsListScene.h"

namespace rpg::uitest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// The friends list with the profile it would push written down instead: no profile screen is built here.
class RecordingFriendsList final : public FriendsListScene {
public:
    std::vector<std::string> opened;

protected:
    void openProfile(const std::string& uid) override { opened.push_back(uid); }
};

// Ends before the session id, which is added as "&sid=S1" wherever a whole request is needed.
constexpr const char* kListRequest = "type=FriendService.getFriendList&value=1001";

class FriendsListSceneTest : public ChatTest {
protected:
    /// The list pushed over the town and its request answered with `friends`, a JSON array.
    RecordingFriendsList* open(const std::string& friends) {
        auto list = engine::makeNode<RecordingFriendsList>();
        EXPECT_TRUE(list);
        // ASSERT cannot be used in a function that returns a value, so a failure comes back as
        // null and the caller asserts on it.
        if (!list) return nullptr;
        engine::Director::instance().pushScene(list);
        // A step of no time applies the push, so the list is the running scene before its answer
        // arrives.
        engine::Director::instance().step(0);
        answer(R"({"type":"getFriendList","friends":)" + friends + "}");
        // The bare pointer outlives the local reference because the director holds the pushed
        // scene.
        return list.get();
    }

    static void answer(const std::string& body) {
        engine::Director::instance().deliverResponse(fake::answer(body, std::string(kListRequest) + "&sid=S1"));
    }

    static std::string friendsJson(const std::vector<std::array<const char*, 3>>& rows) {
        std::string json = "[";
        // Values go in unescaped, so a name must not hold a quote or a backslash. All three fields
        // are written as strings, the level included.
        for (const auto& [uid, name, level] : rows) {
            if (json.size() > 1) json += ",";
            json += std::string(R"({"frienduid":")") + uid + R"(","name":")" + name + R"(","level":")" + level + "\"}";
        }
        return json + "]";
    }

    /// The texts of a row's two slots: name and level of each, in that order.
    static std::vector<std::string> slotsOf(engine::TableViewCell& cell) {
        std::vector<std::string> texts;
        for (int s = 0; s < 2; ++s) {
            // Both labels are read without a null check, so an empty slot must still have them,
            // with empty text. Slot 0 uses tags 10 and 40, slot 1 uses 11 and 41.
            texts.push_back(cell.getChildByTag<engine::Label>(10 + s)->getString());
            texts.push_back(cell.getChildByTag<engine::Label>(40 + s)->getString());
        }
        return texts;
    }

    static std::vector<engine::MenuItem*> lookButtons(engine::TableViewCell& cell) {
        return allOf<engine::MenuItem>(*cell.getChildByTag(110));
    }
};

TEST_F(FriendsListSceneTest, FiveFriendsFillThreeRowsWithTheFirstTwoOnTop) {
    RecordingFriendsList* list = open(friendsJson({{"2001", "Anna", "12"},
                                                   {"2002", "Bob", "7"},
                                                   {"2003", "Cai", "30"},
                                                   {"2004", "Dai", "41"},
                                                   {"2005", "Eve", "3"}}));
    ASSERT_TRUE(list);
    EXPECT_THAT(sent(), ElementsAre(std::string(kListRequest) + "&sid=S1"));
    ASSERT_EQ(list->table()->cellCount(), 3u);

    // With three rows, index i holds the friends from 2 * (2 - i) on: index 2 starts at friend 0,
    // index 1 at friend 2, and index 0 at friend 4, whose neighbour slot stays empty.
    engine::TableViewCell* top = list->table()->cellAtIndex(2);
    engine::TableViewCell* bottom = list->table()->cellAtIndex(0);
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(slotsOf(*top), (std::vector<std::string>{"Anna", "Lv12", "Bob", "Lv7"}));
    EXPECT_EQ(slotsOf(*list->table()->cellAtIndex(1)), (std::vector<std::string>{"Cai", "Lv30", "Dai", "Lv41"}));
    EXPECT_EQ(slotsOf(*bottom), (std::vector<std::string>{"Eve", "Lv3", "", ""}));
    EXPECT_GT(top->getPositionY(), bottom->getPositionY());

    // Tag 11 is the name in the right slot, which is the left slot's layout moved 490 to the
    // right.
    const auto* name = top->getChildByTag<engine::Label>(11);
    EXPECT_EQ(name->getPosition(), (engine::Point{490 + 150, 10}));
    const auto* level = top->getChildByTag<engine::Label>(40);
    EXPECT_EQ(level->getPosition(), (engine::Point{25, 10}));
    EXPECT_EQ(level->getColor(), (engine::Color3{239, 232, 2}));
    const auto buttons = lookButtons(*top);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->getPosition(), (engine::Point{490 + 300, 5}));
    EXPECT_FLOAT_EQ(buttons[1]->getContentSize().height * buttons[1]->getScale(), 55);
    EXPECT_EQ(lookButtons(*bottom).size(), 1u) << "an empty slot has no button";
}

TEST_F(FriendsListSceneTest, TheLookButtonOpensTheProfileOfTheWholeTenDigitId) {
    // 4294967296 is 2 to the 32nd, one more than an unsigned 32-bit number can hold; an id passed
    // through such a number would come out as 0.
    RecordingFriendsList* list = open(friendsJson({{"4294967296", "Anna", "12"}, {"2002", "Bob", "7"}}));
    ASSERT_TRUE(list);
    const auto buttons = lookButtons(*list->table()->cellAtIndex(0));
    ASSERT_EQ(buttons.size(), 2u);
    tap(centreOf(*buttons[0]));
    tap(centreOf(*buttons[1]));
    EXPECT_THAT(list->opened, ElementsAre("4294967296", "2002"));

    // The real list pushes the profile, which asks for that player's heroes by the whole id.
    auto real = FriendsListScene::create();
    engine::Director::instance().pushScene(real);
    engine::Director::instance().step(0);
    answer(R"({"type":"getFriendList","friends":[{"frienduid":"4294967296","name":"Anna","level":"12"}]})");
    tap(centreOf(*lookButtons(*real->table()->cellAtIndex(0)).front()));
    // The profile pushed by the tap takes over only at this step, and its request is looked for
    // after that.
    engine::Director::instance().step(0);
    EXPECT_NE(running(), real.get());
    EXPECT_THAT(http.bodies(), Contains("type=HeroService.getOtherHeroInfo&value=4294967296&sid=S1"));
}

TEST_F(FriendsListSceneTest, NoFriendsSaysSoAndABadAnswerChangesNothing) {
    RecordingFriendsList* list = open("[]");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->table()->cellCount(), 0u);
    ASSERT_TRUE(list->emptyNote());
    EXPECT_EQ(list->emptyNote()->getString(), "No friends yet.");
    EXPECT_EQ(list->emptyNote()->getPosition(), (engine::Point{512, 290}));
    EXPECT_EQ(list->emptyNote()->getColor(), (engine::Color3{200, 200, 50}));

    // The same list takes a second answer, which must fill the table and hide the note left by the
    // empty one.
    answer(R"({"type":"getFriendList","friends":)" + friendsJson({{"2001", "Anna", "12"}}) + "}");
    EXPECT_EQ(list->table()->cellCount(), 1u);
    EXPECT_FALSE(list->emptyNote()->isVisible());

    // In turn: no friends field, an object in place of the array, a row without its level, and an
    // id given as a number. Each must be refused whole, leaving Anna as the only friend.
    const char* bad[] = {
        R"({"type":"getFriendList"})",
        R"({"type":"getFriendList","friends":{}})",
        R"({"type":"getFriendList","friends":[{"frienduid":"2002","name":"Bob"}]})",
        R"({"type":"getFriendList","friends":[{"frienduid":2002,"name":"Bob","level":"7"}]})",
    };
    for (const char* body : bad) {
        answer(body);
        EXPECT_EQ(list->friends(), (std::vector<FriendsNpc>{{"2001", "Anna", "12"}})) << body;
    }

    // A profile opened from the list comes back to it without a second request.
    engine::Director::instance().pushScene(engine::Scene::create());
    engine::Director::instance().step(0);
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    // Answers are delivered straight to the director, so the one request counted is from the
    // list's first showing; coming back to it adds none.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(FriendsListSceneTest, RowsAndTheSizeOfAShrunkText) {
    // Rows round up: five friends need three, the last half filled.
    const std::pair<std::size_t, unsigned> rows[] = {{0, 0}, {1, 1}, {5, 3}, {6, 3}};
    for (const auto& [friends, expected] : rows) EXPECT_EQ(friendRows(friends), expected) << friends;
    // The sizes fit 15 * 35 = 525 shared among the bytes with the fraction dropped: 525 / 16 gives
    // 32 and 525 / 21 gives 25. At 600 the share falls below 1 and is held there.
    const std::pair<std::size_t, float> sizes[] = {{15, 35}, {16, 32}, {21, 25}, {600, 1}};
    for (const auto& [bytes, expected] : sizes) EXPECT_EQ(friendTextSize(std::string(bytes, 'a')), expected) << bytes;
}

TEST_F(FriendsListSceneTest, ARowShownAgainReadsLvWithASpaceAndShrinksALongName) {
    std::vector<std::array<const char*, 3>> many;
    std::vector<std::string> names;
    // All names are made before the next loop takes their c_str(), since a vector that grew
    // afterwards could move the strings and leave those pointers dangling.
    for (int i = 0; i < 40; ++i) names.push_back(i == 38 ? std::string(21, 'n') : "F" + std::to_string(i));
    for (int i = 0; i < 40; ++i) many.push_back({"3000", names[static_cast<std::size_t>(i)].c_str(), "9"});
    RecordingFriendsList* list = open(friendsJson(many));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->table()->cellCount(), 20u);
    // From the top (friends 0 and 1) to the bottom, where friends 38 and 39 stand in cells used before.
    list->table()->setContentOffset(list->table()->maxContainerOffset());
    engine::TableViewCell* last = list->table()->cellAtIndex(0);
    ASSERT_TRUE(last);
    // A reused cell writes "Lv 9" with a space, where the freshly made cells of the five-friend
    // test read "Lv12".
    EXPECT_EQ(slotsOf(*last), (std::vector<std::string>{std::string(21, 'n'), "Lv 9", "F39", "Lv 9"}));
    EXPECT_EQ(last->getChildByTag<engine::Label>(10)->getFontSize(), 25);
    // Shrinking belongs to the one label: the 21-letter name drops to 25 while its short neighbour
    // keeps 35.
    EXPECT_EQ(last->getChildByTag<engine::Label>(11)->getFontSize(), 35);
    // Still one button per slot, so reuse must not pile new buttons on the old ones.
    EXPECT_EQ(lookButtons(*last).size(), 2u);
}

TEST_F(FriendsListSceneTest, TheFriendsListIsDrawnOnARealSurface) {
    RecordingFriendsList* list =
        open(friendsJson({{"2001", "Anna", "12"}, {"2002", "Bob", "7"}, {"4294967296", "Cai", "30"}}));
    ASSERT_TRUE(list);
    const auto shot = snapshot("friends-list.png");
    // Without an offscreen surface there are no pixels to compare, so the test is skipped and not
    // failed.
    if (!shot) GTEST_SKIP() << "no offscreen GL here";
    EXPECT_EQ(pixelAt(*shot, 900, 30), (engine::Color4{190, 60, 50, 255})) << "the exit button";
    EXPECT_EQ(pixelAt(*shot, 700, 300), (engine::Color4{170, 130, 80, 255})) << "the board";
}

}  // namespace
}  // namespace rpg::uitest
