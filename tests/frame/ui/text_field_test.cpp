/*
 * Tests what a text field shows compared with what it holds, and who gets the keyboard while
 * popups are open. The first fixture has one field on the root and compares its stored text with
 * the texts found on screen. The second opens a scene with a field in it and lays popups over
 * that: a popup takes the keyboard when shown and gives it back when hidden, so the order of
 * showing, activating and hiding decides the outcome.
 */
#include "frame/ui/text_field.h"

#include "frame/ui/alert_popup.h"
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
    // Each of these letters takes two bytes in UTF-8, so a cut at an arbitrary byte could split
    // one and leave a stray byte at the front.
    for (int i = 0; i < 100; ++i) paste += "ж";
    type(paste);

    EXPECT_EQ(field.text(), "a" + paste);
    const auto shown = shownTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("жжжжж"));
    // The field is 300 wide and keeps 20 of that free, so the shown end has to stay below 280. The
    // stored text is not shortened.
    EXPECT_LT(findText(shown[0])->width(), 280);
}

TEST_F(TextFieldTest, ShowsThePlaceholderAndHidesSnippetsAndPasswords) {
    EXPECT_TRUE(findText("Name"));
    field.setText("@12@Bo hi");
    field.hideTextSnippet("@12");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"@Bo hi"});
    field.setIsSecure(true);
    // The mask has nine signs, one for each character of the whole "@12@Bo hi". It counts the
    // hidden snippet too, not just the six characters shown before.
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
    // After the long placeholder the short one must get its full size back, so the size has to be
    // worked out afresh and not from the shrunken one.
    field.setPlaceholder("Name");
    EXPECT_EQ(findText("Name")->fontSize(), typedSize);
}

/// A field in the scene that the player was typing into, and popups over it, some with a field of their own.
class PopupTakesKeyboard : public FrameTest {
protected:
    PopupTakesKeyboard() {
        openGameScene("menu");
        // The field can be added only once the scene is open, which is why beneath is a pointer
        // set here and not a reference.
        beneath = &scene().add<TextField>(frame, TextField::Params{.position = {640, 100}, .size = {300, 30}});
    }

    Group& scene() const { return *engine.scenes.current(); }
    TextField& fieldIn(Group& group, double y) {
        return group.add<TextField>(frame, {.position = {0, y}, .size = {300, 30}});
    }
    AlertPopup& showPopup() {
        auto& popup = scene().add<AlertPopup>(frame, {.alertText = "Over the field"});
        popup.show();
        tick();
        return popup;
    }

    TextField* beneath = nullptr;
};

TEST_F(PopupTakesKeyboard, TypingAndEnterNeverReachTheFieldBeneathAndItTypesOnOnceThePopupCloses) {
    int submitted = 0;
    TextField& login =
        scene().add<TextField>(frame, {.position = {640, 200}, .size = {300, 30}, .onInput = [&](InputPhase phase) {
                                           // The comparison adds 1 for a submission and 0 for
                                           // other phases.
                                           submitted += phase == InputPhase::Submitted;
                                       }});
    click(login);
    type("secr");
    AlertPopup& popup = showPopup();
    EXPECT_FALSE(login.isActive());
    type("abc");
    pressKey("deleteBack");
    pressKey("enter");
    EXPECT_EQ(login.text(), "secr");
    EXPECT_EQ(submitted, 0);

    // Under an open popup neither request takes effect. Nor do they change who is next: login gets
    // the keyboard back although beneath asked last.
    login.setActive();
    beneath->setActive();
    EXPECT_FALSE(login.isActive());
    EXPECT_FALSE(beneath->isActive());

    popup.hide();
    EXPECT_TRUE(login.isActive());
    type("et");
    EXPECT_EQ(login.text(), "secret");
}

TEST_F(PopupTakesKeyboard, EachPopupGivesBackWhatItTookInTheOrderTheyClose) {
    struct Case {
        const char* name;
        bool innerClosesFirst;
    };
    for (const Case each : {Case{"the top one first", true}, Case{"the lower one first", false}}) {
        // Both rounds share this field, so it is emptied first; otherwise the second would end
        // with "xx".
        beneath->setText("");
        beneath->setActive();
        AlertPopup& lower = showPopup();
        TextField& own = fieldIn(lower, -50);
        click(own);
        EXPECT_TRUE(own.isActive()) << each.name;
        AlertPopup& upper = showPopup();
        EXPECT_FALSE(own.isActive()) << each.name;

        if (each.innerClosesFirst) {
            upper.hide();
            EXPECT_TRUE(own.isActive()) << each.name;
            lower.hide();
        } else {
            lower.hide();
            // The upper popup took the keyboard from a field that closes with the lower one.
            // Nothing may have the focus until the upper closes too, and then it goes to the field
            // beneath both.
            EXPECT_EQ(engine.input.keyboardFocus(), nullptr) << each.name;
            upper.hide();
        }
        tick();
        EXPECT_TRUE(beneath->isActive()) << each.name;
        type("x");
        EXPECT_EQ(beneath->text(), "x") << each.name;
    }
}

}  // namespace
}  // namespace drunvald
