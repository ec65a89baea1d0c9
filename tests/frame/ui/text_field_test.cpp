#include "frame/ui/text_field.h"

#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class TextFieldTest : public FrameTest {
protected:
    TextField& field =
        engine.root.add<TextField>(frame, {.position = {300, 100}, .size = {300, 30}, .placeholder = "Name"});
};

TEST_F(TextFieldTest, ALongPasteShowsTheLongestEndThatFitsInWholeCharacters) {
    click(field);
    type("a");
    std::string paste;
    for (int i = 0; i < 100; ++i) paste += "ж";
    type(paste);

    EXPECT_EQ(field.text(), "a" + paste);
    const auto shown = shownTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("жжжжж"));
    EXPECT_LT(findText(shown[0])->width(), 280);
}

TEST_F(TextFieldTest, ShowsThePlaceholderAndHidesSnippetsAndPasswords) {
    EXPECT_TRUE(findText("Name"));
    field.setText("@12@Bo hi");
    field.hideTextSnippet("@12");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"@Bo hi"});
    field.setIsSecure(true);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"#########"});
}

/// A long placeholder in a narrow field, such as "Confirm password" on a 4:3 screen, shrinks into it; a short one keeps
/// the size of the typed text.
TEST_F(TextFieldTest, ShrinksOnlyAPlaceholderThatWouldRunOutOfTheField) {
    const double typedSize = findText("Name")->fontSize();
    for (const char* placeholder : {"Name", "E-mail (optional) E-mail (optional)"}) {
        field.setPlaceholder(placeholder);
        const Text* shown = findText(placeholder);
        ASSERT_TRUE(shown) << placeholder;
        EXPECT_LE(shown->width(), 300 - 20) << placeholder;
    }
    field.setPlaceholder("Name");
    EXPECT_EQ(findText("Name")->fontSize(), typedSize);
}

}  // namespace
}  // namespace drunvald
