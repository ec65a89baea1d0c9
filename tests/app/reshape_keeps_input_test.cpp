#include "app/application.h"
#include "app/game_services.h"
#include "chat/ui/chat_scene.h"
#include "online/ui/guardian_creation_scene.h"
#include "online/ui/login_scene.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// The whole game's scenes on fakes, started as the executable starts them. A scene that is built again for another
/// shape of the window shows what the player had chosen and typed, and the field that had the keyboard has it again.
class ReshapeKeepsInput : public FrameTest {
protected:
    ReshapeKeepsInput() {
        state.databox.set("termsOfUse", true);
        state.globalData.sconString = "Astrid|7";
        state.globalData.loggedIn = true;
        application.startUp("https://game.example");
        tick(2);
    }

    template <class SceneType>
    SceneType& current() const {
        auto* scene = dynamic_cast<SceneType*>(engine.scenes.current());
        if (!scene) throw std::runtime_error("not the scene expected: " + std::string(engine.scenes.currentName()));
        return *scene;
    }
    template <class SceneType>
    SceneType& enter(std::string_view name, AdventureId slot) {
        engine.scenes.gotoScene(std::string(name), {.params = slot});
        tick(2);
        wait(2000);  // until the wait popup of a request that the scene sent on entry has gone
        return current<SceneType>();
    }
    void fill(TextField& field, std::string_view text) {
        click(field);
        type(text);
    }
    /// Drags the window to 4:3 and waits until the scene has been built again for it.
    template <class SceneType>
    SceneType& reshape(const SceneType& before) {
        engine.window.reportChange({1024, 768}, WindowMode::Normal);
        tick();
        wait(1000);
        tick(3);
        SceneType& after = current<SceneType>();
        EXPECT_NE(&after, &before) << "the scene was not built again";
        EXPECT_EQ(after.builtSize(), frame.screen.size());
        return after;
    }

    GameServices services{engine, frame};
    Application application{engine, frame};
};

TEST_F(ReshapeKeepsInput, TheGuardianCreationKeepsItsSlotPathGenderAndTypedName) {
    auto& before = enter<GuardianCreationScene>(GuardianCreationScene::kName, 2);
    click(before.pathButton(GuardianPath::Magician));
    click(before.genderBox(Gender::Male));
    fill(before.nameField(), "Astri");

    auto& after = reshape(before);
    EXPECT_EQ(after.adventureID(), 2);
    EXPECT_EQ(state.advbox.getActiveID(), 2);
    EXPECT_EQ(after.chosenPath(), GuardianPath::Magician);
    EXPECT_EQ(after.chosenGender(), Gender::Male);
    EXPECT_TRUE(after.pathButton(GuardianPath::Magician).isToggled());
    EXPECT_TRUE(after.genderBox(Gender::Male).isToggled());
    ASSERT_NE(after.guardian(), nullptr);
    EXPECT_EQ(after.guardian()->path(), GuardianPath::Magician);
    EXPECT_TRUE(after.nameField().isActive());
    type("d");
    EXPECT_EQ(after.nameField().text(), "Astrid");
    saveScreenshot(*this, "reshape_keeps_guardian_choice");
}

TEST_F(ReshapeKeepsInput, TheRegistrationKeepsItsFieldsAndThePasswordStaysMasked) {
    state.databox.set("registered", false);
    state.databox.set("username", "");
    engine.scenes.gotoScene(Application::kFirstScene);
    tick(2);
    auto& before = current<LoginScene>();
    fill(before.userNameField(), "Astrid");
    fill(before.passwordField(), "secret1");
    fill(before.confirmPasswordField(), "secret1");
    fill(before.emailField(), "astrid@");

    auto& after = reshape(before);
    EXPECT_EQ(after.userNameField().text(), "Astrid");
    EXPECT_EQ(after.passwordField().text(), "secret1");
    EXPECT_EQ(after.confirmPasswordField().text(), "secret1");
    EXPECT_TRUE(after.passwordField().isSecure());
    EXPECT_EQ(findText("secret1"), nullptr);
    EXPECT_TRUE(after.emailField().isActive());
    type("example.org");
    EXPECT_EQ(after.emailField().text(), "astrid@example.org");
    saveScreenshot(*this, "reshape_keeps_registration");
}

TEST_F(ReshapeKeepsInput, TheChatKeepsTheHalfTypedWhisperWithItsHiddenAddress) {
    // The chat's requests are answered, so that no wait popup holds the rebuild back.
    fakes.http.server = [](const HttpRequest& request) {
        const bool enters = request.body.find("%%ENTER%%") != std::string::npos;
        return HttpReply{.status = HttpReply::kOk,
                         .text = enters ? "ENTERED17||1||0||2024-05-01 12:01&&System" : "NOMSG||False"};
    };
    auto& before = enter<ChatScene>(ChatScene::kName, 1);
    TextField& line = *before.panel()->inputField();
    line.setText("@12@Bo ");
    line.hideTextSnippet("@12");
    fill(line, "see you at the");

    auto& after = reshape(before);
    TextField& kept = *after.panel()->inputField();
    EXPECT_EQ(kept.text(), "@12@Bo see you at the");
    EXPECT_NE(findText("@Bo see you at the"), nullptr);
    EXPECT_TRUE(kept.isActive());
    type(" gate");
    EXPECT_EQ(kept.text(), "@12@Bo see you at the gate");
}

}  // namespace
}  // namespace drunvald
