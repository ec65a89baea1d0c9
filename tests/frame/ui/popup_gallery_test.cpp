/*
 * Opens the standard popups over a background and saves a picture of each, for several window
 * sizes and languages. Without a screenshot folder SetUp() skips the test. Otherwise take() builds
 * a complete game for one popup, lets the given function open it, waits, and writes the file.
 * Nothing in the pictures is checked by code; a test fails by itself only when something throws or
 * breaks on the way.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "frame/state/terms_of_use.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/bug_report.h"
#include "frame/ui/celebration_popup.h"
#include "frame/ui/description_popup.h"
#include "frame/ui/patch_notes_popup.h"
#include "frame/ui/scroll_popup.h"
#include "tests/support/screenshots.h"
#include "tests/support/test_driver.h"

namespace drunvald {
namespace {

/// Pictures of the standard popups, to be looked at. Only written when DRUNVALD_SCREENSHOTS names a folder for them.
class PopupGallery : public testing::TestWithParam<std::tuple<Size, std::string>> {
protected:
    // Says yes to a request and keeps nothing of it, so the callbacks in the request are never
    // called.
    struct Table final : RequestSender {
        bool send(SentRequest) override { return true; }
    };

    struct Game {
        // The members are constructed before this body runs, in the order of their declaration.
        // The language is stored first, as the popups translate their words when they are made,
        // and the tick makes the menu scene current before scene() is used.
        explicit Game(Size pixels, const std::string& language) : driver(pixels) {
            state.databox.set("language", language);
            driver.engine.scenes.define("menu", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
            driver.engine.scenes.gotoScene("menu");
            driver.tick();
            auto& background = scene().add<Image>("images/background/Drunvald_Screen.png", frame.screen.size());
            background.setPosition(frame.screen.centre());
            // Lets the background follow when the window changes its size, as it does in the
            // resize test.
            frame.screen.keepInPlace(background);
        }
        // Runs before the members are destroyed, so the engine shuts down while frame, state and
        // sender are still there.
        ~Game() { driver.engine.shutDown(); }

        Group& scene() const { return *driver.engine.scenes.current(); }

        // driver has to come first: state takes its fakes, and frame takes its engine together
        // with state.
        TestDriver driver;
        GameState state{driver.fakes.system};
        Frame frame{driver.engine, state};
        Table sender;
    };

    void SetUp() override {
        const std::optional<std::string> folder = screenshotFolder();
        // Returns from SetUp() as well, and the test body is then not run. The folder name is
        // therefore set whenever take() is reached.
        if (!folder) GTEST_SKIP() << "DRUNVALD_SCREENSHOTS names no folder for the pictures";
        folder_ = *folder;
        // Creates missing parent folders too, accepts a folder that is already there, and throws
        // if it cannot make one.
        std::filesystem::create_directories(folder_);
    }

    std::string shotPath(const std::string& popup) const {
        const auto& [pixels, language] = GetParam();
        // The width is a floating-point number, which to_string() would write as "1280.000000";
        // the cast gives names like "alert_1280_english.png".
        return folder_ + "/" + popup + "_" + std::to_string(static_cast<int>(pixels.width)) + "_" + language + ".png";
    }

    /// Shows what `open` makes over a fresh scene, and takes its picture.
    template <class Open>
    void take(const std::string& popup, Open open) {
        // A fresh game for each picture keeps popups, shades and settings of one from showing up
        // in the next. It is destroyed on return, after the picture has been written.
        const auto& [pixels, language] = GetParam();
        Game game(pixels, language);
        open(game);
        game.driver.wait(400);
        game.driver.screenshot(shotPath(popup));
    }

    std::string folder_;
};

TEST_P(PopupGallery, EveryStandardPopup) {
    // The callbacks here and below are empty, since no button is pressed before the picture is
    // taken.
    take("alert", [](Game& game) {
        game.scene()
            .add<AlertPopup>(game.frame, {.alertText = game.frame.translate("Cancel") + "?\n\nLeave current Stage?",
                                          .onButtonYes = [] {}})
            .show();
    });
    take("description", [](Game& game) {
        game.scene()
            .add<DescriptionPopup>(game.frame, {.imagefile = "images/icons/sword.png",
                                                .imagefile2 = "images/icons/coin.png",
                                                .title = game.frame.translate("BugReport"),
                                                .titleLabelAligned = true,
                                                .alertText = game.frame.translate("BugDescription"),
                                                .onButtonOK = [] {}})
            .show();
    });
    take("notice", [](Game& game) {
        auto& notice = game.scene().add<DescriptionPopup>(
            game.frame, {.imagefile = "images/icons/exclamation.png",
                         .noFinger = true,
                         .title = "20 FPS",
                         .alertText = game.frame.translate("BugDescription"),
                         .noButton = true,
                         .size = Size{0.35, 0.15} * game.frame.screen.width(),
                         .position = Vec2{0.2 * game.frame.screen.width(), 0.2 * game.frame.screen.height()}});
        notice.show();
        // The notice needs this second call to run its timed appearance. The picture is taken
        // while it is still up.
        notice.showFading();
    });
    take("celebration", [](Game& game) {
        game.scene()
            .add<CelebrationPopup>(game.frame, {.itemList = {{.fileName = "tower/support_tower_lvl1"},
                                                             {.fileName = "town/alchemist"},
                                                             {.fileName = "town/armoursmith"}}})
            .show();
    });
    take("bug_report", [](Game& game) {
        auto& form = game.scene().add<BugReport>(game.frame, game.sender);
        form.show();
        // The fields are filled after show(), so the picture has a form with typed text in it. The
        // "#" and the line break are ordinary input here.
        form.title().setText("Tower # 3 vanished");
        form.description().setText("After the second wave the tower on the bridge was gone.\nIt came back on restart.");
    });
    take("patch_notes", [](Game& game) { game.scene().add<PatchNotesPopup>(game.frame, {}).show(); });
    take("terms", [](Game& game) {
        auto& terms = game.scene().add<ScrollPopup>(
            game.frame, {.textTable = termsOfUse(game.state.texts), .onButtonYes = [] {}, .onButtonNO = [] {}});
        terms.show();
    });
}

TEST_P(PopupGallery, APopupFollowsAResizedWindow) {
    take("resized", [](Game& game) {
        game.scene().add<PatchNotesPopup>(game.frame, {}).show();
        game.driver.wait(300);
        // The size changes while the popup is open, so it has to be laid out anew. The file name
        // still carries the size from the parameters, as in "resized_1280_english.png".
        game.driver.engine.window.reportChange({1000, 900}, WindowMode::Normal);
    });
}

// Width and language together must differ between the entries, because the file names are made of
// just these two.
INSTANTIATE_TEST_SUITE_P(Sizes, PopupGallery,
                         testing::Values(std::tuple{Size{1280, 720}, std::string("english")},
                                         std::tuple{Size{1920, 1080}, std::string("german")},
                                         std::tuple{Size{1280, 720}, std::string("russian")}));

}  // namespace
}  // namespace drunvald
