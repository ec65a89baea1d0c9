/*
 * Tests the message popups, the bug report form and the patch notes through what a player sees and
 * clicks. The base fixture opens a plain menu scene and hands out callbacks that write their name
 * into a list, so a test can compare which of them ran and in what order. Two further fixtures
 * build on it: one opens the report form with a sender that keeps its requests for the test to
 * answer, the other swaps the files from which the notes are read. Removed popups are followed
 * through a Ref, which is empty once the object is gone.
 */
#include <cmath>

#include "frame/ui/alert_popup.h"
#include "frame/ui/bug_report.h"
#include "frame/ui/celebration_popup.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/error_message.h"
#include "frame/ui/patch_notes_popup.h"
#include "frame/ui/wait_popup.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

/// Keeps what the bug report sends, for the test to answer.
struct FakeSender final : RequestSender {
    // A refused request is not kept, so the number of entries in sent tells whether a report went
    // out. The kept request still holds its onReply and onGiveUp functions, which a test calls
    // when it wants the answer to arrive.
    bool send(SentRequest request) override {
        if (!isAccepting) return false;
        sent.push_back(std::move(request));
        return true;
    }

    std::vector<SentRequest> sent;
    bool isAccepting = true;
};

// Starts in an empty menu scene. The tick has to come before scene() is used, since that
// dereferences the current scene.
class PopupsTest : public FrameTest {
protected:
    PopupsTest() {
        engine.scenes.define("menu", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        engine.scenes.gotoScene("menu");
        tick();
    }

    Group& scene() const { return *engine.scenes.current(); }
    // Both sides depend on the screen's width: 768 by 512 on a screen 1280 wide. The expected
    // sizes and limits in the tests below are derived from it.
    Size alertSize() const { return Size{0.6, 0.4} * frame.screen.width(); }
    int shadesShown() const {
        int count = 0;
        // Looks only at direct children of the scene; a failed cast adds 0 and a Shade adds 1.
        for (const DisplayObject& child : scene()) count += dynamic_cast<const Shade*>(&child) != nullptr;
        return count;
    }

    std::vector<std::string> calls;
    // The callback owns its copy of the name and may run more than once, adding an entry each
    // time. It refers to the fixture, whose list it fills.
    Button::Callback call(std::string name) {
        return [this, name = std::move(name)] { calls.push_back(name); };
    }
};

/// A popup that stands beside the centre, as an item's does beside another, keeps that place when the window turns 4:3.
TEST_F(PopupsTest, APopupBesideTheCentreFollowsTheCentreAndItsOwnScale) {
    auto& popup = scene().add<AlertPopup>(frame, {.alertText = "Beside"});
    // Set before show(), which is when the popup takes its place.
    popup.centreOffset = {200, 0};
    popup.show();
    EXPECT_NEAR(popup.contentBounds().centre().x, frame.screen.centre().x + 200, 1);
    engine.window.reportChange({1024, 768}, WindowMode::Normal);
    EXPECT_LT(popup.xScale, 1);
    // The distance shrinks with the popup: at a scale of 0.8 the 200 would become 160.
    EXPECT_NEAR(popup.contentBounds().centre().x, frame.screen.centre().x + 200 * popup.xScale, 1);
}

TEST_F(PopupsTest, AMessageShrinksItsTextIntoHalfThePopupAndKeepsAnEmptyTextEmpty) {
    auto& popup = scene().add<AlertPopup>(frame, {.alertText = ""});
    popup.show();
    EXPECT_EQ(popup.text().text(), "");
    const double normalSize = popup.text().fontSize();

    std::string message;
    for (int i = 0; i < 200; ++i) message += "word ";
    popup.updateText(message);
    EXPECT_LT(popup.text().fontSize(), normalSize);
    // Half the popup's height is the limit: 256 on a screen 1280 wide, with 1 added as tolerance.
    EXPECT_LE(popup.text().height(), 0.5 * alertSize().height + 1);
    popup.updateText("Short again");
    // Each update starts again from the normal size, so a long message leaves no small print
    // behind for the next one.
    EXPECT_EQ(popup.text().fontSize(), normalSize);
}

TEST_F(PopupsTest, APictureHintAnswersOnceWithYesBeforeOkAndIgnoresTapsBesideIt) {
    auto& hint = scene().add<DescriptionPopup>(frame, {.imagefile = "images/icons/coin.png",
                                                       .alertText = "Tap a tower to upgrade it.",
                                                       .onButtonYes = call("yes"),
                                                       .onButtonOK = call("ok"),
                                                       .onClose = call("closed")});
    hint.show();
    EXPECT_EQ(shadesShown(), 1);
    // Hits the shade beside the hint. It must neither close the hint nor run a callback, which the
    // exact list below confirms.
    click(Vec2{5, 5});
    EXPECT_TRUE(hint.exists());
    EXPECT_NE(findText("Tap a tower to upgrade it."), nullptr);

    click("OK");
    // With both callbacks given, the OK button runs "yes" and leaves out "ok"; "closed" follows in
    // either event order the list would reveal, and here it comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "closed"}));
    EXPECT_EQ(frame.popups.top(), nullptr);
}

TEST_F(PopupsTest, ANoticeStaysOffTheStackFadesAgainAndAgainAndIsHarmlessOnceGone) {
    Ref<DescriptionPopup> notice = scene().add<DescriptionPopup>(frame, {.imagefile = "images/icons/exclamation.png",
                                                                         .noFinger = true,
                                                                         .title = "Low frame rate",
                                                                         .alertText = "?",
                                                                         .noButton = true,
                                                                         .size = Size{400, 150},
                                                                         .position = Vec2{300, 100}});
    notice->show();
    // Hidden by hand, so that only showFading() can bring it back. The notice has no shade and is
    // not on the popup stack, so it does not hold up the game.
    notice->isVisible = false;
    EXPECT_EQ(shadesShown(), 0);
    EXPECT_EQ(frame.popups.top(), nullptr);
    EXPECT_EQ(notice->position(), (Vec2{300, 100}));

    // One round lasts 5100 in all: the notice is still up after 2900 and gone at the end. The
    // second round shows that the same object can be used again.
    for (int round = 0; round < 2; ++round) {
        notice->setTitle("20 frames a second");
        notice->setText("Lower the graphics settings if the battle stutters.");
        notice->showFading();
        wait(2900);
        EXPECT_TRUE(notice->isShown());
        wait(2200);
        EXPECT_FALSE(notice->isVisible);
    }
    EXPECT_EQ(notice->title()->text(), "20 frames a second");

    // The plain reference is taken while the Ref still leads to the object. After remove() the
    // object can still be called until the next tick, and both calls must leave it unchanged; then
    // the Ref is empty.
    DescriptionPopup& gone = *notice;
    gone.remove();
    gone.setTitle("Too late");
    gone.showFading();
    EXPECT_FALSE(gone.isVisible);
    EXPECT_EQ(gone.title()->text(), "20 frames a second");
    tick();
    EXPECT_FALSE(notice);
}

TEST_F(PopupsTest, APictureTextShrinksByLessThanItsExcessAndATitleToSevenTenthsOfTheWidth) {
    const std::string longText(600, 'x');
    auto& hint = scene().add<DescriptionPopup>(
        frame, {.imagefile = "images/icons/coin.png", .title = std::string(60, 'T'), .alertText = longText});
    const Size background = alertSize();
    const double normalSize = 0.07 * background.height;

    // Measures the same text at its normal size and wrapping width, to learn by how much it
    // exceeds the limit.
    const auto& measured = scene().add<Text>(
        {.text = longText, .font = kInfotextFont, .fontSize = normalSize, .width = 0.52 * background.width});
    const double limit = 0.42 * background.height;
    // The exponent 0.7 softens the shrinking. A text twice as high as the limit gets 0.5 to the
    // power of 0.7, about 0.62 of its normal size, instead of half.
    EXPECT_NEAR(hint.text().fontSize(), normalSize * std::pow(limit / measured.height(), 0.7), 1e-9);

    EXPECT_NEAR(hint.title()->width(), 0.7 * background.width, 1);
    hint.setTitle("Hint");
    // A short title goes back to its full size, so the earlier shrinking does not stick.
    EXPECT_EQ(hint.title()->fontSize(), 0.08 * background.height);
}

TEST_F(PopupsTest, ACelebrationLaysOutItsPicturesInACentredRowThatTellsMoreWhenTapped) {
    const ImageSheet sheet{.path = "images/buttons/alert.png", .frameSize = {480, 320}, .frameCount = 4};
    auto& popup = scene().add<CelebrationPopup>(
        frame, {.itemList = {{.fileName = "tower/support_tower_lvl1", .name = "Tower", .description = "Shoots"},
                             {.name = "Nothing to show"},
                             {.imageSheet = &sheet, .defaultFrame = 2, .additionalInfo = "From a sheet"}}});
    popup.show();
    ASSERT_EQ(popup.icons().size(), 3U);
    // An entry without a picture keeps its place in icons() as a null pointer, so that the indexes
    // still match those of itemList.
    EXPECT_EQ(popup.icons()[1], nullptr);

    // The entry without a picture leaves no gap: the two pictures share the row about its centre.
    const double side = std::min(alertSize().width / 2 * 0.7, 5 * popup.text().fontSize());
    // Centres at -0.55 and 0.55 of a side lie 1.1 sides apart, which leaves a tenth of a side
    // between the two pictures.
    EXPECT_NEAR(popup.icons()[0]->x, -0.55 * side, 1e-9);
    EXPECT_NEAR(popup.icons()[2]->x, 0.55 * side, 1e-9);
    EXPECT_GT(popup.icons()[0]->y, 0);

    click(*popup.icons()[0]);
    EXPECT_NE(findText("Tower\n\nShoots"), nullptr);
    click("OK");
    // Gives the shade of the closed message time to go before the next picture is clicked.
    wait(250);
    click(*popup.icons()[2]);
    EXPECT_NE(findText("From a sheet"), nullptr);
}

TEST_F(PopupsTest, TheErrorMessageMustBeAnsweredAndOnlyOkLeaves) {
    // "Cancel" comes first and must add nothing to calls; the single "leave" at the end can then
    // only stem from "OK".
    for (const std::string_view answer : {"Cancel", "OK"}) {
        ASSERT_NE(showErrorMsg(frame, "G006", call("leave")), nullptr);
        EXPECT_NE(findText("Error G006\n\nLeave current Stage?\n\nPlease notify the support if this error keeps "
                           "happening to you."),
                  nullptr);
        // The call reports the key as used up, yet the question stays open, as the click on the
        // answer below still needs it.
        EXPECT_TRUE(frame.popups.closeLastPopup()) << "the key stops at the question";
        EXPECT_TRUE(frame.popups.topRefusesKeys()) << "the question must be answered";
        click(answer);
        wait(250);
    }
    EXPECT_EQ(calls, std::vector<std::string>{"leave"});
}

TEST_F(PopupsTest, TheDefaultWordsOfMessagesAndCelebrationsAreInThePlayersLanguage) {
    const struct {
        std::string_view language;
        std::string_view ok, warning, congratulations;
    } languages[] = {
        {"english", "OK", "Warning", "Congratulations!"},
        {"russian", "ОК", "Внимание", "Поздравляем!"},
        {"spanish", "Aceptar", "Aviso", "¡Enhorabuena!"},
    };
    for (const auto& [language, ok, warning, congratulations] : languages) {
        // The frame is not rebuilt between rounds, so the popups must look up the language when
        // they are made.
        state.databox.set("language", language);
        calls.clear();
        auto& alert = scene().add<AlertPopup>(frame, AlertPopup::Params{.onButtonOK = call("alert")});
        alert.show();
        EXPECT_EQ(alert.text().text(), warning) << language;
        click(ok);
        scene().add<CelebrationPopup>(frame, CelebrationPopup::Params{.onButtonOK = call("celebration")}).show();
        EXPECT_NE(findText(congratulations), nullptr) << language;
        click(ok);
        EXPECT_EQ(calls, (std::vector<std::string>{"alert", "celebration"})) << language;

        auto& waiting = scene().add<WaitPopup>(frame, WaitPopup::Params{});
        waiting.show();
        // The alert with the same default word was closed before this, so the word found here
        // belongs to the waiting popup.
        EXPECT_NE(findText(warning), nullptr) << language;
        waiting.hide(true);
        wait(250);
    }
}

// The form is created by its member initialiser, after the base class has opened the menu scene
// and after sender, to which it gets a reference. The account string is stored before the form is
// shown and turns up again in the body of the report.
class BugReportTest : public PopupsTest {
protected:
    BugReportTest() {
        state.globalData.sconString = "ann|5f2e";
        form->show();
    }

    /// Presses Send with this title and says whether the report went out.
    bool sendTitled(const std::string& title) {
        // Compares counts because sent keeps growing during a test. The result is also false when
        // the sender refuses.
        const size_t before = sender.sent.size();
        wait(250);  // until the shade of the last message has gone
        form->title().setText(title);
        click("Send");
        return sender.sent.size() > before;
    }

    FakeSender sender;
    Ref<BugReport> form = scene().add<BugReport>(frame, sender);
};

TEST_F(BugReportTest, TheTitleMustBeThreeToFiftyBytesAfterItsHashesAreMarked) {
    struct Case {
        std::string title;
        bool isSent;
    };
    // The limits are tried from both sides: 2 and 51 bytes fail, 3 and 50 pass. "éa" has two
    // letters but three bytes in UTF-8, so it passes.
    for (const auto& [title, isSent] : {Case{"ab", false}, Case{"a##", true}, Case{std::string(50, 'n'), true},
                                        Case{std::string(51, 'n'), false}, Case{"éa", true}}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(sendTitled(title), isSent);
        // Only a rejected title opens a message that has to be clicked away.
        if (isSent) continue;
        // The description is hidden while the message is up and comes back with OK.
        EXPECT_FALSE(form->description().isVisible);
        click("OK");
        EXPECT_TRUE(form->description().isVisible);
    }
}

TEST_F(BugReportTest, TheBodyKeepsItsSeparatorsOutOfTheFields) {
    form->description().setText("Crash after #+ and ###+3");
    ASSERT_TRUE(sendTitled("a##"));
    EXPECT_EQ(sender.sent[0].key, "sendBugReport");
    EXPECT_EQ(sender.sent[0].path, "/accounts/bugreport/");
    // The fields are joined by "#+". Inside a field each run of hashes becomes "# +", so "a##"
    // turns into "a# +" and "###+3" into "# ++3". No "#+" is left within a field that could be
    // taken for a separator.
    EXPECT_EQ(sender.sent[0].body, "B#+ann|5f2e#+a# +#+Crash after # ++ and # ++3#+E");
    EXPECT_FALSE(form->description().isVisible);
}

TEST_F(BugReportTest, EveryFailedReportBringsTheTypedDescriptionBack) {
    struct Case {
        std::optional<HttpReply> reply;
        std::string message;
    };
    const std::string rejected =
        "Something went wrong sending the report!\n\nIt would be great if you could leave us a message in Discord!";
    // Four ways to fail: no connection, an HTTP error, a good status whose text does not report
    // success, and a request given up without a reply. The last shows no message, so there is
    // nothing to click away.
    for (const auto& [reply, message] :
         {Case{HttpReply{.status = 0, .text = "refused", .isError = true}, "Network error! Please try again.\nrefused"},
          Case{HttpReply{.status = 502, .text = "Bad Gateway"}, "Network error! Please try again.\nBad Gateway"},
          Case{HttpReply{.status = HttpReply::kOk, .text = "FAILED"}, rejected}, Case{std::nullopt, ""}}) {
        SCOPED_TRACE(message);
        form->description().setText("It froze");
        ASSERT_TRUE(sendTitled("Frozen map"));
        if (reply) {
            sender.sent.back().onReply(*reply);
            tick();
            EXPECT_NE(findText(message), nullptr);
            EXPECT_FALSE(form->description().isVisible);
            click("OK");
        } else {
            sender.sent.back().onGiveUp();
        }
        EXPECT_TRUE(form->description().isVisible);
        EXPECT_EQ(form->description().text(), "It froze");
    }

    // When the sender refuses at once, no reply will come, so the description has to be back
    // directly after Send.
    sender.isAccepting = false;
    EXPECT_FALSE(sendTitled("Frozen map"));
    EXPECT_TRUE(form->description().isVisible);
}

TEST_F(BugReportTest, AThankedReportClosesTheFormAndALateReplyFindsItGone) {
    ASSERT_TRUE(sendTitled("Frozen map"));
    // The reply counts as a success although words follow the "OK".
    sender.sent[0].onReply({.status = HttpReply::kOk, .text = "OK thanks"});
    tick();
    click("OK");
    tick();
    EXPECT_FALSE(form);
    EXPECT_EQ(frame.popups.top(), nullptr);
    // The kept request can still call back after the form has gone. Neither function may open a
    // popup or touch the form.
    sender.sent[0].onReply({.status = HttpReply::kOk, .text = "OK"});
    sender.sent[0].onGiveUp();
    tick();
    EXPECT_EQ(frame.popups.top(), nullptr);
}

// Notes are looked up in the fake resource files, which lie above the game's assets. A test can
// thus add files with writeNotes() and hide the shipped ones by replacing the folder beneath.
class PatchNotesTest : public PopupsTest {
protected:
    void writeNotes(std::string_view version, std::string text) {
        // The name is put together here: "patchnotes" gives "version_info/version patchnotes.txt".
        fakes.resources.files["version_info/version " + std::string(version) + ".txt"] = std::move(text);
    }
    /// Hides the notes that ship with the game.
    void hideShippedNotes() { fakes.resources.beneath = &withoutNotes; }

    PatchNotesPopup& showNotes() {
        auto& notes = scene().add<PatchNotesPopup>(frame, {.onButtonOK = call("ok")});
        notes.show();
        return notes;
    }
    /// The game's assets but its patch notes.
    struct WithoutNotes final : Folder {
        // The member is initialised from the parameter of the same name. It is a reference, so the
        // folder passed in must outlive this object.
        explicit WithoutNotes(const Folder& assets) : assets(assets) {}
        static bool isNotes(std::string_view path) { return path.starts_with("version_info/"); }
        // Paths under "version_info/" look absent to both exists() and read(); other paths go
        // through to the assets.
        bool exists(std::string_view path) const override { return !isNotes(path) && assets.exists(path); }
        std::optional<std::string> read(std::string_view path) const override {
            return isNotes(path) ? std::nullopt : assets.read(path);
        }
        std::vector<std::string> list(std::string_view folder) const override { return assets.list(folder); }
        bool write(std::string_view, std::string_view) override { return false; }
        bool remove(std::string_view) override { return false; }
        bool rename(std::string_view, std::string_view) override { return false; }

        const Folder& assets;
    } withoutNotes{assets};

    const Text& line(const PatchNotesPopup& notes, std::string_view text) const {
        // Returns the first line whose text matches exactly and throws if there is none, so the
        // reference it gives is always to a real line. Hidden lines count as well.
        for (const DisplayObject& child : notes.notes().content()) {
            const auto* shown = dynamic_cast<const Text*>(&child);
            if (shown && shown->text() == text) return *shown;
        }
        throw std::runtime_error("No line reads " + std::string(text));
    }
};

TEST_F(PatchNotesTest, TheNotesOfThisVersionShipWithTheGame) {
    const PatchNotesPopup& notes = showNotes();
    EXPECT_EQ(notes.version(), kApplicationVersion);
    EXPECT_NE(findText(std::string("Version ") + kApplicationVersion), nullptr);
    click("OK");
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
}

TEST_F(PatchNotesTest, WithoutNotesOfThisVersionTheGeneralOnesAreShownElseNone) {
    hideShippedNotes();
    // Notes of another version must not be picked; the general file is used instead.
    writeNotes("1.0.127.1", "Old notes");
    writeNotes("patchnotes", "General notes");
    EXPECT_EQ(showNotes().version(), "patchnotes");
    EXPECT_NE(findText("General notes"), nullptr);
    click("OK");
    wait(250);

    fakes.resources.files.clear();
    // With no file left, the popup is still there when showNotes() returns, so a Ref can be taken.
    // After a tick it has removed itself, its shade and its place on the stack.
    Ref<PatchNotesPopup> closed = showNotes();
    tick();
    EXPECT_FALSE(closed);
    EXPECT_EQ(frame.popups.top(), nullptr);
    EXPECT_EQ(shadesShown(), 0);
}

TEST_F(PatchNotesTest, TheMenuShowsTheNotesOncePerVersionEvenWhenThereAreNone) {
    hideShippedNotes();
    // Finding no notes still records the version. That is why the next call returns null even
    // though notes exist by then.
    EXPECT_EQ(showNewPatchNotes(scene(), frame), nullptr);
    EXPECT_EQ(state.databox["lastPatchnotesDisplay"], Value(kVersionString));

    writeNotes("patchnotes", "General notes");
    EXPECT_EQ(showNewPatchNotes(scene(), frame), nullptr);
    state.databox.set("lastPatchnotesDisplay", "p1.0.206.1");
    EXPECT_NE(showNewPatchNotes(scene(), frame), nullptr);
    // The recorded text depends on the platform. After the switch to Android the stored value no
    // longer matches, so the notes appear once more and kApplicationVersion is stored.
    fakes.system.platform = Platform::Android;
    EXPECT_NE(showNewPatchNotes(scene(), frame), nullptr);
    EXPECT_EQ(state.databox["lastPatchnotesDisplay"], Value(kApplicationVersion));
}

TEST_F(PatchNotesTest, OpenNotesShrinkWithANarrowerWindowAndStayInTheMiddle) {
    const PatchNotesPopup& notes = showNotes();
    // The share of the screen's width is what must survive the change, not the width itself.
    const double share = notes.contentBounds().width() / frame.screen.width();
    engine.window.reportChange({1000, 900}, WindowMode::Normal);
    EXPECT_NEAR(notes.contentBounds().width() / frame.screen.width(), share, 0.01);
    EXPECT_NEAR(notes.contentBounds().centre().x, frame.screen.centre().x, 1e-6);
}

TEST_F(PatchNotesTest, TabsIndentAndADashMakesABulletWhoseTextStartsWhereAPlainLineDoes) {
    // Leading tabs give the level and the first dash marks a bullet. Later dashes belong to the
    // text, and the carriage return at the end is dropped.
    EXPECT_EQ(readPatchNoteLine("\t\t- Golems - and only golems - resist\r").text, "Golems - and only golems - resist");
    EXPECT_EQ(readPatchNoteLine("\t\t- x").level, 2);
    EXPECT_TRUE(readPatchNoteLine("- x").isBullet);

    hideShippedNotes();
    writeNotes(kApplicationVersion, "Battles\n\t- Faster\n\tPlain\n\t\t- Golems - and only golems - resist\n\tOK\n");
    const PatchNotesPopup& notes = showNotes();
    const Text& bullet = line(notes, "Faster");
    const Text& plain = line(notes, "Plain");
    const Text& deeper = line(notes, "Golems - and only golems - resist");
    const Text& shortLine = line(notes, "OK");
    // One level of indentation: 44.8 on a screen 1280 wide. "Faster" is at level 1 and the golems
    // are at level 2, so they lie exactly one step apart.
    const double indent = 0.05 * 0.7 * frame.screen.width();

    EXPECT_LT(plain.x, bullet.x);
    EXPECT_NEAR(deeper.x - bullet.x, indent, 1e-9);
    EXPECT_EQ(shortLine.x, bullet.x) << "a short line is not shifted";
    EXPECT_LT(deeper.fontSize(), bullet.fontSize());
    EXPECT_GT(plain.y, bullet.y);

    int shownDashes = 0;
    for (const DisplayObject& child : notes.notes().content()) {
        const auto* dash = dynamic_cast<const Text*>(&child);
        // Plain lines have a dash too, but a hidden one. The dash beside "Plain" stands one dash
        // width to the right of that line's x.
        if (!dash || dash->text() != "- ") continue;
        shownDashes += dash->isVisible;
        if (dash->isVisible) {
            EXPECT_TRUE(dash->y == bullet.y || dash->y == deeper.y);
        } else if (dash->y == plain.y) {
            EXPECT_NEAR(dash->x - dash->width(), plain.x, 1e-9);
        }
    }
    // One visible dash for each of the two bullets.
    EXPECT_EQ(shownDashes, 2);
}

}  // namespace
}  // namespace drunvald
