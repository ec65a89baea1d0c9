/*
 * Builds the request texts for password login, registration, password reset and Steam, and turns
 * each reply into the next step of the login screen. Requests go out through send, whose listener
 * hands the reply to onReply. There the text is matched by its leading word, first against the
 * replies that carry a session, then against those about the account; what is left is one of a few
 * fixed words or is shown to the player. The stored name, the reset flag and the session id carry
 * state from one step to the next, so they have to be written before the step that reads them.
 */
#include "frame/state/string_operations.h"
#include "online/ui/login_checks.h"
#include "online/ui/login_scene.h"

// What the login screen sends, and what it does with the server's replies.
namespace drunvald {
namespace {

// Milliseconds between the reply to a Steam registration and the login that follows it.
constexpr double kSteamLoginDelayMs = 50;

// Matches only at the start of the text and returns what follows: "LOGIN42" with "LOGIN" gives
// "42". A text that is just the word gives an empty string, which still counts as a match; nullopt
// alone means no match.
std::optional<std::string> restAfter(std::string_view text, std::string_view word) {
    if (!text.starts_with(word)) return std::nullopt;
    return std::string(text.substr(word.size()));
}

}  // namespace

// Stops at the first field with a problem, so the player sees one message at a time.
void LoginScene::onRegisterLogin(bool isRegistration) {
    const std::string name = userNameField_->text();
    if (auto problem = fieldProblem(FieldKind::Name, name, frame.state.texts)) return alertAndRefresh(*problem);
    // logIn builds the session string from this setting and not from the field, so the name has to
    // be stored before a reply can arrive.
    settings().set("username", name);
    const std::string password = passwordField_->text();
    if (auto problem = fieldProblem(FieldKind::Password, password, frame.state.texts)) return alertAndRefresh(*problem);
    rememberPassword(password);

    if (!isRegistration) {
        // Blanks separate the fields, and the name goes in twice, as typed and encoded, with a bar
        // between the two.
        return send("login", "/accounts/login/",
                    "B " + name + "|" + utf8Encode(name) + " " + password + " " + getVersionString() + " E");
    }
    const std::string email = emailField_->text();
    if (password != confirmPasswordField_->text()) {
        alertAndRefresh(frame.translate("Passwords_dont_match") + "!");
    } else if (email.empty()) {
        // The registration waits for the answer. Yes puts the word nomail in the place of the
        // address, which keeps the number of fields in the body the same; No brings back the form,
        // whose text fields beforeAlert has hidden.
        showAlert({.alertText = frame.translate("pop_WithoutEmail"),
                   .onButtonYes = [this] { sendRegistration("nomail"); },
                   .onButtonNO = [this] { update(); }});
    } else if (isEmailAccepted(email)) {
        sendRegistration(email);
    } else {
        alertAndRefresh(frame.translate("Invalid email!"));
    }
}

// Reads name and password from the fields at the moment of the call and checks nothing itself;
// onRegisterLogin has done that before.
void LoginScene::sendRegistration(const std::string& email) {
    send("register", "/accounts/register/",
         "B " + userNameField_->text() + " " + passwordField_->text() + " " + email + " " + getVersionString() + " E");
}

// A new password must pass the same rules as at the login, or it could never be used there.
void LoginScene::onNewPasswordConfirm() {
    if (form() != Form::NewPassword) return;
    const std::string password = passwordField_->text();
    if (auto problem = fieldProblem(FieldKind::Password, password, frame.state.texts)) return alertAndRefresh(*problem);
    if (password != confirmPasswordField_->text()) return alertAndRefresh(frame.translate("Passwords do not match!"));
    rememberPassword(password);
    // takeSession stored this id when the PASSWORD_RESET reply came in; "0" is sent when none is
    // stored.
    const std::string session = credentials().read("sessionID").value_or("0");
    // The name comes from the settings here. Name Bob, session 42 and password secret give "Begin
    // Bob|42 secret End".
    send("pw_reset", "/accounts/pw_reset/",
         "Begin " + settings()["username"].toText() + "|" + session + " " + password + " End");
}

// The name goes into a body whose fields are separated by blanks, so it is checked as at the login.
void LoginScene::onPressForgotPasswordLabel() {
    const std::string name = userNameField_->text();
    // An empty name gets its own request to fill it in, ahead of the general name check.
    if (name.empty()) return alertAndRefresh(frame.translate("Enter your name please."));
    if (auto problem = fieldProblem(FieldKind::Name, name, frame.state.texts)) return alertAndRefresh(*problem);
    send("resetPW", "/accounts/reset/", "B " + name + " FORGOT_PW " + " E");
}

void LoginScene::loginWithSteam() {
    SteamClient* client = steam();
    if (!client) return;
    // Without a ticket no request goes out, but the stored userTicket is cleared all the same.
    if (const auto ticket = client->sessionTicket()) sendSteamLogin(ticketText(*ticket));
    settings().set("userTicket", nullptr);
}

// Looks the client up anew because takeRegistration also calls this from a timer, when only the
// ticket has been kept.
void LoginScene::sendSteamLogin(const std::string& ticket) {
    if (SteamClient* client = steam()) {
        send("login", "/accounts/login/",
             "STEAMLOGIN " + client->userId() + " " + ticket + " " + getVersionString() + " E");
    }
}

void LoginScene::registerWithSteam() {
    showAlert({.alertText = frame.translate("pop_RegisterSteamWarning"),
               .sureButtonLabel = frame.translate("btn_Continue"),
               .onButtonYes = [this] {
                   // Runs when the player accepts the warning, so client and ticket are fetched at
                   // that time and not when the alert opens.
                   SteamClient* client = steam();
                   if (!client) return;
                   if (const auto ticket = client->sessionTicket()) {
                       std::string text = ticketText(*ticket);
                       send("register", "/accounts/register/",
                            "STEAMREGISTER " + client->userId() + " " + text + " nomail " + getVersionString() + " E");
                       // Kept for takeRegistration, which logs in with the same ticket. The move
                       // has to stay behind send, whose body still reads the text.
                       ticketString_ = std::move(text);
                   }
                   settings().set("userTicket", nullptr);
               }});
}

// The listener holds a reference from self instead of a bare this, so a reply that arrives after
// the scene is gone is dropped.
void LoginScene::send(std::string key, std::string path, std::string body) {
    requests.createRequest({.key = std::move(key),
                            .path = std::move(path),
                            .body = std::move(body),
                            .listener = [scene = self(*this)](const HttpReply& reply) {
                                if (scene) scene->onReply(reply);
                            }});
}

void LoginScene::onReply(const HttpReply& reply) {
    if (reply.isError) return alertAndRefresh("Network error! Please try again." + reply.text);
    if (reply.status != HttpReply::kOk) return;
    const std::string& text = reply.text;
    // The account replies are tried only when no session reply matched; each function returns true
    // once it has dealt with the text.
    if (takeSessionReply(text) || takeAccountReply(text)) return;
    if (text == "DuplicateReq") return;
    if (text == "WrongVersion") return alertAndRefresh(frame.translate("WrongVersion"));
    // With the flag false, form chooses between login and registration again.
    if (text == "NOK") return settings().set("resetPW", false);
    alertAndRefresh(text);
}

// The replies that bring a session id and lead on to the menu.
bool LoginScene::takeSessionReply(const std::string& text) {
    // None of the four words is the beginning of another, and restAfter looks only at the start,
    // so "EXTLOGIN..." cannot be taken for "LOGIN".
    if (auto session = restAfter(text, "LOGIN")) {
        logIn(*session);
    } else if (auto fields = restAfter(text, "EXTLOGIN")) {
        takeExtendedLogin(*fields);
    } else if (auto session = restAfter(text, "NEWVERSION")) {
        // The session is copied into the callback, since the player answers after this function
        // has returned. Declining the new version is what completes the login.
        askForNewVersion([this, session = *session] { logIn(session); });
    } else if (auto fields = restAfter(text, "EXTNEWVERSION")) {
        askForNewVersion([this, fields = *fields] { takeExtendedLogin(fields); });
    } else {
        return false;
    }
    return true;
}

// The replies to a registration and to the steps of a password reset.
bool LoginScene::takeAccountReply(const std::string& text) {
    if (auto rest = restAfter(text, "REGISTERED")) {
        takeRegistration(*rest);
    } else if (text.starts_with("RESETOK")) {
        alertAndRefresh(frame.translate("Password_reset_message"));
    } else if (auto session = restAfter(text, "PASSWORD_RESET")) {
        // The id must be in the store before the new-password form opens, because
        // onNewPasswordConfirm reads it from there.
        takeSession(*session);
        frame.state.globalData.sconString = settings()["username"].toText() + "|" + *session;
        settings().set("resetPW", true);
        update();
    } else if (auto session = restAfter(text, "PASSWORD_UPDATE")) {
        takeSession(*session);
        frame.state.globalData.sconString = settings()["username"].toText() + "|" + *session;
        // Cleared before update, which would otherwise show the new-password form again; the login
        // that follows takes name and password from the fields.
        settings().set("resetPW", false);
        update();
        onRegisterLogin(false);
    } else {
        return false;
    }
    return true;
}

// OK keeps the player here, with the store page open when this device can open it; the login can be repeated.
void LoginScene::askForNewVersion(std::function<void()> onCancel) {
    showAlert({.alertText = frame.translate("NewVersion"),
               .onButtonYes = [this] { frame.engine.window.openUrl(menus_.storePage()); },
               .onButtonNO = std::move(onCancel)});
}

// The common end of the logins. It reads the name from the settings, so a name sent by the server
// must have gone through adoptName first.
void LoginScene::logIn(const std::string& session, const std::optional<std::string>& userId) {
    takeSession(session);
    settings().set("registered", true);
    GlobalData& global = frame.state.globalData;
    global.loggedIn = true;
    global.sconString = settings()["username"].toText() + "|" + session;
    // Name Bob, session 42 and user id 7 give "Bob|42|7"; without the id it stays "Bob|42".
    if (userId) global.sconString += "|" + *userId;
    frame.engine.scenes.gotoScene("menu");
}

// The server always sends session, name and user id; a reply with fewer is shown as the unexpected text it is.
void LoginScene::takeExtendedLogin(const std::string& fields) {
    // "42|Bob|7" splits into session, name and user id; pieces after the third are ignored.
    const auto pieces = splitString(fields, "|");
    if (pieces.size() < 3) return alertAndRefresh(fields);
    adoptName(pieces[1]);
    settings().set("userID", pieces[2]);
    logIn(pieces[0], pieces[2]);
}

// An empty marker after the name logs in with the fields as they are; any other marker follows a Steam registration.
void LoginScene::takeRegistration(const std::string& rest) {
    const auto pieces = splitString(rest, ";");
    if (!pieces.empty()) adoptName(pieces[0]);
    settings().set("registered", true);
    // The size is tested before the marker is read. For "Bob;x" the name becomes Bob and the
    // marker x leads on to the Steam login below.
    if (pieces.size() > 1 && pieces[1].empty()) return onRegisterLogin(false);
    // Only registerWithSteam fills ticketString_, so without a Steam registration from this scene
    // no login is started here.
    if (!ticketString_ || !steam()) return;
    after(kSteamLoginDelayMs, [this, ticket = *ticketString_] { sendSteamLogin(ticket); });
}

void LoginScene::takeSession(const std::string& session) {
    credentials().write("sessionID", session);
}

void LoginScene::adoptName(const std::string& name) {
    // An empty name would wipe the stored one, and an unchanged one needs no write.
    if (name.empty() || name == settings()["username"].toText()) return;
    // Setting and field change together: the session string is built from the one, the next
    // request body from the other.
    settings().set("username", name);
    userNameField_->setText(name);
}

// showAlert hides the text fields through beforeAlert, so OK has to call update to bring the form
// back.
void LoginScene::alertAndRefresh(const std::string& text) {
    showAlert({.alertText = text, .onButtonOK = [this] { update(); }});
}

}  // namespace drunvald
