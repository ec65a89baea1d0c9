/*
 * Opens the settings popup over an empty game scene and works it as a player would, by clicks,
 * dropdown choices and slider drags. Results are checked where the settings end up: in the
 * databox, in the global data, in the sound channels and in the window mode. Stored values and the
 * platform are set before a popup is opened, since it takes its starting state from them. The same
 * tests cover the popups reached from it: the support notice, the community links, the credits and
 * the language choice. A popup should be hidden and the engine ticked before another is opened, or
 * a search by text could meet both.
 */
#include "online/ui/settings_popup.h"

#include "frame/ui/alert_popup.h"
#include "frame/ui/game_scene.h"
#include "online/ui/info_popups.h"
#include "online/ui/language_popup.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

class SettingsTest : public FrameTest {
protected:
    // open() adds its popup to the current scene, so there has to be one before a test begins.
    SettingsTest() { openGameScene("probe"); }

    // Builds a new popup on each call. The scene owns it, and the returned reference ends once the
    // popup is closed and the engine has ticked. Without links, the support address and the
    // community pages are empty.
    SettingsPopup& open(OutsideLinks links = {}) {
        auto& popup = engine.scenes.current()->add<SettingsPopup>(frame, std::move(links));
        popup.show();
        tick();
        return popup;
    }
    /// Scrolls the list so that the control stands in the middle of the view.
    void reveal(SettingsPopup& popup, const DisplayObject& control) {
        WheelScrollView& view = popup.view();
        // Starts from the top so that the position measured next does not depend on how far the
        // list was scrolled before.
        view.scrollToPosition({0, 0});
        const double y = view.content().contentToLocal(control.localToContent({0, 0})).y;
        // The offset is zero at the top and negative further down. In a view 600 high, a control
        // at 900 needs 300 - 900 = -600; one at 100 would need +200, which is cut to 0 because the
        // list cannot be pulled below its top.
        view.scrollToPosition({0, std::min(0.0, view.height() / 2 - y)});
        tick();
    }
    void press(SettingsPopup& popup, const DisplayObject& control) {
        reveal(popup, control);
        // The point is worked out after the scrolling, since scrolling moves the control on the
        // screen.
        click(control.localToContent({0, 0}));
    }
    /// The button of the pair that is shown now.
    Button* shownButton(const SettingsPopup& popup, std::string_view key) const {
        // An option has one entry for each of its two buttons under the same key, and visibility
        // tells them apart. Null means that no button of the key is shown.
        for (const auto& toggle : popup.buttons()) {
            if (toggle.databoxIdentifier == key && toggle.button && toggle.button->isVisible)
                return toggle.button.get();
        }
        return nullptr;
    }
    /// Whether the option's face shows it switched on: the shown button is the one that writes false.
    bool showsOn(const SettingsPopup& popup, std::string_view key) const {
        for (const auto& toggle : popup.buttons()) {
            if (toggle.databoxIdentifier == key && toggle.button && toggle.button->isVisible)
                return !toggle.databoxValue;
        }
        ADD_FAILURE() << "No button of " << key << " is shown";
        return false;
    }
    /// Drags the handle as a finger does, one value at a time, from where it stands to `to`.
    void drag(Slider& slider, int to) {
        // The settings popup has to be the topmost one here, so no notice may be open during a
        // drag.
        reveal(*dynamic_cast<SettingsPopup*>(frame.popups.top()), slider);
        const Bounds bounds = slider.localBounds();
        // The handle's centre cannot reach the ends of the bar, so the travel is the width less
        // the height. For a bar of 400 by 40 it is 360, and value 73 lies at (0.73 - 0.5) * 360 =
        // 82.8 right of the middle.
        const double travel = (bounds.xMax - bounds.xMin) - (bounds.yMax - bounds.yMin);
        const auto at = [&](int value) { return slider.localToContent({(value / 100.0 - 0.5) * travel, 0}); };
        const int from = slider.value();
        engine.input.sendTouch(TouchPhase::Began, at(from));
        // A single jump to the target would pass over the values in between, and the tests count
        // what is stored on the way. From 50 to 73 this sends 51, 52 and so on up to 73; when the
        // slider already stands at the target, no move is sent.
        for (int value = from; value != to; value += to > from ? 1 : -1) {
            engine.input.sendTouch(TouchPhase::Moved, at(value + (to > from ? 1 : -1)));
        }
        engine.input.sendTouch(TouchPhase::Ended, at(to));
        tick();
    }
};

TEST_F(SettingsTest, EachOptionShowsOneButtonWhosePressChangesIt) {
    // A first start on the desktop, before the terms were accepted.
    SettingsPopup& popup = open();
    EXPECT_TRUE(showsOn(popup, "moveOnrightClick"));
    EXPECT_FALSE(showsOn(popup, "spellOnrightClick"));
    EXPECT_TRUE(showsOn(popup, "goToNewSpawnPoints"));
    // Counts the visible buttons for the key of each entry. Two would lie over one another, and
    // none would leave the option without a control.
    for (const auto& toggle : popup.buttons()) {
        int shown = 0;
        for (const auto& other : popup.buttons()) {
            shown += other.databoxIdentifier == toggle.databoxIdentifier && other.button->isVisible;
        }
        EXPECT_EQ(shown, 1) << toggle.databoxIdentifier;
    }

    // The press writes the value and also swaps the buttons, so the stored value and the face are
    // both checked, once for switching on and once for switching off.
    press(popup, *shownButton(popup, "spellOnrightClick"));
    EXPECT_EQ(state.databox["spellOnrightClick"], Value(true));
    EXPECT_TRUE(showsOn(popup, "spellOnrightClick"));
    press(popup, *shownButton(popup, "isTowerDamageOn"));
    EXPECT_EQ(state.databox["isTowerDamageOn"], Value(false));
    EXPECT_FALSE(showsOn(popup, "isTowerDamageOn"));
}

TEST_F(SettingsTest, OpeningStoresTheWindowModeAndForgetsTheServerMessageSwitch) {
    // Written first so that the null below shows a removal and not a key that was never there.
    state.databox.set("showServerMessageOn", true);
    engine.window.setMode(WindowMode::Maximized);
    open();
    EXPECT_TRUE(state.databox["showServerMessageOn"].isNull());
    EXPECT_EQ(state.databox["windowMode"].toText(), "maximized");
}

TEST_F(SettingsTest, MusicOffStopsEverySoundAndMusicOnStartsTheMenuMusic) {
    // Starts a stream and an effect, so that the loop over the channels below has something of
    // each kind to find stopped.
    state.sounds.playStream("menu_music");
    state.sounds.play("tap");
    SettingsPopup& popup = open();
    click(*shownButton(popup, "isMusicOn"));  // "Music On"
    EXPECT_FALSE(state.sounds.isMusicOn);
    EXPECT_EQ(state.databox["isMusicOn"], Value(false));
    for (const auto& [channel, playing] : fakes.audio.channels) EXPECT_TRUE(playing.path.empty()) << channel;

    // The menu music was played once already during the setup. Without clearing, the search below
    // would find that earlier start.
    fakes.audio.played.clear();
    click(*shownButton(popup, "isMusicOn"));  // "Music Off"
    EXPECT_TRUE(state.sounds.isMusicOn);
    EXPECT_EQ(state.databox["isMusicOn"], Value(true));
    EXPECT_NE(std::ranges::find(fakes.audio.played, "sounds/menu_music.ogg"), fakes.audio.played.end());

    click(*shownButton(popup, "isSoundOn"));
    EXPECT_FALSE(state.sounds.isSoundOn);
    EXPECT_EQ(state.databox["isSoundOn"], Value(false));
    fakes.audio.played.clear();
    // The music is on again at this point, so this also shows that the sound switch works
    // separately from the music switch.
    state.sounds.play("tap");
    EXPECT_TRUE(fakes.audio.played.empty()) << "an effect plays with the sound switched off";
}

TEST_F(SettingsTest, SteppedSlidersStoreOnlyMultiplesOfFiveAndVolumesEveryStep) {
    SettingsPopup& popup = open();
    // Writes are counted as differences from here, because opening the popup may write documents
    // as well.
    int saves = fakes.documents.writeCount;
    // Of the values passed on the way to 73 only the multiples of five are stored, so the setting
    // ends at 70 while the handle stands at 73.
    drag(*popup.slider("JoystickSize"), 73);
    EXPECT_EQ(state.databox["joystickSize"], Value(70));
    EXPECT_EQ(fakes.documents.writeCount - saves, 4);  // 55, 60, 65, 70
    // Going down from 73 to 66 passes 70 but does not reach 65, so the stored value stays.
    drag(*popup.slider("JoystickSize"), 66);
    EXPECT_EQ(state.databox["joystickSize"], Value(70)) << "70 was reported on the way down and is stored already";
    // From 66 to 64 the handle crosses 65, which is a new multiple and is stored.
    drag(*popup.slider("JoystickSize"), 64);
    EXPECT_EQ(state.databox["joystickSize"], Value(65));

    // The two touch durations are tried at opposite ends of their sliders, and the result is read
    // from the global data, where it must arrive without reopening anything.
    drag(*popup.slider("Touch Duration (Autocast)"), 100);
    EXPECT_EQ(state.globalData.autocastTouchDur, 1800);
    drag(*popup.slider("Touch Duration (Multi Selection)"), 0);
    EXPECT_EQ(state.globalData.longTouchDuration, 100);

    saves = fakes.documents.writeCount;
    // The volume has no steps of five: from 100 the drag passes 99, 98 and 97, which makes three
    // writes. It is stored as a fraction, so 97 becomes 0.97.
    drag(*popup.slider("Music"), 97);
    EXPECT_EQ(state.databox["musicValue"], Value(0.97));
    EXPECT_EQ(fakes.documents.writeCount - saves, 3);
    // The volumes apply at once: the music's two channels and every effect channel.
    drag(*popup.slider("Sound"), 40);
    EXPECT_DOUBLE_EQ(fakes.audio.channels[1].volume, 0.97);
    EXPECT_DOUBLE_EQ(fakes.audio.channels[2].volume, 0.97);
    // One channel stands for the effects. Its 0.4 next to the music's 0.97 shows that neither
    // slider changes the other's channels.
    EXPECT_DOUBLE_EQ(fakes.audio.channels[Audio::kChannelCount].volume, 0.4);
}

TEST_F(SettingsTest, SlidersStartAtTheStoredValueOrTheirOwnStart) {
    // Volumes are stored as fractions and shown as hundredths: 0.25 gives 25, while 1.5 would give
    // 150 and is held at 100. The chat size is stored as the slider's own number.
    state.databox.set("musicValue", 1.5);
    state.databox.set("soundValue", 0.25);
    state.databox.set("chatSize", 35);
    SettingsPopup& popup = open();
    EXPECT_EQ(popup.slider("Music")->value(), 100);
    EXPECT_EQ(popup.slider("Sound")->value(), 25);
    EXPECT_EQ(popup.slider("ChatSize")->value(), 35);
    // Nothing was stored by this test for the next three, so they show that the starting value
    // differs from slider to slider.
    EXPECT_EQ(popup.slider("ChatTransparency")->value(), 50);
    EXPECT_EQ(popup.slider("JoystickTrans")->value(), 100);
    EXPECT_EQ(popup.slider("JoystickXPos")->value(), 0);
    // If no zoom were stored, the -1 would be expected, which lies outside the 0 to 100 of a
    // slider and makes the check fail.
    EXPECT_EQ(popup.slider("Default Zoom")->value(), state.databox["zoomValue"].intOr(-1));
}

TEST_F(SettingsTest, TheAutocastDropdownShowsTheDefaultAsDisabledAndStoresAChoice) {
    SettingsPopup& popup = open();
    ASSERT_NE(popup.autocastDropdown(), nullptr);
    EXPECT_EQ(popup.autocastDropdown()->label()->text(), frame.translate("AutocastDisabled"));
    press(popup, *popup.autocastDropdown());
    click(popup.autocastDropdown()->dropdownList()[1]->localToContent({0, 0}));
    // The stored text is the key and the label is its translation, so a saved choice does not
    // depend on the language.
    EXPECT_EQ(state.databox["autoCast"].toText(), "Autocast");
    EXPECT_EQ(popup.autocastDropdown()->label()->text(), frame.translate("Autocast"));
}

TEST_F(SettingsTest, AChosenScreenModeStaysAfterCancelAndOkQuits) {
    SettingsPopup& popup = open();
    Dropdown& modes = *popup.resolutionDropdown();
    press(popup, modes);
    // The choice takes effect at once, before the alert is answered. Cancel therefore closes only
    // the alert and takes back neither the window mode nor the stored text.
    click(modes.dropdownList()[0]->localToContent({0, 0}));
    EXPECT_EQ(window.mode, WindowMode::Fullscreen);
    EXPECT_EQ(state.databox["windowMode"].toText(), "fullscreen");
    ASSERT_TRUE(dynamic_cast<AlertPopup*>(frame.popups.top()));
    click(frame.translate("Cancel"));
    wait(300);
    EXPECT_EQ(window.mode, WindowMode::Fullscreen);
    EXPECT_EQ(state.databox["windowMode"].toText(), "fullscreen");
    EXPECT_FALSE(engine.window.isExitRequested());

    press(popup, modes);
    click(modes.dropdownList()[1]->localToContent({0, 0}));
    // OK is what asks the game to exit; the mode itself was already stored by the choice.
    click("OK");
    EXPECT_EQ(state.databox["windowMode"].toText(), "normal");
    EXPECT_TRUE(engine.window.isExitRequested());
}

TEST_F(SettingsTest, TheScreenModeFollowsTheWindowKeys) {
    SettingsPopup& popup = open();
    // The mode changes from outside while the popup is open, without a use of the dropdown. Both
    // the stored text and the dropdown's label have to follow.
    engine.window.reportChange({1920, 1080}, WindowMode::Fullscreen);
    tick();
    EXPECT_EQ(state.databox["windowMode"].toText(), "fullscreen");
    EXPECT_EQ(popup.resolutionDropdown()->label()->text(), frame.translate("Fullscreen"));
}

TEST_F(SettingsTest, APhoneHasNoModeChoiceAndNoAutocastMode) {
    // Opens a popup just to measure it, then hides it and ticks so that it is gone before the next
    // one is built.
    const auto musicSwitchY = [&] {
        SettingsPopup& popup = open();
        const double y = shownButton(popup, "isMusicOn")->y;
        popup.hide();
        tick();
        return y;
    };
    // Has to be measured before the platform is switched, as the popup lays itself out for the
    // platform it finds.
    const double onDesktop = musicSwitchY();
    fakes.system.platform = Platform::Android;
    SettingsPopup& popup = open();
    // The two dropdowns are left out in different ways: the one for the screen mode exists but is
    // hidden, the one for autocast is not created and stays null.
    ASSERT_NE(popup.resolutionDropdown(), nullptr);
    EXPECT_FALSE(popup.resolutionDropdown()->isVisible);
    EXPECT_EQ(popup.autocastDropdown(), nullptr);
    // Smaller y is higher up, so the rows below must have moved up into the room of the hidden
    // dropdown.
    EXPECT_LT(shownButton(popup, "isMusicOn")->y, onDesktop) << "the hidden dropdown still takes room";
}

TEST_F(SettingsTest, TheDeselectKeyClosesLikeClose) {
    SettingsPopup& first = open();
    // A Ref becomes empty when its object is destroyed, so it can be asked after the close, when
    // the plain reference may no longer be used.
    const Ref<SettingsPopup> gone(first);
    EXPECT_TRUE(frame.popups.closeLastPopup());
    tick();
    EXPECT_FALSE(gone);
    EXPECT_EQ(frame.popups.top(), nullptr);

    const Ref<SettingsPopup> second(open());
    click(frame.translate("Close"));
    EXPECT_FALSE(second);
    EXPECT_EQ(frame.popups.top(), nullptr);
}

/// A setting of the installation, as its settings file would name it.
OutsideLinks linksWith(std::string support, std::vector<std::pair<std::size_t, CommunityLink>> community) {
    OutsideLinks links{.supportAddress = std::move(support)};
    // The index selects the service, and it must lie within the community list. In the tests below
    // 0 is Discord, 1 Reddit, 2 Facebook, 3 Twitter and 4 Instagram; an index that is not named
    // keeps an empty link.
    for (auto& [index, link] : community) links.community[index] = std::move(link);
    return links;
}

TEST_F(SettingsTest, TheSupportNoticeNamesTheInstallationsAddressAndIsDisabledWithoutOne) {
    SettingsPopup& unnamed = open();
    auto* support = findText(frame.translate("SettingsSupport"));
    press(unnamed, *support);
    EXPECT_EQ(frame.popups.top(), &unnamed) << "an empty address opens nothing";
    // Removes the first popup completely, so that the next search for the support text finds the
    // button of the second one.
    unnamed.hide();
    tick();

    SettingsPopup& popup = open(linksWith("help@drunvald.test", {}));
    press(popup, *findText(frame.translate("SettingsSupport")));
    const auto* notice = dynamic_cast<AlertPopup*>(frame.popups.top());
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->text().text().find("help@drunvald.test"), std::string::npos);
    // The translated text carries this mark where the address belongs, and none may be left after
    // the address is put in.
    EXPECT_EQ(notice->text().text().find("XXvalXX"), std::string::npos);
}

TEST_F(SettingsTest, TheCommunityOffersOnlyTheServicesWhosePageTheDeviceCanOpen) {
    // Only links for apps that this device lacks: the button would lead nowhere, so it takes no press.
    window.unopenable.insert("instagram://user?username=x");
    window.unopenable.insert("twitter://user?screen_name=x");
    // The one link given cannot be opened and has no fallback, so the community button must behave
    // as if there were no links at all.
    SettingsPopup& bare = open(linksWith("", {{4, {.link = "instagram://user?username=x"}}}));
    press(bare, *findText(frame.translate("Community")));
    EXPECT_EQ(frame.popups.top(), &bare);
    bare.hide();
    tick();

    window.unopenable.insert("discord://invite/x");
    // Each entry is a different case: a refused link with a fallback, a plain link, a fallback
    // alone, and a refused link without a fallback. The fifth service stays empty.
    SettingsPopup& popup = open(linksWith("", {{0, {.link = "discord://invite/x", .fallbackLink = "https://d.test/x"}},
                                               {1, {.link = "https://r.test/x"}},
                                               {2, {.fallbackLink = "https://f.test/x"}},
                                               {3, {.link = "twitter://user?screen_name=x"}}}));
    press(popup, *findText(frame.translate("Community")));
    ASSERT_TRUE(dynamic_cast<CommunityPopup*>(frame.popups.top()));
    EXPECT_EQ(findText("Twitter"), nullptr) << "the device opens neither of its links";
    EXPECT_EQ(findText("Instagram"), nullptr) << "no link at all";
    // Discord needs two attempts, the refused link and then its fallback, yet the player may hear
    // just one tap.
    const long taps = fakes.audio.timesPlayed("tap.wav");
    click("Discord");
    EXPECT_EQ(fakes.audio.timesPlayed("tap.wav"), taps + 1) << "one tap for a link";
    click("Reddit");
    click("Facebook");
    // The list holds the pages in the order of the clicks. The refused Discord link must not
    // appear in it.
    EXPECT_EQ(window.openedUrls,
              (std::vector<std::string>{"https://d.test/x", "https://r.test/x", "https://f.test/x"}));
}

TEST_F(SettingsTest, TheCreditsNameTheTeamTheLibrariesAndTheFonts) {
    SettingsPopup& popup = open();
    press(popup, *findText(frame.translate("Credits")));
    for (const auto& section : CreditsPopup::sections()) {
        EXPECT_NE(findText(frame.translate(section.heading)), nullptr) << section.heading;
        for (std::string_view name : section.names) {
            // Some sections list translation keys and others list names that are shown as written.
            // Names of the second kind must also contain a colon and a space, which separates the
            // name from its licence.
            const std::string shown = section.namesAreKeys ? frame.translate(name) : std::string(name);
            EXPECT_NE(findText(shown), nullptr) << shown;
            if (!section.namesAreKeys) {
                EXPECT_NE(name.find(": "), std::string_view::npos) << name << " names no licence";
            }
        }
    }
    EXPECT_NE(findText(frame.translate("CreditsTeam")), nullptr);
    const long taps = fakes.audio.timesPlayed("tap.wav");
    click(frame.translate("Close"));
    EXPECT_EQ(fakes.audio.timesPlayed("tap.wav"), taps + 1);
    // Gives the closing popup time to go, after which the settings must be on top again and not
    // closed along with the credits.
    wait(300);
    EXPECT_TRUE(dynamic_cast<SettingsPopup*>(frame.popups.top()));
}

/// Every text that the popup shows lies within its parchment's width.
void expectTextsWithin(const Popup& popup, const Group& group, std::string_view where) {
    // Only left and right are compared, with one unit of tolerance. Rows scrolled out above or
    // below the view therefore do not count as errors.
    const Bounds frame = popup.contentBounds();
    for (const DisplayObject& child : group) {
        // A hidden group is skipped together with everything in it; visible groups are searched to
        // any depth, always against the bounds of the same outer popup.
        if (!child.isVisible) continue;
        if (const auto* text = dynamic_cast<const Text*>(&child); text && !text->text().empty()) {
            const Bounds bounds = text->contentBounds();
            EXPECT_GE(bounds.xMin, frame.xMin - 1) << where << ": " << text->text();
            EXPECT_LE(bounds.xMax, frame.xMax + 1) << where << ": " << text->text();
        } else if (const auto* inner = dynamic_cast<const Group*>(&child)) {
            expectTextsWithin(popup, *inner, where);
        }
    }
}

TEST_F(SettingsTest, ThePopupsFitTheirTextsInEveryLanguage) {
    // All five services get a link, so the community popup is measured with its full set of
    // buttons.
    const OutsideLinks links = linksWith("help@drunvald.test", {{0, {.link = "https://d.test/x"}},
                                                                {1, {.link = "https://r.test/x"}},
                                                                {2, {.link = "https://f.test/x"}},
                                                                {3, {.link = "https://t.test/x"}},
                                                                {4, {.link = "https://i.test/x"}}});
    for (const std::string language : {"english", "german", "russian"}) {
        // Set before the popup is built, which then creates its texts in this language.
        state.databox.set("language", language);
        SettingsPopup& popup = open(links);
        expectTextsWithin(popup, popup, language);
        saveScreenshot(*this, "settings_top_" + language);
        // The lowest position is the view's height less the height of the list: 600 - 1500 = -900,
        // for example.
        popup.view().scrollToPosition({0, popup.view().height() - popup.view().scrollHeight()});
        tick();
        saveScreenshot(*this, "settings_bottom_" + language);

        const auto showInfo = [&](std::string_view button, std::string_view name) {
            press(popup, *findText(frame.translate(button)));
            auto* shown = dynamic_cast<Popup*>(frame.popups.top());
            // A failed check leaves only this lambda, so the other popups and languages are still
            // tried. A press that opened nothing would leave the settings on top, which the
            // comparison with the popup catches.
            ASSERT_TRUE(shown && shown != &popup) << name;
            expectTextsWithin(*shown, *shown, name);
            saveScreenshot(*this, std::string(name) + "_" + language);
            // The credits are longer than one picture can show, so they are checked and saved a
            // second time at their end.
            if (auto* credits = dynamic_cast<CreditsPopup*>(shown)) {
                credits->view().scrollToPosition({0, credits->view().height() - credits->view().scrollHeight()});
                tick();
                expectTextsWithin(*shown, *shown, name);
                saveScreenshot(*this, std::string(name) + "_end_" + language);
            }
            // The next press needs the settings on top again, so the info popup gets time to close
            // first.
            shown->hide();
            wait(300);
        };
        showInfo("Credits", "credits");
        showInfo("Community", "community");
        showInfo("Language", "language");
        popup.hide();
        tick();
    }
}

TEST_F(SettingsTest, TheListScrollsNoFurtherThanItsLastRow) {
    SettingsPopup& popup = open();
    WheelScrollView& view = popup.view();
    view.scrollToBottom();
    tick();
    // The last row holds the credits and the terms; below it only the row's own margin may show.
    const Bounds last = findText(frame.translate("Credits"))->parent()->contentBounds();
    const double viewBottom = view.contentBounds().yMax;
    // Two limits hold the end of the list: the last row must not be cut off, and the gap below it
    // must stay under a quarter of its height. For a row 80 high that is less than 20.
    EXPECT_LE(last.yMax, viewBottom);
    EXPECT_LT(viewBottom - last.yMax, 0.25 * last.height());
}

}  // namespace
}  // namespace drunvald
