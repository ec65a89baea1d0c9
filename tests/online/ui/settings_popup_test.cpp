#include "online/ui/settings_popup.h"

#include "frame/ui/alert_popup.h"
#include "frame/ui/game_scene.h"
#include "online/ui/info_popups.h"
#include "tests/support/frame_test.h"

namespace drunvald {
namespace {

class SettingsTest : public FrameTest {
protected:
    SettingsTest() {
        engine.scenes.define("probe", [this](Group& parent) -> Scene& { return parent.add<GameScene>(frame); });
        engine.scenes.gotoScene("probe");
        tick();
    }

    SettingsPopup& open() {
        auto& popup = engine.scenes.current()->add<SettingsPopup>(frame);
        popup.show();
        tick();
        return popup;
    }
    /// Scrolls the list so that the control stands in the middle of the view.
    void reveal(SettingsPopup& popup, const DisplayObject& control) {
        WheelScrollView& view = popup.view();
        view.scrollToPosition({0, 0});
        const double y = view.content().contentToLocal(control.localToContent({0, 0})).y;
        view.scrollToPosition({0, std::min(0.0, view.height() / 2 - y)});
        tick();
    }
    void press(SettingsPopup& popup, const DisplayObject& control) {
        reveal(popup, control);
        click(control.localToContent({0, 0}));
    }
    /// The button of the pair that is shown now.
    Button* shownButton(const SettingsPopup& popup, std::string_view key) const {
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
        reveal(*dynamic_cast<SettingsPopup*>(frame.popups.top()), slider);
        const Bounds bounds = slider.localBounds();
        const double travel = (bounds.xMax - bounds.xMin) - (bounds.yMax - bounds.yMin);
        const auto at = [&](int value) { return slider.localToContent({(value / 100.0 - 0.5) * travel, 0}); };
        const int from = slider.value();
        engine.input.sendTouch(TouchPhase::Began, at(from));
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
    for (const auto& toggle : popup.buttons()) {
        int shown = 0;
        for (const auto& other : popup.buttons()) {
            shown += other.databoxIdentifier == toggle.databoxIdentifier && other.button->isVisible;
        }
        EXPECT_EQ(shown, 1) << toggle.databoxIdentifier;
    }

    press(popup, *shownButton(popup, "spellOnrightClick"));
    EXPECT_EQ(state.databox["spellOnrightClick"], Value(true));
    EXPECT_TRUE(showsOn(popup, "spellOnrightClick"));
    press(popup, *shownButton(popup, "isTowerDamageOn"));
    EXPECT_EQ(state.databox["isTowerDamageOn"], Value(false));
    EXPECT_FALSE(showsOn(popup, "isTowerDamageOn"));
}

TEST_F(SettingsTest, OpeningStoresTheWindowModeAndForgetsTheServerMessageSwitch) {
    state.databox.set("showServerMessageOn", true);
    engine.window.setMode(WindowMode::Maximized);
    open();
    EXPECT_TRUE(state.databox["showServerMessageOn"].isNull());
    EXPECT_EQ(state.databox["windowMode"].toText(), "maximized");
}

TEST_F(SettingsTest, MusicOffStopsEverySoundAndMusicOnStartsTheMenuMusic) {
    state.sounds.playStream("menu_music");
    state.sounds.play("tap");
    SettingsPopup& popup = open();
    click(*shownButton(popup, "isMusicOn"));  // "Music On"
    EXPECT_FALSE(state.sounds.isMusicOn);
    EXPECT_EQ(state.databox["isMusicOn"], Value(false));
    for (const auto& [channel, playing] : fakes.audio.channels) EXPECT_TRUE(playing.path.empty()) << channel;

    fakes.audio.played.clear();
    click(*shownButton(popup, "isMusicOn"));  // "Music Off"
    EXPECT_TRUE(state.sounds.isMusicOn);
    EXPECT_EQ(state.databox["isMusicOn"], Value(true));
    EXPECT_NE(std::ranges::find(fakes.audio.played, "sounds/menu_music.ogg"), fakes.audio.played.end());

    click(*shownButton(popup, "isSoundOn"));
    EXPECT_FALSE(state.sounds.isSoundOn);
    EXPECT_EQ(state.databox["isSoundOn"], Value(false));
}

TEST_F(SettingsTest, SteppedSlidersStoreOnlyMultiplesOfFiveAndVolumesEveryStep) {
    SettingsPopup& popup = open();
    int saves = fakes.documents.writeCount;
    drag(*popup.slider("JoystickSize"), 73);
    EXPECT_EQ(state.databox["joystickSize"], Value(70));
    EXPECT_EQ(fakes.documents.writeCount - saves, 4);  // 55, 60, 65, 70
    drag(*popup.slider("JoystickSize"), 66);
    EXPECT_EQ(state.databox["joystickSize"], Value(70)) << "70 was reported on the way down and is stored already";
    drag(*popup.slider("JoystickSize"), 64);
    EXPECT_EQ(state.databox["joystickSize"], Value(65));

    drag(*popup.slider("Touch Duration (Autocast)"), 100);
    EXPECT_EQ(state.globalData.autocastTouchDur, 1800);
    drag(*popup.slider("Touch Duration (Multi Selection)"), 0);
    EXPECT_EQ(state.globalData.longTouchDuration, 100);

    saves = fakes.documents.writeCount;
    drag(*popup.slider("Music"), 97);
    EXPECT_EQ(state.databox["musicValue"], Value(0.97));
    EXPECT_EQ(fakes.documents.writeCount - saves, 3);
}

TEST_F(SettingsTest, SlidersStartAtTheStoredValueOrTheirOwnStart) {
    state.databox.set("musicValue", 1.5);
    state.databox.set("soundValue", 0.25);
    state.databox.set("chatSize", 35);
    SettingsPopup& popup = open();
    EXPECT_EQ(popup.slider("Music")->value(), 100);
    EXPECT_EQ(popup.slider("Sound")->value(), 25);
    EXPECT_EQ(popup.slider("ChatSize")->value(), 35);
    EXPECT_EQ(popup.slider("ChatTransparency")->value(), 50);
    EXPECT_EQ(popup.slider("JoystickTrans")->value(), 100);
    EXPECT_EQ(popup.slider("JoystickXPos")->value(), 0);
    EXPECT_EQ(popup.slider("Default Zoom")->value(), state.databox["zoomValue"].intOr(-1));
}

TEST_F(SettingsTest, TheAutocastDropdownShowsTheDefaultAsDisabledAndStoresAChoice) {
    SettingsPopup& popup = open();
    ASSERT_NE(popup.autocastDropdown(), nullptr);
    EXPECT_EQ(popup.autocastDropdown()->label()->text(), frame.translate("AutocastDisabled"));
    press(popup, *popup.autocastDropdown());
    click(popup.autocastDropdown()->dropdownList()[1]->localToContent({0, 0}));
    EXPECT_EQ(state.databox["autoCast"].toText(), "Autocast");
    EXPECT_EQ(popup.autocastDropdown()->label()->text(), frame.translate("Autocast"));
}

TEST_F(SettingsTest, AChosenScreenModeStaysAfterCancelAndOkQuits) {
    SettingsPopup& popup = open();
    Dropdown& modes = *popup.resolutionDropdown();
    press(popup, modes);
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
    click("OK");
    EXPECT_EQ(state.databox["windowMode"].toText(), "normal");
    EXPECT_TRUE(engine.window.isExitRequested());
}

TEST_F(SettingsTest, TheScreenModeFollowsTheWindowKeys) {
    SettingsPopup& popup = open();
    engine.window.reportChange({1920, 1080}, WindowMode::Fullscreen);
    tick();
    EXPECT_EQ(state.databox["windowMode"].toText(), "fullscreen");
    EXPECT_EQ(popup.resolutionDropdown()->label()->text(), frame.translate("Fullscreen"));
}

TEST_F(SettingsTest, APhoneHasNoModeChoiceAndNoAutocastMode) {
    const auto musicSwitchY = [&] {
        SettingsPopup& popup = open();
        const double y = shownButton(popup, "isMusicOn")->y;
        popup.hide();
        tick();
        return y;
    };
    const double onDesktop = musicSwitchY();
    fakes.system.platform = Platform::Android;
    SettingsPopup& popup = open();
    ASSERT_NE(popup.resolutionDropdown(), nullptr);
    EXPECT_FALSE(popup.resolutionDropdown()->isVisible);
    EXPECT_EQ(popup.autocastDropdown(), nullptr);
    EXPECT_LT(shownButton(popup, "isMusicOn")->y, onDesktop) << "the hidden dropdown still takes room";
}

TEST_F(SettingsTest, TheDeselectKeyClosesLikeClose) {
    SettingsPopup& first = open();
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

TEST_F(SettingsTest, TheSupportNoticeNamesTheAddress) {
    SettingsPopup& popup = open();
    press(popup, *findText(frame.translate("SettingsSupport")));
    const auto* notice = dynamic_cast<AlertPopup*>(frame.popups.top());
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->text().text().find(SettingsPopup::kSupportAddress), std::string::npos);
    EXPECT_EQ(notice->text().text().find("XXvalXX"), std::string::npos);
}

TEST_F(SettingsTest, ACommunityLinkFallsBackToTheSiteWhenTheDeviceCannotOpenIt) {
    const auto& discord = CommunityPopup::services()[0];
    const auto& reddit = CommunityPopup::services()[1];
    window.unopenable.insert(std::string(discord.link));
    SettingsPopup& popup = open();
    press(popup, *findText(frame.translate("Community")));
    click("Discord");
    click("Reddit");
    EXPECT_EQ(window.openedUrls,
              (std::vector<std::string>{std::string(discord.fallbackLink), std::string(reddit.link)}));
}

TEST_F(SettingsTest, TheCreditsShowEverySection) {
    SettingsPopup& popup = open();
    press(popup, *findText(frame.translate("Credits")));
    for (const auto& section : CreditsPopup::sections()) {
        EXPECT_NE(findText(section.heading), nullptr) << section.heading;
        for (std::string_view name : section.names) EXPECT_NE(findText(name), nullptr) << name;
    }
    click(frame.translate("Close"));
    wait(300);
    EXPECT_TRUE(dynamic_cast<SettingsPopup*>(frame.popups.top()));
}

TEST_F(SettingsTest, TheListScrollsNoFurtherThanItsLastRow) {
    SettingsPopup& popup = open();
    WheelScrollView& view = popup.view();
    view.scrollToBottom();
    tick();
    // The last row holds the credits and the terms; below it only the row's own margin may show.
    const Bounds last = findText(frame.translate("Credits"))->parent()->contentBounds();
    const double viewBottom = view.contentBounds().yMax;
    EXPECT_LE(last.yMax, viewBottom);
    EXPECT_LT(viewBottom - last.yMax, 0.25 * last.height());
}

}  // namespace
}  // namespace drunvald
