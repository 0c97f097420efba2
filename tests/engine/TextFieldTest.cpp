/*
 * Checks that typed text goes into the field holding the keyboard and is lost when none does. A
 * tap or attachWithIME() attaches the field; a return or the closing of its scene detaches it. Its
 * label shows the text, or the placeholder while there is none.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TextField.h"

namespace scenetest {

using namespace engine;

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextFieldTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = Scene::create();
        show(scene);
        field = TextField::create("name", kFont, 30, {200, 40});
        ASSERT_TRUE(field);
        field->setPosition(100, 100);
        scene->addChild(field);
    }
    static void type(std::string_view text) { handleTextInput(text); }
    Ref<Scene> scene;
    Ref<TextField> field;
};

TEST_F(TextFieldTest, ATapAttachesItAndTypedTextGoesIn) {
    std::vector<bool> keyboard;
    setTextInputListener([&](bool active) { keyboard.push_back(active); });
    type("lost");
    EXPECT_EQ(field->getString(), "");
    tap(50, 50);
    EXPECT_FALSE(isTextInputActive());
    tap(150, 120);
    EXPECT_TRUE(field->isAttached());
    type("李");
    type("白 ok");
    handleDeleteBackward();
    EXPECT_EQ(field->getString(), "李白 o");
    type("\n");
    EXPECT_FALSE(field->isAttached()) << "return lets go";
    EXPECT_THAT(keyboard, testing::ElementsAre(true, false));
    // The listener refers to the local `keyboard`, so it has to go before that does.
    setTextInputListener(nullptr);
}

TEST_F(TextFieldTest, PlaceholderShowsOnlyWhileEmptyAndMaxLengthCountsCharacters) {
    const auto* label = dynamic_cast<Label*>(field->getChildren().front().get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "name");
    field->setMaxLength(3);
    field->attachWithIME();
    type("江湖x侠客");
    // Three characters are kept although they take seven bytes, so the limit cannot be counting
    // bytes.
    EXPECT_EQ(field->getString(), "江湖x");
    EXPECT_EQ(label->getString(), "江湖x");
    field->setString("");
    EXPECT_EQ(label->getString(), "name");
    field->setString("天下第一");
    EXPECT_EQ(field->getString(), "天下第");
}

TEST_F(TextFieldTest, ItLetsGoOfTheKeyboardWhenItsSceneCloses) {
    field->attachWithIME();
    director().replaceScene(Scene::create());
    director().applyPendingSwitch();
    EXPECT_FALSE(isTextInputActive());
    type("nobody");  // safe, and lost
    EXPECT_EQ(field->getString(), "");
    field->attachWithIME();
    // The test gives up its own handles while the field is still attached, so the field is
    // destroyed holding the keyboard. The step after that must not reach it.
    field.reset();
    scene.reset();
    director().step(kFrame);  // the old scene and its field are gone
    EXPECT_FALSE(isTextInputActive());
}

}  // namespace scenetest
