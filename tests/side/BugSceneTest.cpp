// The feedback form opened by its id over a stand-in town, against the sample server in the process or a server that
// answers what the test gives it; typing comes as the keyboard gives it.

#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/TextField.h"
#include "side/BugLayer.h"
#include "side/BugScene.h"
#include "town/EstateFixture.h"
#include "ui/DialogViewLayer.h"

namespace rpg {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Opens the form through its screen id and reaches the server's copy of the player, so a test can
// compare what was typed with what was kept.
class BugSceneTest : public estatetest::EstateTest {
protected:
    BugScene* openForm() {
        auto* form = open<BugScene>(ScreenId::Bug);
        EXPECT_NE(form, nullptr);
        return form;
    }
    static void send(const BugScene& form) { tap(*buttonOf(form, "btn_tjjy_normal.png")); }
    // Copies the list inside onServer(), so the result stays valid once the player is no longer at
    // hand. Call answered() first, or a request still on its way may not be counted.
    std::vector<std::string> serverSuggestions() {
        std::vector<std::string> kept;
        onServer([&](server::Player& p) { kept = p.suggestions; });
        return kept;
    }
};

// The edges themselves are outside: x must lie in 73 to 701 and y in 246 to 472 for whole numbers.
// Each edge is tried with the last point that opens and the first that does not.
TEST(FeedbackBox, OnlyATouchStrictlyInsideOpensTheKeyboard) {
    const struct {
        engine::Point at;
        bool opens;
    } cases[] = {
        {{73, 300}, true},  {{72, 300}, false},  {{701, 300}, true}, {{702, 300}, false},
        {{300, 246}, true}, {{300, 245}, false}, {{300, 472}, true}, {{300, 473}, false},
    };
    for (const auto& one : cases) EXPECT_EQ(inFeedbackBox(one.at), one.opens) << one.at.x << "," << one.at.y;
}

TEST_F(BugSceneTest, ATypedMessageReachesTheServerAsOneValueAndTheBoxEmpties) {
    serve(20);
    login();
    BugScene* form = openForm();
    ASSERT_NE(form, nullptr);
    engine::TextField* field = form->form()->inputField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), text(42082));
    EXPECT_NE(labelOf(*form, text(42096)), nullptr) << "the service address shows";
    EXPECT_THAT(missingResources(), IsEmpty());

    // Both refused points lie exactly on an edge, the left one at x 72 and the upper one at y 473;
    // a single step inward to x 73 attaches the field.
    tap({72, 300});
    EXPECT_FALSE(field->isAttached());
    tap({300, 473});
    EXPECT_FALSE(field->isAttached()) << "the field's own box does not open it past the form's edge";
    tap({73, 300});
    ASSERT_TRUE(field->isAttached());
    // The comma would split the value list, and '&', '=' and '%' have meanings in a form body, so
    // the text survives whole only if it is encoded on the way.
    const std::string message = "Gold, silver & power=100% lost";
    engine::handleTextInput(message);
    EXPECT_EQ(field->getString(), message);
    shoot("side-feedback");

    send(*form);
    // Checked before answered(): the box empties on sending, without waiting for the reply.
    EXPECT_EQ(field->getString(), "");
    answered();
    EXPECT_THAT(serverSuggestions(), ElementsAre(message));
    // A second press sends the empty box, which the server refuses; nothing more is kept.
    send(*form);
    answered();
    EXPECT_THAT(serverSuggestions(), SizeIs(1));
}

// Canned answers stand in for the game here, so the raw request bodies can be compared.
TEST_F(BugSceneTest, TheRequestCarriesTheIdAndTheEncodedTextAndTheBackKeyAsksToQuit) {
    serveAnswers();
    answers->answer("SuggestService.insertSuggest", {R"({"type":"insertSuggest","notice":"49631"})"});
    BugScene* form = openForm();
    ASSERT_NE(form, nullptr);
    send(*form);
    form->form()->inputField()->setString("a,b&c=d");
    send(*form);
    answered();
    // The empty box is still sent, as "7001," with nothing after the comma. In the second body the
    // comma after the id stays bare because it separates the values, while those in the text
    // become %2C, %26 and %3D.
    EXPECT_THAT(requestsOf("SuggestService.insertSuggest"),
                ElementsAre("type=SuggestService.insertSuggest&value=7001,&sid=S1",
                            "type=SuggestService.insertSuggest&value=7001,a%2Cb%26c%3Dd&sid=S1"));

    engine::handleBackKey();
    // Runs one frame of no duration, so that the key press takes effect before the boxes are
    // counted.
    engine::Director::instance().step(0);
    const auto boxes = allOf<DialogViewLayer>(*form);
    ASSERT_THAT(boxes, SizeIs(1));
    EXPECT_EQ(boxes.front()->getType(), DialogViewLayer::Quit);
    EXPECT_EQ(shown<BugScene>(), form) << "the back key does not close the form";
}

}  // namespace
}  // namespace rpg
