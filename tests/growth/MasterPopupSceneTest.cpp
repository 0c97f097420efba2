/*
 * Checks how a master's relation, its cap and the learned skills decide what can be taught, first
 * as plain functions and then through the popup. In the scene tests a tap sends a request, and
 * answered() has to run before its effect on the layer is checked. Some tests play against a
 * server that keeps a player, others against canned answers, which allow malformed lists and
 * extreme numbers. A gift button rests after a tap, so time must be advanced before it can be used
 * again.
 */
#include <limits>

#include <gmock/gmock.h>

#include "GrowthFixture.h"
#include "growth/MasterLayer.h"
#include "growth/MasterPopupScene.h"
#include "growth/MasterRules.h"

namespace rpg::growthtest {
namespace {

using ::testing::SizeIs;

// A family is the skill's id without its last digit: learning 1234 adds 123, so 1239 counts as
// learned. Families are compared whole: 231 gives 23, which is part of 123 but not equal to it.
TEST(MasterRules, ALearnedSkillMarksItsOwnFamilyOnly) {
    LearnedSkills learned;
    for (const char* id : {"1234", "5678"}) learned.add(id);
    struct Case {
        const char* skill;
        bool learned;
    };
    const Case cases[] = {
        {"1239", true},    // the same skill at another level
        {"1230", true},    //
        {"5671", true},    //
        {"231", false},    // 23 is no family of the list, however it reads inside 123
        {"12", false},     // nor is 1
        {"12341", false},  // nor 1234
        {"", false},      {"x", false},
    };
    for (const Case& one : cases) EXPECT_EQ(learned.has(one.skill), one.learned) << one.skill;

    learned.add("5121");
    EXPECT_TRUE(learned.has("5129"));
    EXPECT_FALSE(learned.has("1215"));
}

TEST(MasterRules, TheGateWeighsTheClampedRelationAgainstTheNeed) {
    LearnedSkills learned;
    learned.add("1234");
    // Being learned is decided first: a relation of 1000 also meets the need of 0, yet the gate
    // says Learned and not Learnable.
    EXPECT_EQ(learnGate(learned, "1239", 0, 1000), LearnGate::Learned);
    EXPECT_EQ(learnGate(learned, "4561", 100, 80), LearnGate::TooLow);
    // The need is inclusive: a relation equal to it is enough.
    EXPECT_EQ(learnGate(learned, "4561", 100, 100), LearnGate::Learnable);
    // A relation of 900 under a cap of 500 is 500, short of a need of 600.
    EXPECT_EQ(learnGate(learned, "4561", 600, shownRelation(900, 500)), LearnGate::TooLow);
    EXPECT_EQ(shownRelation(620.7, 500), 500);
    // A fraction is dropped, so 80.9 shows as 80 and not 81.
    EXPECT_EQ(shownRelation(80.9, 500), 80);

    EXPECT_EQ(gainText(0), 40040);
    EXPECT_EQ(gainText(1), 40040);
    EXPECT_EQ(gainText(2), 40041);
}

// Rows start 60 apart (460 for row 0, 160 for row 5), but a tap counts only while dy is below 57,
// which leaves a strip between rows that hits nothing. The edges themselves miss: dx 0 and dy 57
// are outside, dx 199 with dy 56 is inside.
TEST(MasterRules, ARowIsHitStrictlyInsideItsArea) {
    EXPECT_EQ(MasterListShape::rowAt(5), (engine::Point{30, 160}));
    EXPECT_EQ(MasterListShape::hit({30, 470}, 6), std::nullopt);        // dx 0
    EXPECT_EQ(MasterListShape::hit({60, 460 + 57}, 6), std::nullopt);   // dy 57
    EXPECT_EQ(MasterListShape::hit({30 + 199, 460 + 56}, 6), 0);        // dx 199, dy 56
    EXPECT_EQ(MasterListShape::hit({100, 160 + 20}, 5), std::nullopt);  // row 5 not shown
    EXPECT_EQ(MasterListShape::hit({100, 160 + 20}, 6), 5);
}

class MasterPopupSceneTest : public GrowthTest {
protected:
    // Runs anew before each test's body, as gtest builds a fixture per test. EXPECT is used
    // because ASSERT contains a return that a constructor cannot compile.
    MasterPopupSceneTest() { EXPECT_TRUE(dataManager().loadConfig(Table::Master)); }

    // Opens the popup over the town and lets the list's answer arrive, so the caller gets a filled
    // layer. Call serve() and login() first.
    MasterPopupScene* openMasters() {
        auto* scene = openOverTown<MasterPopupScene>(ScreenId::Master);
        EXPECT_NE(scene, nullptr);
        answered();
        return scene;
    }

    /// A tap on row `slot` of the shown page.
    static void tapRow(int slot) { tap(MasterListShape::rowAt(slot) + engine::Point{100, 28}); }

    static std::string relation(int shown, int cap) {
        return text(40033) + std::to_string(shown) + "/" + std::to_string(cap);
    }

    // Reads the relation the server holds, to tell a real change from one made only on the client.
    // A master without an entry counts as 0.
    std::int64_t serverRelation(const std::string& master) {
        const auto player = onServerNow();
        const auto found = player.masterRelations.find(master);
        return found == player.masterRelations.end() ? 0 : found->second;
    }
};

TEST_F(MasterPopupSceneTest, SilverRaisesTheRelationUntilTheMasterTeachesItsSkill) {
    serve(30);
    login();
    MasterPopupScene* scene = openMasters();
    MasterLayer& layer = *scene->layer();
    ASSERT_TRUE(layer.loaded());
    ASSERT_THAT(layer.masters(), SizeIs(7));
    // Seven masters at six rows a page make two pages, the second with a single row.
    EXPECT_EQ(layer.pageLabel()->getString(), "1/2");
    EXPECT_FALSE(layer.leftArrow()->isEnabled());
    EXPECT_TRUE(layer.rightArrow()->isEnabled());
    EXPECT_THAT(layer.listLayer()->getChildren(), SizeIs(6));
    EXPECT_EQ(layer.selection()->getPosition(), (engine::Point{30, 460}));
    EXPECT_EQ(layer.current()->row.text("name"), "Abbot Kong");
    EXPECT_EQ(layer.relationLabel()->getString(), relation(0, 300));
    EXPECT_EQ(layer.statusLabel(1)->getString(), text(40039));
    EXPECT_FALSE(layer.learnButton(1)->isEnabled());
    EXPECT_NE(labelOf(*layer.page(1), text(40032) + "60"), nullptr);
    for (int kind = 1; kind <= 4; ++kind) EXPECT_TRUE(layer.addButton(kind)->isEnabled()) << kind;
    EXPECT_TRUE(layer.panel(MasterLayer::Silver)->isVisible());
    EXPECT_FALSE(layer.panel(MasterLayer::Gold)->isVisible());

    // Sage Zhu, the third row, needs a relation of 10 for his first skill.
    tapRow(2);
    EXPECT_EQ(layer.selection()->getPosition(), (engine::Point{30, 340}));
    ASSERT_EQ(layer.current()->row.text("id"), "70003");
    EXPECT_EQ(layer.relationLabel()->getString(), relation(0, 400));
    const std::int64_t silver = onServerNow().silver;
    tap(*layer.addButton(1));
    // Had both taps gone out, the relation would be 20 and the silver down by 2000; the checks
    // below find 10 and 1000.
    tap(*layer.addButton(1));  // resting: no second request
    answered();
    EXPECT_EQ(layer.relationLabel()->getString(), relation(10, 400));
    EXPECT_NE(labelOf(*scene, text(40040) + "10"), nullptr);
    EXPECT_EQ(onServerNow().silver, silver - 1000);
    EXPECT_EQ(serverRelation("70003"), 10);
    EXPECT_EQ(dataManager().user->getSilver(), std::to_string(silver - 1000));
    // 10 meets the need of 10 exactly. The lesson opens with the gift's answer, before time is
    // advanced past the gift button's rest.
    ASSERT_TRUE(layer.learnButton(1)->isEnabled());
    EXPECT_FALSE(layer.statusLabel(1)->isVisible());
    advance(MasterLayer::kColdSeconds + 0.1F);
    EXPECT_TRUE(layer.addButton(1)->isEnabled());

    tap(*layer.learnButton(1));
    answered();
    EXPECT_EQ(layer.statusLabel(1)->getString(), text(40038));
    EXPECT_TRUE(layer.statusLabel(1)->isVisible());
    EXPECT_FALSE(layer.learnButton(1)->isEnabled());
    const auto skills = onServerNow().skills;
    EXPECT_TRUE(std::ranges::any_of(skills, [](const auto& card) { return card.mid == "5331"; }));

    // The other page: his second skill needs 150.
    tap(*layer.bookButton(2));
    EXPECT_TRUE(layer.showingSecond());
    EXPECT_TRUE(layer.page(2)->isVisible());
    EXPECT_FALSE(layer.page(1)->isVisible());
    EXPECT_EQ(layer.openBook()->getPosition(), (engine::Point{694, 89}));
    EXPECT_EQ(layer.statusLabel(2)->getString(), text(40039));
    advance(1);
    ASSERT_TRUE(shoot("masters"));
    tap(*layer.bookButton(1));
    EXPECT_EQ(layer.openBook()->getPosition(), (engine::Point{551, 89}));

    // The gold tab, then the second page of the list, with its one master chosen.
    tap(*layer.tab(MasterLayer::Gold));
    EXPECT_FALSE(layer.tab(MasterLayer::Gold)->isEnabled());
    EXPECT_TRUE(layer.panel(MasterLayer::Gold)->isVisible());
    EXPECT_FALSE(layer.panel(MasterLayer::Silver)->isVisible());
    tap(*layer.rightArrow());
    EXPECT_EQ(layer.pageLabel()->getString(), "2/2");
    EXPECT_THAT(layer.listLayer()->getChildren(), SizeIs(1));
    // Turning the page also chooses a master on it, so the current one changes without a tap on a
    // row.
    EXPECT_EQ(layer.current()->row.text("name"), "Frost Lord");
    EXPECT_FALSE(layer.rightArrow()->isEnabled());
    EXPECT_TRUE(layer.leftArrow()->isEnabled());

    // Entering again asks for the list, which replaces the one shown and keeps what was learned.
    scene->onEnter();
    answered();
    // Seven and not fourteen: the new answer does not add to the old list.
    EXPECT_THAT(layer.masters(), SizeIs(7));
    EXPECT_EQ(layer.masters()[2].relation, 10);
    EXPECT_TRUE(layer.learned().has("5331"));

    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(sceneCount(), 1);
    EXPECT_THAT(missingResources(), ::testing::IsEmpty());
}

TEST_F(MasterPopupSceneTest, ARefusedGiftOrLessonChangesNothingAndTheButtonsComeBack) {
    serve(30);
    // The first button's gift costs 1000 silver, as the test above shows, so 500 cannot pay for
    // it. The relation must stay 0 both on the label and on the server.
    login([](server::Player& player) { player.silver = 500; });
    MasterLayer& layer = *openMasters()->layer();
    tap(*layer.addButton(1));
    answered();
    EXPECT_EQ(layer.relationLabel()->getString(), relation(0, 300));
    EXPECT_EQ(serverRelation("70001"), 0);
    advance(MasterLayer::kColdSeconds + 0.1F);
    EXPECT_TRUE(layer.addButton(1)->isEnabled());
}

TEST_F(MasterPopupSceneTest, GatesFollowTheLearnedFamiliesAndTheClampedRelationAndGainsGoToTheMasterAsked) {
    serveAnswers();
    // Replaces the table the fixture loaded. One has no second skill; Two needs 100 for its first
    // skill and nothing for its second; Three needs 600 under a cap of 500, so no relation can
    // open its lesson.
    dataManager().tables.loadText(Table::Master,
                                  "note^id^name^iconId^skill1^skill2^need1^need2^allrelation\n"
                                  "m^81^One^42006^1239^0^0^0^500\n"
                                  "m^82^Two^42006^4561^231^100^0^500\n"
                                  "m^83^Three^42006^4561^0^600^0^500\n");
    // mid picks the table row, while id is what requests send back: Two is mid 82 and id 12. No
    // row has the id 99.
    const std::string masters = R"("masters":[{"mid":"81","id":"11","relation":"620"},)"
                                R"({"mid":"82","id":"12","relation":"80"},{"mid":"83","id":"13","relation":"900"},)"
                                R"({"mid":"99","id":"14","relation":"1"}])";
    // Answers are used in order: the first opening gets the list with the bare number 5, and
    // entering again gets the list made of strings.
    answers->answer("MasterService.getMasterInfo",
                    {R"({"type":"getMasterInfo","skills":["1234",5],)" + masters + "}",
                     R"({"type":"getMasterInfo","skills":["1234","5678"],)" + masters + "}"});
    // One answer with three gains, 35 in all. k picks the notice's text as in gainText: 1 and 0
    // give 40040, 2 gives 40041.
    answers->answer("MasterService.add",
                    {R"({"type":"add","add":[{"k":"1","v":"10"},{"k":"2","v":"20"},{"k":"0","v":"5"}]})"});
    answers->answer("MasterService.learn", {R"({"msg":"49726"})", R"({"type":"learn","skill":"4561"})"});
    auto* scene = open<MasterPopupScene>(ScreenId::Master);
    ASSERT_NE(scene, nullptr);
    answered();
    MasterLayer& layer = *scene->layer();
    // A learned list with a number in it is dropped whole.
    EXPECT_FALSE(layer.loaded());
    EXPECT_FALSE(layer.addButton(1)->isEnabled());
    EXPECT_EQ(layer.pageLabel()->getString(), "");
    scene->onEnter();
    answered();
    ASSERT_TRUE(layer.loaded());
    // The master without a row is left out.
    ASSERT_THAT(layer.masters(), SizeIs(3));
    EXPECT_EQ(layer.pageLabel()->getString(), "1/1");
    EXPECT_FALSE(layer.rightArrow()->isEnabled());

    // One: 1239 is of the family of 1234; the relation is shown within its cap; no second skill.
    EXPECT_EQ(layer.relationLabel()->getString(), relation(500, 500));
    EXPECT_EQ(layer.statusLabel(1)->getString(), text(40038));
    EXPECT_FALSE(layer.learnButton(1)->isEnabled());
    EXPECT_TRUE(layer.bookButton(2)->isVisible());
    tap(*layer.bookButton(2));
    EXPECT_TRUE(layer.page(2)->isVisible());
    // The table's 0 stands for no second skill, so no lesson is offered even though the need of 0
    // is met. The page can still be opened.
    EXPECT_EQ(layer.statusLabel(2)->getString(), "");
    EXPECT_FALSE(layer.learnButton(2)->isEnabled());

    // Two: 80 is short of 100; 231 is no family of the list (23 reads inside 123, yet it is not learned).
    tapRow(1);
    EXPECT_FALSE(layer.showingSecond());
    EXPECT_EQ(layer.statusLabel(1)->getString(), text(40039));
    EXPECT_FALSE(layer.learnButton(1)->isEnabled());
    EXPECT_TRUE(layer.learnButton(2)->isEnabled());

    // Three: 900 held at 500 is short of 600.
    tapRow(2);
    EXPECT_EQ(layer.statusLabel(1)->getString(), text(40039));

    // Gifts asked for Two arrive while Three is chosen: they go to Two, their notices half a second apart.
    tapRow(1);
    tap(*layer.addButton(1));
    tapRow(2);
    answered();
    // 80 + 10 + 20 + 5 = 115. Three keeps its 900 here: the cap of 500 applies to the label and
    // the gate, not to the stored relation.
    EXPECT_EQ(layer.masters()[1].relation, 115);
    EXPECT_EQ(layer.masters()[2].relation, 900);
    EXPECT_EQ(layer.relationLabel()->getString(), relation(500, 500));
    // The notices come at 0, 0.5 and 1 second, so the next one must still be absent before time is
    // advanced.
    EXPECT_NE(labelOf(*scene, text(40040) + "10"), nullptr);
    EXPECT_EQ(labelOf(*scene, text(40041) + "20"), nullptr);
    advance(0.5F);
    EXPECT_NE(labelOf(*scene, text(40041) + "20"), nullptr);
    EXPECT_EQ(labelOf(*scene, text(40040) + "5"), nullptr);
    advance(0.5F);
    EXPECT_NE(labelOf(*scene, text(40040) + "5"), nullptr);
    // The request names Two by its id, 12. The answer names no master at all, so the gains can
    // reach Two only if the layer remembers whom it asked for, the choice having moved to Three by
    // then.
    EXPECT_EQ(requestsOf("MasterService.add").front(), "type=MasterService.add&value=7001,12,1&sid=S1");

    // Two now teaches its first skill; a refused lesson leaves the button for another try.
    tapRow(1);
    EXPECT_EQ(layer.relationLabel()->getString(), relation(115, 500));
    ASSERT_TRUE(layer.learnButton(1)->isEnabled());
    tap(*layer.learnButton(1));
    answered();
    // The refusal teaches nothing and must not close the lesson, since 115 still meets the need of
    // 100.
    EXPECT_TRUE(layer.learnButton(1)->isEnabled());
    tap(*layer.learnButton(1));
    answered();
    EXPECT_EQ(layer.statusLabel(1)->getString(), text(40038));
    EXPECT_FALSE(layer.learnButton(1)->isEnabled());
    EXPECT_EQ(requestsOf("MasterService.learn").back(), "type=MasterService.learn&value=7001,12,1&sid=S1");

    // The exit closes whatever step holds the taps, and sends nothing as it closes.
    dataManager().guiding = true;
    guide().setCurrentStep(700001);
    const std::size_t sent = answers->bodies().size();
    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(sceneCount(), 1);
    EXPECT_EQ(answers->bodies().size(), sent);
}

TEST_F(MasterPopupSceneTest, AGiftStopsTheRelationAtTheEndsOfItsRange) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    struct GiftCase {
        // Text, because it goes into the JSON as a string and may have more digits than 64 bits
        // hold; the second case has 23 and is held at kMost.
        const char* relation;
        const char* gains;
        std::int64_t after;
    };
    // Gains are added one by one, and the relation is held in range after each. In the third case
    // the first gain stops at kMost and the second takes 10 off, giving kMost - 10; limiting only
    // the final sum would give kMost.
    const GiftCase cases[] = {
        {"80", R"([{"k":"1","v":"10"},{"k":"2","v":"-5"}])", 85},
        {"12345678901234567890123", R"([{"k":"1","v":"10"}])", kMost},
        {"9223372036854775800", R"([{"k":"1","v":"2147483647"},{"k":"1","v":"-10"}])", kMost - 10},
        {"-9223372036854775808", R"([{"k":"1","v":"-10"}])", kLeast},
    };
    serveAnswers();
    for (const auto& one : cases) {
        SCOPED_TRACE(std::string(one.relation) + " " + one.gains);
        answers->answer("MasterService.getMasterInfo",
                        {std::string(R"({"type":"getMasterInfo","skills":[],"masters":[{"mid":"70001","id":"1",)") +
                         R"("relation":")" + one.relation + R"("}]})"});
        answers->answer("MasterService.add", {std::string(R"({"type":"add","add":)") + one.gains + "}"});
        auto* scene = open<MasterPopupScene>(ScreenId::Master);
        ASSERT_NE(scene, nullptr);
        answered();
        MasterLayer& layer = *scene->layer();
        ASSERT_THAT(layer.masters(), SizeIs(1));
        tap(*layer.addButton(1));
        answered();
        EXPECT_EQ(layer.masters()[0].relation, one.after);
        engine::Director::instance().reset();
    }
}

// The steps form a chain in which the wrong row moves nothing: 700083, 700087, 700088, 700089,
// 700090, then finished. ASSERT stops the test at a broken link, as the later taps depend on the
// step before them.
TEST_F(MasterPopupSceneTest, TheTutorialGoesFromTheTalkThroughAMasterAGiftAndALessonToTheExit) {
    serve(19);
    login();
    guide().setCurrentStep(700083);
    MasterPopupScene* scene = openMasters();
    ASSERT_NE(guide().getLayer(), nullptr);
    EXPECT_EQ(guide().getLayer()->getParent(), scene);
    MasterLayer& layer = *scene->layer();

    tap({512, 300});  // the talk
    ASSERT_EQ(guide().currentStep(), 700087);
    EXPECT_TRUE(dataManager().guiding);
    tapRow(0);  // not the master the step points at
    EXPECT_EQ(guide().currentStep(), 700087);
    // One gift is enough to open this master's first lesson, so the next two steps follow without
    // waiting out the gift button's rest.
    tapRow(2);
    ASSERT_EQ(guide().currentStep(), 700088);
    tap(*layer.addButton(1));
    answered();
    ASSERT_EQ(guide().currentStep(), 700089);
    tap(*layer.learnButton(1));
    answered();
    ASSERT_EQ(guide().currentStep(), 700090);
    // The taps are free again at the last step, but the tutorial finishes only once the exit is
    // tapped.
    EXPECT_FALSE(dataManager().guiding);
    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(guide().currentStep(), GuideManager::kFinished);
    EXPECT_EQ(sceneCount(), 1);
}

}  // namespace
}  // namespace rpg::growthtest
