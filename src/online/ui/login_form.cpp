/*
 * Moves the login screen between its login, registration and new-password forms. `switchForm`
 * stores the choice in the settings, prepares the fields and calls `update`, which shows the
 * controls of the current form, translates them and fits the title. `passwordLoaded_` tells
 * whether the password field holds the remembered password instead of a typed one, so code that
 * fills or empties that field has to keep the flag in step.
 */
#include <algorithm>

#include "online/ui/login_scene.h"

// The three forms of the login screen and what its controls do to them.
namespace drunvald {
namespace {

constexpr double kExitLabelShare = 0.4;
constexpr double kExitLabelBytes = 6;
constexpr double kTitleFit = 0.8;

}  // namespace

// The order matters: `showForm` sets the title's text, and `fitTitle` has to measure that text.
void LoginScene::update() {
    showForm(form());
    translateTexts();
    fitTitle();
}

void LoginScene::showForm(Form shown) {
    const bool isLogin = shown == Form::Login;
    const bool isRegistration = shown == Form::Registration;
    const bool isNewPassword = shown == Form::NewPassword;
    title_->setText(frame.translate(isLogin ? "Login" : isRegistration ? "Register" : "Reset Password"));
    userNameField_->isVisible = !isNewPassword;
    passwordField_->setPlaceholder(frame.translate(isNewPassword ? "New Password" : "Password"));
    confirmPasswordField_->isVisible = !isLogin;
    emailField_->isVisible = isRegistration;
    rememberMe_.show(!isRegistration, settings()["rememberMe"].boolOr(false));
    login_->isVisible = isLogin;
    register_->isVisible = isRegistration;
    switch_->isVisible = !isNewPassword;
    switch_->setLabel(frame.translate(isLogin ? "New_account" : "Go_to_login"));
    forgotPassword_->isVisible = isLogin;
    confirm_->isVisible = isNewPassword;
    // The Steam buttons may be absent, so each use tests the pointer first.
    if (steamLogin_) steamLogin_->isVisible = isLogin;
    if (steamRegister_) steamRegister_->isVisible = isRegistration;
    // Decides what submitting the password field does in `onSubmitted`: null lets the login be
    // sent, while registration goes on to the confirmation field.
    if (isLogin) passwordNext_ = nullptr;
    if (isRegistration) passwordNext_ = confirmPasswordField_;
    // A remembered password must not end up as the new one. This runs on every `update` while the
    // form is shown, not just on entering it.
    if (isNewPassword) {
        passwordField_->setText("");
        confirmPasswordField_->setText("");
        passwordLoaded_ = false;
    }
}

void LoginScene::translateTexts() {
    const std::string exit = frame.translate("Exit");
    exit_->setLabel(exit);
    if (Text* label = exit_->label()) {
        // The label shrinks once the word exceeds six bytes: at a screen height of 800 it is about
        // 29.1, and a word of 12 bytes halves that. The lower bound of 1 avoids a division by zero
        // for an empty text.
        const double bytes = std::max<double>(1, static_cast<double>(exit.size()));
        label->setFontSize(frame.screen.height() / 11 * kExitLabelShare * std::min(1.0, kExitLabelBytes / bytes));
    }
    userNameField_->setPlaceholder(frame.translate("Username"));
    confirmPasswordField_->setPlaceholder(frame.translate("Confirm_password"));
    emailField_->setPlaceholder(frame.translate("Email (optional)"));
    showPassword_.label->setText(frame.translate("Show"));
    rememberMe_.label->setText(frame.translate("Remember_me"));
    register_->setLabel(frame.translate("Register"));
    login_->setLabel(frame.translate("Login"));
    confirm_->setLabel(frame.translate("Confirm"));
    forgotPassword_->setText(frame.translate("Forgot_password"));
    if (steamLogin_) steamLogin_->setLabel(frame.translate("LoginSteam"));
    if (steamRegister_) steamRegister_->setLabel(frame.translate("RegisterSteam"));
}

void LoginScene::fitTitle() {
    // Goes back to full size before measuring, so that an earlier, longer title does not leave
    // this one small. In a box 300 wide the room is 240, and a title 320 wide is scaled by 0.75.
    title_->setFontSize(0.45 * titleBox_->height());
    const double room = kTitleFit * titleBox_->width();
    if (title_->width() > room) title_->setFontSize(title_->fontSize() * room / title_->width());
}

void LoginScene::switchForm() {
    // Taken before the setting is written. Login leads to registration, and either of the other
    // forms leads back to login.
    const bool toLogin = form() != Form::Login;
    settings().set("registered", toLogin);
    if (toLogin) {
        prefillLogin();
    } else {
        userNameField_->setText("");
        passwordField_->setText("");
        passwordLoaded_ = false;
    }
    emailField_->setText("");
    confirmPasswordField_->setText("");
    update();
}

void LoginScene::prefillLogin() {
    userNameField_->setText(settings()["username"].toText());
    const auto password = credentials().read("password");
    passwordField_->setText(password.value_or(""));
    // Stays false when no password is stored, so one typed afterwards can be shown without being
    // emptied.
    passwordLoaded_ = password.has_value();
}

// A remembered password is never shown in clear: showing empties the field first.
void LoginScene::setPasswordShown(bool shown) {
    // A typed password has the flag unset and stays in the field when it is shown.
    if (shown && passwordLoaded_) {
        passwordField_->setText("");
        passwordLoaded_ = false;
    }
    passwordField_->setIsSecure(!shown);
    confirmPasswordField_->setIsSecure(!shown);
    showPassword_.show(true, shown);
}

void LoginScene::onPasswordInput(InputPhase phase) {
    if (phase == InputPhase::Began) {
        applyImmersiveMode();
        passwordField_->setText("");
    }
    // Covers both the emptying just above and a player who deletes the text: whatever is typed
    // next is no longer the remembered password.
    if (passwordField_->text().empty()) passwordLoaded_ = false;
    if (phase == InputPhase::Submitted) onSubmitted(*passwordField_);
}

void LoginScene::onSubmitted(TextField& field) {
    // The chain runs from name to password to `passwordNext_`, and from confirmation to email; the
    // email field has no successor.
    TextField* next = &field == userNameField_          ? passwordField_
                      : &field == passwordField_        ? passwordNext_
                      : &field == confirmPasswordField_ ? emailField_
                                                        : nullptr;
    if (next) {
        // The focus moves only on Windows and only to a visible field. The return applies either
        // way, so submitting a field that has a successor does not send the form.
        if (frame.engine.system.platform == Platform::Win && next->isShown()) next->setActive();
        return;
    }
    if (form() == Form::Login && &field == passwordField_) onRegisterLogin(false);
    if (form() == Form::Registration && &field == emailField_) onRegisterLogin(true);
}

void LoginScene::rememberPassword(const std::string& password) {
    // Without a stored choice nothing is remembered, and a password saved earlier is removed.
    if (settings()["rememberMe"].boolOr(false)) {
        credentials().write("password", password);
    } else {
        credentials().remove("password");
    }
}

void LoginScene::hideTextFields() {
    rememberMe_.show(false, false);
}

}  // namespace drunvald
