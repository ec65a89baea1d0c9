#pragma once

#include "frame/ui/text_field.h"
#include "online/ui/online_scene.h"

namespace drunvald {

/// What the login screen opens that other parts of the game make.
class LoginMenus {
public:
    virtual ~LoginMenus() = default;
    /// False while the game has no settings to offer here: the scene then shows no button for them.
    virtual bool offersSettings() const = 0;
    virtual void openSettings(Group& parent) = 0;
    /// Reloads the current scene once the language has changed.
    virtual void openLanguages(Group& parent) = 0;
    /// Where the new-version prompt leads; empty where the platform has no store.
    virtual std::string storePage() const = 0;
};

/// The first scene: logs an account in with its name and password or through Steam, registers one, starts a reset of a
/// forgotten password and takes the new one. Nobody gets past it before the terms of use are accepted. The remembered
/// password and the session id are kept in the credential store, never in a box.
class LoginScene final : public OnlineScene {
public:
    LoginScene(Group& parent, Frame& frame, Requests& requests, LoginMenus& menus);

    /// Shows the form that the settings ask for, with every text translated anew.
    void update();
    /// Checks the fields, then sends the login or the registration.
    void onRegisterLogin(bool isRegistration);
    void onNewPasswordConfirm();
    void onPressForgotPasswordLabel();
    std::string getVersionString() const;
    bool onEnterPressed() override;
    /// The four fields as typed, and whether the password is shown in clear.
    Value keptInput() const override;

    TextField& userNameField() const { return *userNameField_; }
    TextField& passwordField() const { return *passwordField_; }
    TextField& confirmPasswordField() const { return *confirmPasswordField_; }
    TextField& emailField() const { return *emailField_; }

protected:
    void create() override;
    void didShow() override { isAlive_ = true; }
    void willHide() override;
    void beforeAlert() override { hideTextFields(); }

private:
    enum class Form { Login, Registration, NewPassword };
    struct Check {
        Button* ticked = nullptr;
        Button* unticked = nullptr;
        Text* label = nullptr;
        void show(bool shown, bool isTicked) const;
    };

    Form form() const;
    StorageBox& settings() const { return frame.state.databox; }
    CredentialStore& credentials() const { return frame.engine.system.credentials; }
    SteamClient* steam() const;

    // The view, built in this order.
    void moveOldCredentials();
    void addBackground();
    void addCornerButtons();
    void addFields();
    void addBottomRow();
    void addChecks();
    Button& addRowButton(Vec2 position, std::string file, Button::Callback onRelease);
    Check addCheck(Vec2 position, std::function<void(bool)> onToggle);
    void showTermsIfNeeded();
    void addLogs();
    void restoreInput(const Value& kept);
    std::array<TextField*, 4> fields() const {
        return {userNameField_, passwordField_, confirmPasswordField_, emailField_};
    }

    // The controls.
    void showForm(Form shown);
    void translateTexts();
    void fitTitle();
    void switchForm();
    void prefillLogin();
    void setPasswordShown(bool shown);
    void onPasswordInput(InputPhase phase);
    void onSubmitted(TextField& field);
    void rememberPassword(const std::string& password);
    void hideTextFields();
    /// A phone's system bars come back when the keyboard opens; every control of the form hides them again.
    void applyImmersiveMode() const;

    // The requests and their replies.
    void send(std::string key, std::string path, std::string body);
    void sendRegistration(const std::string& email);
    void sendSteamLogin(const std::string& ticket);
    void loginWithSteam();
    void registerWithSteam();
    void onReply(const HttpReply& reply);
    bool takeSessionReply(const std::string& text);
    bool takeAccountReply(const std::string& text);
    void askForNewVersion(std::function<void()> onCancel);
    void logIn(const std::string& session, const std::optional<std::string>& userId = std::nullopt);
    void takeExtendedLogin(const std::string& fields);
    void takeRegistration(const std::string& rest);
    void takeSession(const std::string& session);
    void adoptName(const std::string& name);
    void alertAndRefresh(const std::string& text);

    LoginMenus& menus_;
    TextField* userNameField_ = nullptr;
    TextField* passwordField_ = nullptr;
    TextField* confirmPasswordField_ = nullptr;
    TextField* emailField_ = nullptr;
    /// The field that a submit in the password field moves to, if any.
    TextField* passwordNext_ = nullptr;
    Image* titleBox_ = nullptr;
    Text* title_ = nullptr;
    Button* exit_ = nullptr;
    Button* confirm_ = nullptr;
    Button* login_ = nullptr;
    Button* register_ = nullptr;
    Button* switch_ = nullptr;
    Button* steamLogin_ = nullptr;
    Button* steamRegister_ = nullptr;
    Text* forgotPassword_ = nullptr;
    Check rememberMe_;
    Check showPassword_;
    Lifetime refreshHook_;
    std::optional<std::string> ticketString_;
    bool passwordLoaded_ = false;
    bool isAlive_ = false;
};

}  // namespace drunvald
