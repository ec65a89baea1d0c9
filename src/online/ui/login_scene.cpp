/*
 * Lays out the login screen and decides which of its forms applies. The view is built once in
 * create, step by step, because later steps place their controls by earlier ones and the password
 * field is filled from a store that must have been brought up to date. Which form is due is worked
 * out from two flags in the settings whenever it is asked for, so changing the form means writing
 * a flag and calling update. Popups and the closing of the scene hide the text fields, and a hook
 * on the popups refreshes the form when they are gone.
 */
#include "online/ui/login_scene.h"

#include "frame/state/terms_of_use.h"
#include "frame/ui/scroll_popup.h"

namespace drunvald {
namespace {

constexpr Size kWindowPixels{1280, 720};
// Width divided by height from which the wide background is used.
constexpr double kWideScreen = 1.5;
/// Shares of the screen's width and height.
constexpr Size kFieldShare{0.3, 0.065};
// Centre of the top field. With the step below, the four rows lie at 0.34, 0.44, 0.54 and 0.64 of
// the screen's height.
constexpr double kFirstFieldY = 0.34;
constexpr double kFieldStep = 0.1;
constexpr double kCornerButton = 0.12;
constexpr double kRowY = 0.86;
// Width of a bottom-row button as a multiple of its own height.
constexpr double kRowButtonWidth = 3.5;

}  // namespace

// The menus are held by reference and must outlive the scene.
LoginScene::LoginScene(Group& parent, Frame& gameFrame, Requests& serverRequests, LoginMenus& menus)
    : OnlineScene(parent, gameFrame, serverRequests), menus_(menus) {}

// The order matters: moveOldCredentials runs before addFields reads the password, and addChecks
// comes after the password field and the login button that it places its boxes by. update follows
// once the controls exist, and the terms come last because they hide the fields again.
void LoginScene::create() {
    GameScene::create();
    frame.state.texts.initializeLanguage();
    moveOldCredentials();
    addBackground();
    addCornerButtons();
    addFields();
    frame.engine.window.requestSize(kWindowPixels);
    addBottomRow();
    addChecks();
    // A stored name counts as a finished registration, so the player starts at the login form.
    if (!settings()["username"].toText().empty()) settings().set("registered", true);
    update();
    // An open alert has hidden the text fields; this brings the form back once the popups are
    // gone.
    frame.popups.emptied.add(refreshHook_, [this] { update(); });
    showTermsIfNeeded();
}

void LoginScene::willHide() {
    isAlive_ = false;
    // Otherwise a popup that closes during the change of scene would call update and show the form
    // again.
    refreshHook_.cancelAll();
    // The fields stay in place while the scene slides out, but nobody types into them any more.
    for (TextField* field : {userNameField_, passwordField_, confirmPasswordField_, emailField_}) {
        if (field->isActive()) field->deactivate();
        field->isVisible = false;
    }
}

void LoginScene::applyImmersiveMode() const {
    // The pointer is null where the system has no device settings, and then there is nothing to
    // hide.
    if (DeviceSettings* device = frame.engine.system.device) device->setImmersiveSticky();
}

// An older version kept these in the settings box, where anybody who reads the file finds them.
void LoginScene::moveOldCredentials() {
    // The password is read through a reference into the settings, so it has to reach the
    // credential store before the entry is cleared.
    if (const Value& password = settings()["password"]; !password.isNull()) {
        credentials().write("password", password.toText());
        settings().set("password", nullptr);
    }
    // This is a copy, unlike the password above, so it can still be read after the entry has been
    // cleared.
    if (const Value session = settings()["sessionID"]; !session.isNull()) {
        settings().set("sessionID", nullptr);
        // A zero id is cleared without being moved; onNewPasswordConfirm sends "0" by itself when
        // nothing is stored.
        if (session.toNumber() != 0.0) credentials().write("sessionID", session.toText());
    }
}

void LoginScene::addBackground() {
    const Size screen = frame.screen.size();
    // 1280 by 720 gives 1.78 and takes the wide picture, 1024 by 768 gives 1.33 and takes the
    // other.
    const bool isWide = screen.width / screen.height >= kWideScreen;
    add<Image>(isWide ? "images/background/bb_mobile.png" : "images/background/bb.png", screen, frame.screen.centre());
    // Both sides follow the screen's width, so the logo keeps its shape on every screen. At a
    // width of 1280 it is 384 by 172.8.
    const Size logo{0.3 * screen.width, 0.135 * screen.width};
    add<Image>("images/logo/title.png", logo, Vec2{screen.width - 0.55 * logo.width, 0.6 * logo.height});
    const Size box{0.32 * screen.width, 0.064 * screen.width};
    titleBox_ =
        &add<Image>("images/background/classSelectionTitleBox.png", box, Vec2{screen.width / 2, 0.1 * screen.height});
    title_ = &add<Text>({.position = titleBox_->position(),
                         .font = kHeadingFont,
                         .fontSize = 0.45 * box.height,
                         .color = kFontColor,
                         .align = TextAlign::Center});
}

void LoginScene::addCornerButtons() {
    const double h = frame.screen.height();
    const double side = kCornerButton * h;
    // Centre of the next button in button sides. The step of 1.2 leaves a gap of 0.2 sides, and
    // without a settings button the language button moves up into the first place.
    double row = 0.6;
    if (menus_.offersSettings()) {
        add<Button>(frame, {.position = {0.6 * side, row * side},
                            .size = square(side),
                            .defaultFile = "images/buttons/settings.png",
                            .overFile = "images/buttons/settings-over.png",
                            .onRelease = [this] { menus_.openSettings(*this); }});
        row += 1.2;
    }
    add<Button>(frame, {.position = {0.6 * side, row * side},
                        .size = square(side),
                        .defaultFile = "images/buttons/language.png",
                        .overIntensity = 0.3,
                        .onRelease = [this] { menus_.openLanguages(*this); }});
    // The button is 2.6 rows wide and its centre lies 1.3 rows past a tenth of the height, so its
    // left edge stays at 0.1 h whatever the screen.
    const double rowHeight = h / 11;
    exit_ = &add<Button>(frame, {.position = {0.1 * h + 1.3 * rowHeight, h - 0.8 * rowHeight},
                                 .size = {2.6 * rowHeight, rowHeight},
                                 .defaultFile = "images/buttons/play2.png",
                                 .overFile = "images/buttons/play2-over.png",
                                 .label = "",
                                 .onRelease = [this] { frame.engine.window.requestExit(); }});
}

void LoginScene::addFields() {
    const Size screen = frame.screen.size();
    const Size size{kFieldShare.width * screen.width, kFieldShare.height * screen.height};
    const auto at = [&](int row) { return Vec2{screen.width / 2, (kFirstFieldY + kFieldStep * row) * screen.height}; };
    // Takes the member pointer by reference because it is still null here: the field is assigned
    // only after add returns. The callback reads the pointer when a submit arrives, so a copy
    // would stay null.
    const auto submitOf = [this](TextField*& field) {
        return [this, &field](InputPhase phase) {
            if (phase == InputPhase::Submitted) onSubmitted(*field);
        };
    };

    userNameField_ = &add<TextField>(frame, {.position = at(0),
                                             .size = size,
                                             .text = settings()["username"].toText(),
                                             .onInput = submitOf(userNameField_)});
    passwordField_ = &add<TextField>(
        frame, {.position = at(1), .size = size, .onInput = [this](InputPhase phase) { onPasswordInput(phase); }});
    confirmPasswordField_ =
        &add<TextField>(frame, {.position = at(2), .size = size, .onInput = submitOf(confirmPasswordField_)});
    emailField_ = &add<TextField>(
        frame, {.position = at(3), .size = size, .inputType = InputType::Email, .onInput = submitOf(emailField_)});
    // Set before the remembered password is filled in, so that it never appears in clear.
    passwordField_->setIsSecure(true);
    confirmPasswordField_->setIsSecure(true);
    if (auto password = credentials().read("password")) {
        passwordField_->setText(std::move(*password));
        // Marks that the text in the field came from the store and was not typed.
        passwordLoaded_ = true;
    }
}

Button& LoginScene::addRowButton(Vec2 position, std::string file, Button::Callback onRelease) {
    // Buttons are smaller on Windows: at a height of 720 they are 48 by 168, elsewhere 72 by 252.
    const double height = frame.screen.height() / (frame.engine.system.platform == Platform::Win ? 15 : 10);
    // Only the plain button has a second picture for the pressed state; any other file is
    // brightened by 0.3 instead. The comparison needs the file name before it is moved into the
    // parameters.
    const std::string over = file == "images/buttons/play2.png" ? "images/buttons/play2-over.png" : "";
    return add<Button>(frame, {.position = position,
                               .size = {kRowButtonWidth * height, height},
                               .defaultFile = std::move(file),
                               .overFile = over,
                               .overIntensity = over.empty() ? std::optional(0.3) : std::nullopt,
                               .label = "",
                               .fontSize = 0.45 * height,
                               .onRelease = [this, onRelease = std::move(onRelease)] {
                                   // Wrapping the callback here spares each button of the row from
                                   // hiding the system bars itself.
                                   applyImmersiveMode();
                                   onRelease();
                               }});
}

void LoginScene::addBottomRow() {
    const Size screen = frame.screen.size();
    const double y = kRowY * screen.height;
    // Always reckoned with the Windows button height, 193.2 at a height of 720. Neighbours on
    // Windows, 168 wide, are thus 25.2 apart.
    const double step = 1.15 * kRowButtonWidth * screen.height / 15;
    const std::string plain = "images/buttons/play2.png";
    confirm_ = &addRowButton({screen.width / 2, y}, plain, [this] { onNewPasswordConfirm(); });
    login_ = &addRowButton({screen.width / 2 - step, y}, plain, [this] { onRegisterLogin(false); });
    // Shares its place with the login button, so the two must not be visible together.
    register_ = &addRowButton({screen.width / 2 - step, y}, plain, [this] { onRegisterLogin(true); });
    switch_ = &addRowButton({screen.width / 2 + step, y}, plain, [this] { switchForm(); });
    // Elsewhere both Steam buttons stay null, so code that uses them has to test the pointers.
    if (frame.engine.system.platform == Platform::Win && steam()) {
        const Vec2 right{screen.width / 2 + 2.2 * step, y};
        steamLogin_ = &addRowButton(right, "images/buttons/SteamBG.png", [this] { loginWithSteam(); });
        steamRegister_ = &addRowButton(right, "images/buttons/SteamBG.png", [this] { registerWithSteam(); });
    }
    // Placed and sized by the switch button, which therefore has to exist already.
    forgotPassword_ = &add<Text>({.position = switch_->position() - Vec2{0, 0.9 * switch_->height()},
                                  .font = kInfotextFont,
                                  .fontSize = 0.4 * switch_->height(),
                                  .color = kFontColor,
                                  .align = TextAlign::Center});
    forgotPassword_->onTap([this](const TapEvent&) {
        applyImmersiveMode();
        onPressForgotPasswordLabel();
        return true;
    });
}

// A check is two buttons on the same spot, of which show leaves at most one visible. Pressing one
// reports the opposite state to onToggle but does not swap the pictures; that takes a call of
// show.
LoginScene::Check LoginScene::addCheck(Vec2 position, std::function<void(bool)> onToggle) {
    const double side = 0.05 * frame.screen.height();
    Check check;
    const auto button = [&](const char* file, bool tickedAfter) {
        return &add<Button>(frame, {.position = position,
                                    .size = square(side),
                                    .defaultFile = file,
                                    .overIntensity = 0.3,
                                    .onRelease = [this, onToggle, tickedAfter] {
                                        applyImmersiveMode();
                                        onToggle(tickedAfter);
                                    }});
    };
    check.ticked = button("images/buttons/checkboxSelected.png", false);
    check.unticked = button("images/buttons/checkboxUnselected.png", true);
    check.label = &add<Text>({.position = position + Vec2{0.8 * side, 0},
                              .font = kInfotextFont,
                              .fontSize = 0.7 * side,
                              .color = kFontColor});
    // The text starts at its position and grows to the right, 0.3 sides clear of the box.
    check.label->anchorX = 0;
    // The two buttons are captured as pointers by value because check is a local that is returned
    // as a copy. A tap on the label presses the visible button and so takes the same path as a tap
    // on the box.
    check.label->onTap([ticked = check.ticked, unticked = check.unticked](const TapEvent&) {
        (ticked->isVisible ? ticked : unticked)->trigger();
        return true;
    });
    return check;
}

void LoginScene::Check::show(bool shown, bool isTicked) const {
    ticked->isVisible = shown && isTicked;
    unticked->isVisible = shown && !isTicked;
    label->isVisible = shown;
}

void LoginScene::addChecks() {
    const double side = 0.05 * frame.screen.height();
    const Vec2 beside = passwordField_->position() + Vec2{passwordField_->width() / 2 + side, 0};
    showPassword_ = addCheck(beside, [this](bool shown) { setPasswordShown(shown); });
    // Starts unticked to match the password field, which addFields has made secure.
    showPassword_.show(true, false);
    const Vec2 above = login_->position() - Vec2{0.35 * login_->width(), 0.9 * login_->height()};
    rememberMe_ = addCheck(above, [this](bool remember) {
        settings().set("rememberMe", remember);
        // The button only reports the new state, so the pictures are switched here.
        rememberMe_.show(true, remember);
    });
}

void LoginScene::showTermsIfNeeded() {
    // Only a missing answer brings up the terms. Yes stores one; No leaves it missing and asks the
    // window to exit.
    if (!settings()["termsOfUse"].isNull()) return;
    hideTextFields();
    auto& terms = add<ScrollPopup>(frame, {.textTable = termsOfUse(frame.state.texts),
                                           .onButtonYes = [this] { settings().set("termsOfUse", true), update(); },
                                           .onButtonNO = [this] { frame.engine.window.requestExit(); }});
    terms.show();
}

// A running password reset outranks the registered flag. Missing flags count as false, so with
// empty settings the registration form comes first.
LoginScene::Form LoginScene::form() const {
    if (settings()["resetPW"].boolOr(false)) return Form::NewPassword;
    return settings()["registered"].boolOr(false) ? Form::Login : Form::Registration;
}

// Null when there is no Steam client; the callers test for it before they use it.
SteamClient* LoginScene::steam() const {
    return frame.engine.system.steam;
}

std::string LoginScene::getVersionString() const {
    return std::string(frame.state.versionString());
}

bool LoginScene::onEnterPressed() {
    // Enter counts as handled even when it does nothing, as while a popup is open or the scene is
    // not yet shown.
    if (!isAlive_ || frame.popups.top()) return true;
    if (form() == Form::Login) onRegisterLogin(false);
    return true;
}

}  // namespace drunvald
