/*
 * Tests how waiting and scroll popups end, and what text a scroll shows. Popups are added to the
 * root, shown and given a tick before the tests look for their buttons. They are then ended by a
 * button, by hide() or by the deselect key, and counters tell which callback ran. A Ref to a popup
 * turns false once the popup is gone, so it can be checked after closing.
 */
#include "frame/ui/wait_popup.h"

#include "frame/state/terms_of_use.h"
#include "frame/ui/scroll_popup.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class WaitPopupTest : public FrameTest {
protected:
    WaitPopup& makeWait(Button::Callback onCancel) {
        auto& popup =
            engine.root.add<WaitPopup>(frame, {.alertText = "Waiting", .onButtonCancel = std::move(onCancel)});
        popup.show();
        tick();
        return popup;
    }
    int cancelled = 0;
};

TEST_F(WaitPopupTest, CancelWithdrawsOnceHowTheWaitEnds) {
    // Without a callback there is nothing to withdraw, so the popup has no Cancel button.
    makeWait({});
    EXPECT_FALSE(findText("Cancel"));

    const Ref<WaitPopup> pressed = makeWait([this] { ++cancelled; });
    click("Cancel");
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(pressed);

    // The argument of hide() decides whether the wait counts as withdrawn: true leaves the counter
    // at 1, false calls onCancel and brings it to 2.
    makeWait([this] { ++cancelled; }).hide(true);
    EXPECT_EQ(cancelled, 1);
    makeWait([this] { ++cancelled; }).hide(false);
    EXPECT_EQ(cancelled, 2);
    makeWait([this] { ++cancelled; });
    EXPECT_TRUE(frame.popups.closeLastPopup());  // the deselect key withdraws too
    EXPECT_EQ(cancelled, 3);
}

TEST_F(WaitPopupTest, AScrollWithAQuestionIsNotClosedByTheDeselectKey) {
    int agreed = 0;
    int declined = 0;
    const Ref<ScrollPopup> question = engine.root.add<ScrollPopup>(frame, {.textTable = {"Heading", "First paragraph"},
                                                                           .onButtonYes = [&] { ++agreed; },
                                                                           .onButtonNO = [&] { ++declined; }});
    question->show();
    tick();
    EXPECT_TRUE(findText("Heading") && findText("First paragraph"));
    // The press is used up, hence true, but a question with a No answer stays open until one of
    // its buttons is clicked.
    EXPECT_TRUE(frame.popups.closeLastPopup()) << "the key stops at the question";
    EXPECT_TRUE(question);
    click("Cancel");
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(question);
    wait(300);

    const Ref<ScrollPopup> notice =
        engine.root.add<ScrollPopup>(frame, {.textTable = {"Heading"}, .onButtonOK = [&] { ++agreed; }});
    notice->show();
    tick();
    EXPECT_FALSE(findText("Cancel"));
    // A notice with just an OK can be closed by the key. That does not count as pressing OK, so
    // agreed stays 0.
    EXPECT_TRUE(frame.popups.closeLastPopup());
    EXPECT_EQ(agreed, 0);
    EXPECT_FALSE(notice);
}

TEST_F(WaitPopupTest, TheScrollsAnswersAreInThePlayersLanguage) {
    state.databox.set("language", "russian");
    const Ref<ScrollPopup> question =
        engine.root.add<ScrollPopup>(frame, {.textTable = {"Heading"}, .onButtonYes = [] {}, .onButtonNO = [] {}});
    question->show();
    tick();
    EXPECT_TRUE(findText("Я согласен"));
    EXPECT_TRUE(findText("Отмена"));
    EXPECT_FALSE(findText("I Agree"));
}

TEST_F(WaitPopupTest, TheTermsOpenOnWholeLinesInEveryLanguage) {
    for (const char* language : {"english", "german", "russian"}) {
        state.databox.set("language", language);
        const Ref<ScrollPopup> terms = engine.root.add<ScrollPopup>(frame, {.textTable = termsOfUse(state.texts)});
        terms->show();
        tick();
        // The view has not been scrolled, so its height is also the lower edge of what is visible
        // in the content's coordinates.
        const double bottom = terms->view().height();
        int halved = 0;
        int below = 0;
        for (DisplayObject& child : terms->view().content()) {
            const auto* text = dynamic_cast<const Text*>(&child);
            if (!text) continue;
            const int lines = text->layout().lineCount;
            for (int line = 0; line < lines; ++line) {
                const double top = text->y + line * text->height() / lines;
                const double end = top + text->height() / lines;
                if (top >= bottom) ++below;
                // The small margin keeps a line that ends on the edge from counting as halved
                // through rounding.
                if (top < bottom && end > bottom + 1e-6) ++halved;
            }
        }
        EXPECT_EQ(halved, 0) << language << ": the view's edge runs through a line";
        EXPECT_GT(below, 0) << language << ": the terms are longer than one view, so the case is tested";
        terms->hide();
        wait(300);
    }
}

}  // namespace
}  // namespace drunvald
