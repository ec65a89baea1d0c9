/*
 * Plays the login scene against a fake server, credential store and window, from the terms of use
 * to the menu. A test fills the form, submits it, compares the request with the exact text
 * expected, then hands back a reply and looks at the stored state, the popups and the current
 * scene. A reply's leading word decides what follows: a login, another request, a different form
 * or a message. Opening the scene again builds a new one, so settings that choose the form are
 * stored before open().
 */
#include "online/ui/login_scene.h"

#include "frame/ui/scroll_popup.h"
#include "online/ui/login_checks.h"
#include "tests/support/frame_test.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

// The version that ends the login and registration requests, except on Android, where the
// application's own version takes its place.
constexpr std::string_view kVersion = "p1.0.207.1";

// The store page is a plain field so that a test can empty it and see how the new version prompt
// behaves without one.
struct FakeMenus final : LoginMenus {
    int settingsOpened = 0;
    void openSettings(Group&) override { ++settingsOpened; }
    bool offersSettings() const override { return true; }
    void openLanguages(Group&) override {}
    std::string storePage() const override { return store; }
    std::string store = "https://store.example/drunvald";
};

class LoginTest : public FrameTest {
protected:
    // With the terms already accepted, open() leads straight to the form. The test of the terms
    // sets the entry back to null before it opens the scene.
    LoginTest() {
        engine.scenes.define<LoginScene>("login_screen", frame, requests, menus);
        engine.scenes.define("menu", [](Group& parent) -> Scene& { return parent.add<Scene>(); });
        state.databox.set("termsOfUse", true);
    }

    // The tick lets the change of scene take effect before the new scene is looked up. A reference
    // from an earlier open() belongs to the scene that was replaced and must not be used
    // afterwards.
    LoginScene& open() {
        engine.scenes.gotoScene("login_screen");
        tick();
        return *dynamic_cast<LoginScene*>(engine.scenes.current());
    }
    LoginScene& scene() const { return *dynamic_cast<LoginScene*>(engine.scenes.current()); }
    // The reply is handed over first and the tick then lets the scene act on it, so a test can
    // check the outcome directly after this call.
    void answer(std::string text) {
        fakes.http.answer(std::move(text));
        tick();
    }
    std::string lastBody() const { return fakes.http.requests.empty() ? "" : fakes.http.requests.back().body; }
    std::string lastUrl() const { return fakes.http.requests.empty() ? "" : fakes.http.requests.back().url; }
    /// Types into the field as a player does, once the shade of the last popup has gone.
    void fill(TextField& field, std::string_view text) {
        wait(300);
        click(field);
        // Clears what the field may still hold, such as a remembered password or an earlier
        // attempt, so that the typed text is the whole content.
        field.setText("");
        type(text);
    }
    /// The login form, filled in.
    LoginScene& readyToLogIn(std::string_view name, std::string_view password) {
        // Stored before open(), because it decides which form the scene starts with: without it
        // the registration form appears, which also asks for a confirmation and an email.
        state.databox.set("registered", true);
        LoginScene& login = open();
        fill(login.userNameField(), name);
        fill(login.passwordField(), password);
        return login;
    }
    /// Answers an alert and waits until its shade has gone.
    void answerAlert(std::string_view button = "OK") {
        click(button);
        wait(300);
    }
    bool shows(std::string_view text) const { return findText(text) != nullptr; }

    FakeMenus menus;
    // The current scene is looked up whenever the function is called, since scenes are replaced
    // during a test. The cast gives null while the current scene is no RequestScreen.
    Requests requests{state, engine.timers, [this] { return dynamic_cast<RequestScreen*>(engine.scenes.current()); }};
};

// The login asks for the game's window when it is built; it is built again when the window takes another shape, and
// once more after a change of language or a logout. Asking each time would undo the player's own size at once.
TEST_F(LoginTest, TheLoginAsksForTheGamesWindowOnlyUntilThePlayerHasShapedIt) {
    open();
    EXPECT_EQ(window.requestedSize, (Size{1280, 720}));
    // Clearing the recorded request makes a second one visible. The player's shape, 1024 by 768,
    // is then reported before the login is built again, and the record must still be empty at the
    // end.
    window.requestedSize = {};
    engine.window.reportChange({1024, 768}, WindowMode::Normal);
    open();
    EXPECT_EQ(window.requestedSize, Size{}) << "the window keeps the player's shape";
}

TEST_F(LoginTest, TheNameAndPasswordRulesStopAtTheFirstThatFails) {
    const Texts& texts = state.texts;
    // A text without a problem gives no value; the word "passes" stands in for it so that the
    // whole table can compare plain strings.
    const auto problem = [&](FieldKind kind, std::string_view text) {
        return fieldProblem(kind, text, texts).value_or("passes");
    };
    struct Case {
        FieldKind kind;
        std::string text;
        std::string expected;
    };
    // Names take 3 to 20 and passwords 6 to 20, with both ends included. The lengths fit a count
    // of UTF-8 bytes: "ö" is two bytes and too short, while "Jö" is three and passes. One "#" in a
    // name is let through, two are not. "a b.c" breaks two rules and reports the punctuation, so
    // that check comes before the one for blanks. A password that is too long has its length added
    // to the message, as in "!21".
    const std::vector<Case> cases = {
        {FieldKind::Name, "abc", "passes"},
        {FieldKind::Name, std::string(20, 'a'), "passes"},
        {FieldKind::Name, "ab", texts.translate("Too_short_Name") + "!"},
        {FieldKind::Name, std::string(21, 'a'), texts.translate("Too_long_Name") + "!"},
        {FieldKind::Name, "ö", texts.translate("Too_short_Name") + "!"},
        {FieldKind::Name, "Jö", "passes"},
        {FieldKind::Name, "ab#c", "passes"},
        {FieldKind::Name, "a#b#c", texts.translate("Username_cannot_contain_punctuations")},
        {FieldKind::Name, "a_bc", texts.translate("Username_cannot_contain_punctuations")},
        {FieldKind::Name, "a-bc", texts.translate("Username_cannot_contain_punctuations")},
        {FieldKind::Name, "a.bc", texts.translate("Username_cannot_contain_punctuations")},
        {FieldKind::Name, "a b.c", texts.translate("Username_cannot_contain_punctuations")},
        {FieldKind::Name, "a bc", texts.translate("Name_Space")},
        {FieldKind::Name, "", texts.translate("Choose_a_Name") + "!"},
        {FieldKind::Password, "123456", "passes"},
        {FieldKind::Password, std::string(20, 'x'), "passes"},
        {FieldKind::Password, "12345", texts.translate("Too_short_Password") + "!"},
        {FieldKind::Password, std::string(21, 'x'), texts.translate("Too_long_Password") + "!21"},
        {FieldKind::Password, std::string(25, 'x'), texts.translate("Too_long_Password") + "!25"},
        {FieldKind::Password, "with blank", texts.translate("PW_Space")},
        {FieldKind::Password, "", texts.translate("Choose_a_Password") + "!"},
        {FieldKind::Password, "pass.word#", "passes"},
    };
    for (const Case& c : cases) EXPECT_EQ(problem(c.kind, c.text), c.expected) << c.text;
    // Guards the table above: if translate() merely handed the key back, both sides of each
    // comparison would still agree and the messages would go unchecked.
    EXPECT_NE(texts.translate("Too_short_Name"), "Too_short_Name");
}

TEST_F(LoginTest, AnEmailNeedsAnAddressSomewhereAndNoWhiteSpace) {
    for (const char* accepted : {"a@b.cd", "<a@b.cd>", "x.y+z@mail.example.org"}) {
        EXPECT_TRUE(isEmailAccepted(accepted)) << accepted;
    }
    for (const char* refused : {"a@b", "a@b.c", "@b.cd", "a@.cd", "a@b.cd x", "a@b.cd\tx", ""}) {
        EXPECT_FALSE(isEmailAccepted(refused)) << refused;
    }
}

TEST_F(LoginTest, TheLoginSendsTheEscapedNameAndLeadsToTheMenu) {
    readyToLogIn("Jörg", "secret1");
    pressKey("enter");  // the password field submits
    EXPECT_EQ(lastUrl(), "/accounts/login/");
    // The request carries the name twice, as typed and escaped. In the second, "ö" becomes
    // "+246-", 246 being its Unicode code point in decimal, while the plain letters stay as they
    // are.
    EXPECT_EQ(lastBody(), "B Jörg|J+246-rg secret1 " + std::string(kVersion) + " E");
    EXPECT_TRUE(shows(frame.translate("Connecting_to_server_please_wait")));
    // The name and password are already stored while the reply is still awaited: the name in the
    // databox, the password in the credential store.
    EXPECT_EQ(state.databox["username"].toText(), "Jörg");
    EXPECT_EQ(fakes.credentials.read("password"), "secret1");

    answer("LOGINs3ss10n");
    // What follows the word LOGIN is the session, here "s3ss10n". It is joined to the name as
    // typed, not to the escaped one.
    EXPECT_EQ(state.globalData.sconString, "Jörg|s3ss10n");
    EXPECT_TRUE(state.globalData.loggedIn);
    EXPECT_EQ(fakes.credentials.read("sessionID"), "s3ss10n");
    EXPECT_EQ(engine.scenes.currentName(), "menu");

    // Without this check the loop below could pass with nothing written at all. Neither the
    // password nor the session may turn up in any saved document.
    ASSERT_TRUE(fakes.documents.files.contains("databox.json"));
    for (const auto& [path, content] : fakes.documents.files) {
        EXPECT_EQ(content.find("secret1"), std::string::npos) << path;
        EXPECT_EQ(content.find("s3ss10n"), std::string::npos) << path;
    }
}

TEST_F(LoginTest, EnterLogsInOnlyFromTheLoginFormAndNeverTwice) {
    LoginScene& login = readyToLogIn("Astrid", "secret1");
    click(login.userNameField());
    pressKey("enter");  // moves on to the password, which a click empties
    EXPECT_TRUE(login.passwordField().isActive());
    type("secret1");
    // With no field active, the key's handler is called directly, so the scene itself must start
    // the login and not the password field.
    login.passwordField().deactivate();
    EXPECT_TRUE(login.onEnterPressed());
    EXPECT_EQ(lastBody(), "B Astrid|Astrid secret1 " + std::string(kVersion) + " E");
    // The handler still reports the key as dealt with, but the count of requests stays at one
    // because the first login has not been answered.
    EXPECT_TRUE(login.onEnterPressed());  // the wait popup is up
    EXPECT_EQ(fakes.http.requests.size(), 1U);

    state.databox.set("registered", false);
    state.databox.set("resetPW", true);
    LoginScene& reset = open();
    // The new password form has no name field, and Enter must not send a login from it; the count
    // below is still the one from the first form.
    EXPECT_FALSE(reset.userNameField().isVisible);
    reset.onEnterPressed();
    EXPECT_EQ(fakes.http.requests.size(), 1U);
}

TEST_F(LoginTest, TheRememberedPasswordLivesInTheCredentialStoreOnly) {
    // Older entries in the databox are moved when the scene opens. The password goes to the
    // credential store, while a session of 0 is no usable text and is dropped, so the store has
    // none afterwards.
    state.databox.set("password", "oldsecret");
    state.databox.set("sessionID", 0);
    state.databox.set("username", "Astrid");
    LoginScene& login = open();
    EXPECT_TRUE(state.databox["password"].isNull());
    EXPECT_TRUE(state.databox["sessionID"].isNull());
    EXPECT_EQ(fakes.credentials.read("password"), "oldsecret");
    EXPECT_EQ(fakes.credentials.read("sessionID"), std::nullopt);
    EXPECT_EQ(login.passwordField().text(), "oldsecret");
    EXPECT_TRUE(state.databox["registered"].boolOr(false));

    // Ticking "Show" never shows the remembered one in clear.
    click(frame.translate("Show"));
    // The box empties the field instead of unmasking it. Nine "#" would be the mask of
    // "oldsecret", so their absence shows that the mask has gone as well.
    EXPECT_EQ(login.passwordField().text(), "");
    EXPECT_FALSE(shows("#########"));

    const bool remembered = state.databox["rememberMe"].boolOr(false);
    click(frame.translate("Remember_me"));
    ASSERT_EQ(state.databox["rememberMe"].boolOr(true), !remembered);
    // The click above only proves that the box toggles. The value is then fixed to false, so that
    // the next login has to erase the stored password whatever the box started with.
    state.databox.set("rememberMe", false);
    fill(login.passwordField(), "newsecret");
    login.onRegisterLogin(false);
    EXPECT_EQ(fakes.credentials.read("password"), std::nullopt);
    // This reply takes the wait popup away and leaves the form as it was, which the clicks below
    // depend on.
    answer("DuplicateReq");
    wait(300);

    // A typed password may be shown, and the switch to a new account takes both away.
    EXPECT_TRUE(shows("newsecret"));
    // The earlier click left "Show" ticked, so the new password stands in clear. This second click
    // masks it with nine "#", one for each letter of "newsecret".
    click(frame.translate("Show"));
    EXPECT_FALSE(shows("newsecret"));
    EXPECT_TRUE(shows("#########"));
    click(frame.translate("New_account"));
    EXPECT_EQ(login.userNameField().text(), "");
    EXPECT_EQ(login.passwordField().text(), "");
}

TEST_F(LoginTest, AnOldSessionIdMovesToTheCredentialStore) {
    state.databox.set("sessionID", "a1b2");
    open();
    EXPECT_TRUE(state.databox["sessionID"].isNull());
    // A session stored as text is moved, unlike the number 0 in the test above, which is dropped.
    EXPECT_EQ(fakes.credentials.read("sessionID"), "a1b2");
}

TEST_F(LoginTest, AnExtendedLoginTakesTheServersNameAndUserId) {
    LoginScene& login = readyToLogIn("astrid", "secret1");
    login.onRegisterLogin(false);
    // The extended reply holds three parts, session, name and user ID, divided by "|". The
    // server's spelling "Astrid" replaces the typed "astrid", and the connection text puts the
    // name first: "Astrid|s9|77".
    answer("EXTLOGINs9|Astrid|77");
    EXPECT_EQ(state.databox["username"].toText(), "Astrid");
    EXPECT_EQ(state.databox["userID"].toText(), "77");
    EXPECT_EQ(state.globalData.sconString, "Astrid|s9|77");
    EXPECT_EQ(engine.scenes.currentName(), "menu");
}

TEST_F(LoginTest, RepliesThatKeepThePlayerOnTheForm) {
    struct Case {
        std::string reply;
        std::string shown;
    };
    // A text with no known leading word is shown unchanged. The last case has only two of the
    // three parts an extended login needs, so it does not log in, and what follows EXTLOGIN is
    // shown as a message.
    const std::vector<Case> cases = {
        {"WrongVersion", frame.translate("WrongVersion")},
        {"Banned for a week", "Banned for a week"},
        {"RESETOK", frame.translate("Password_reset_message")},
        {"EXTLOGINs9|Astrid", "s9|Astrid"},
    };
    for (const Case& c : cases) {
        LoginScene& login = readyToLogIn("Astrid", "secret1");
        login.onRegisterLogin(false);
        answer(c.reply);
        EXPECT_TRUE(shows(c.shown)) << c.reply;
        EXPECT_FALSE(state.globalData.loggedIn) << c.reply;
        answerAlert();
        EXPECT_FALSE(frame.popups.top()) << c.reply;
        EXPECT_TRUE(shows(frame.translate("Remember_me"))) << c.reply;  // the refresh shows the form again
    }
}

TEST_F(LoginTest, ErrorsDuplicatesAndOtherStatusesChangeNothing) {
    LoginScene& login = readyToLogIn("Astrid", "secret1");
    login.onRegisterLogin(false);
    // A failed connection has no status, and its text is added directly to the network message,
    // with no blank between them.
    fakes.http.answer(HttpReply{.status = 0, .text = "could not connect", .isError = true});
    tick();
    EXPECT_TRUE(shows("Network error! Please try again.could not connect"));
    answerAlert();

    login.onRegisterLogin(false);
    answer("DuplicateReq");
    login.onRegisterLogin(false);
    // The text looks like a successful login, but the status is 500, so it must not be read as
    // one. The wait popup closes and no message replaces it.
    fakes.http.answer(HttpReply{.status = 500, .text = "LOGINxyz"});
    tick();
    EXPECT_FALSE(frame.popups.top());
    EXPECT_FALSE(state.globalData.loggedIn);
    EXPECT_EQ(engine.scenes.currentName(), "login_screen");

    login.onRegisterLogin(false);
    // Nothing answers this request. A little over ten seconds must be enough for the wait to end
    // in the timeout message.
    wait(10'100);
    EXPECT_TRUE(shows(frame.translate("Connection timeout!")));
}

TEST_F(LoginTest, ARelogReplyLeadsBackToTheLogin) {
    LoginScene& login = readyToLogIn("Astrid", "secret1");
    // Set by hand so that the reply has something to undo; otherwise the check after it would hold
    // without any effect of RELOG.
    state.globalData.loggedIn = true;
    login.onRegisterLogin(false);
    answer("RELOG");
    EXPECT_FALSE(state.globalData.loggedIn);
    ASSERT_TRUE(shows("ERROR: IP Mismatch - Relog!"));
    answerAlert();
    tick();
    // The scene's name is the same before and after, so only the address shows that a new login
    // was built. The old reference serves for this comparison alone.
    EXPECT_NE(&scene(), &login);
    EXPECT_EQ(engine.scenes.currentName(), "login_screen");
}

TEST_F(LoginTest, ANewVersionPromptOpensTheStoreOrPlaysOn) {
    LoginScene& login = readyToLogIn("Astrid", "secret1");
    login.onRegisterLogin(false);
    answer("NEWVERSIONs1");
    // The reply already carries a session, but OK must not use it: the store page opens and the
    // player stays logged out. Cancel, in the second half, plays on with the session from its own
    // reply.
    answerAlert();
    EXPECT_EQ(window.openedUrls, std::vector<std::string>{menus.storePage()});
    EXPECT_EQ(engine.scenes.currentName(), "login_screen");
    EXPECT_FALSE(state.globalData.loggedIn);

    login.onRegisterLogin(false);
    answer("EXTNEWVERSIONs2|Astrid|5");
    answerAlert(frame.translate("Cancel"));
    EXPECT_EQ(state.globalData.sconString, "Astrid|s2|5");
    EXPECT_EQ(engine.scenes.currentName(), "menu");
}

TEST_F(LoginTest, WithoutAStorePageTheNewVersionPromptsOkStillKeepsThePlayerAtTheLogin) {
    state.databox.set("language", "russian");
    menus.store.clear();
    LoginScene& login = readyToLogIn("Astrid", "secret1");
    login.onRegisterLogin(false);
    answer("EXTNEWVERSIONs2|Astrid|5");
    ASSERT_TRUE(shows(frame.translate("NewVersion")));
    saveScreenshot(*this, "login_new_version");
    answerAlert(frame.translate("OK"));
    // With no page to open, OK has only its other effect left, which is to keep the player at the
    // login. The session "s2" goes unused until Cancel is chosen.
    EXPECT_TRUE(window.openedUrls.empty());
    EXPECT_EQ(engine.scenes.currentName(), "login_screen");
    EXPECT_FALSE(state.globalData.loggedIn);

    login.onRegisterLogin(false);
    answer("EXTNEWVERSIONs2|Astrid|5");
    answerAlert(frame.translate("Cancel"));
    EXPECT_EQ(state.globalData.sconString, "Astrid|s2|5");
    EXPECT_EQ(engine.scenes.currentName(), "menu");
}

// A phone tells the server the version of the application that it installed.
TEST_F(LoginTest, OnAndroidTheLoginCarriesTheApplicationsVersion) {
    fakes.system.platform = Platform::Android;
    readyToLogIn("Astrid", "secret1").onRegisterLogin(false);
    EXPECT_EQ(lastBody(), "B Astrid|Astrid secret1 " + std::string(kApplicationVersion) + " E");
}

TEST_F(LoginTest, TheTicketTextWalksTheTicketsPartsInOrder) {
    struct Case {
        SessionTicket ticket;
        std::string text;
    };
    // Parts are taken by index from 0 up to the count, in whatever order they were listed, and a
    // missing one is skipped. A part with an index above 0 brings its own ";" in front: 0 and 2
    // give "a;c", and 1 alone gives ";b". In the fourth case the count is 1, so index 1 lies
    // beyond it and is left out.
    for (const auto& [ticket, text] : {
             Case{{.count = 3, .values = {{0, "14"}, {1, "0"}, {2, "255"}}}, "14;0;255"},
             Case{{.count = 3, .values = {{2, "c"}, {0, "a"}}}, "a;c"},
             Case{{.count = 2, .values = {{1, "b"}}}, ";b"},
             Case{{.count = 1, .values = {{0, "a"}, {1, "beyond"}}}, "a"},
             Case{{.count = 0, .values = {{0, "a"}}}, ""},
         }) {
        EXPECT_EQ(ticketText(ticket), text);
    }
}

TEST_F(LoginTest, ARegistrationWithoutEmailAsksAndThenLogsIn) {
    LoginScene& login = open();
    EXPECT_TRUE(shows(frame.translate("Register")));
    fill(login.userNameField(), "Astrid");
    fill(login.passwordField(), "secret1");
    fill(login.confirmPasswordField(), "secret2");
    login.onRegisterLogin(true);
    EXPECT_TRUE(shows(frame.translate("Passwords_dont_match") + "!"));
    answerAlert();

    fill(login.confirmPasswordField(), "secret1");
    // Setting the text directly passes by the filter for typed characters, so the check at
    // submission has to catch the blank.
    login.emailField().setText("a@b.cd x");  // typing drops the blank, a paste from elsewhere may not
    login.onRegisterLogin(true);
    EXPECT_TRUE(shows(frame.translate("Invalid email!")));
    answerAlert();
    // Both refusals come before anything is sent.
    EXPECT_TRUE(fakes.http.requests.empty());

    fill(login.emailField(), "");
    login.onRegisterLogin(true);
    ASSERT_TRUE(shows(frame.translate("pop_WithoutEmail")));
    // OK accepts a registration without an email, and only then does the request go out, with
    // "nomail" in the email's place.
    answerAlert();
    EXPECT_EQ(lastUrl(), "/accounts/register/");
    EXPECT_EQ(lastBody(), "B Astrid secret1 nomail " + std::string(kVersion) + " E");

    answer("REGISTEREDAstrid;");
    // The login follows the registration by itself, with the name from the reply and the password
    // still in the form.
    EXPECT_EQ(lastBody(), "B Astrid|Astrid secret1 " + std::string(kVersion) + " E");
    EXPECT_TRUE(state.databox["registered"].boolOr(false));
}

TEST_F(LoginTest, ASteamRegistrationIsFollowedByTheSteamLogin) {
    fakes.system.steam = &fakes.steam;
    LoginScene& login = open();
    click(frame.translate("RegisterSteam"));
    click(frame.translate("btn_Continue"));
    EXPECT_EQ(lastBody(), "STEAMREGISTER 4711 ticket nomail " + std::string(kVersion) + " E");

    // The ticket on offer changes after the registration was sent. The login must still carry
    // "ticket", which shows that it reuses the one kept from the registration and does not fetch
    // another.
    fakes.steam.ticket = SessionTicket{.count = 1, .values = {{0, "other"}}};
    answer("REGISTEREDSigrun;1");
    // The Steam login does not go out together with the reply but a moment later, so the count is
    // still one here and the second request is looked for after the wait.
    EXPECT_EQ(fakes.http.requests.size(), 1U);
    wait(60);
    EXPECT_EQ(lastUrl(), "/accounts/login/");
    EXPECT_EQ(lastBody(), "STEAMLOGIN 4711 ticket " + std::string(kVersion) + " E");
    EXPECT_EQ(login.userNameField().text(), "Sigrun");
    answer("DuplicateReq");

    // Without a ticket kept from a Steam registration nothing follows.
    state.databox.set("userTicket", "old");
    LoginScene& again = open();
    click(frame.translate("New_account"));
    fill(again.userNameField(), "Sigrun");
    fill(again.passwordField(), "secret1");
    fill(again.confirmPasswordField(), "secret1");
    fill(again.emailField(), "s@b.cd");
    again.onRegisterLogin(true);
    answer("REGISTEREDSigrun;1");
    wait(300);
    // The three are the Steam registration, the Steam login and this ordinary registration. A
    // fourth would mean that the stored "old" had been taken for a kept ticket.
    EXPECT_EQ(fakes.http.requests.size(), 3U);
    click(frame.translate("LoginSteam"));
    // Asked for by hand, the Steam login fetches the ticket now on offer, "other". The leftover
    // "old" is not sent, and its entry is gone from the databox afterwards.
    EXPECT_EQ(lastBody(), "STEAMLOGIN 4711 other " + std::string(kVersion) + " E");
    EXPECT_TRUE(state.databox["userTicket"].isNull());
}

TEST_F(LoginTest, AForgottenPasswordIsResetThroughTheNewPasswordForm) {
    LoginScene& login = readyToLogIn("", "");
    click(frame.translate("Forgot_password"));
    EXPECT_TRUE(shows(frame.translate("Enter your name please.")));
    answerAlert();
    fill(login.userNameField(), "Astrid 1");
    click(frame.translate("Forgot_password"));
    EXPECT_TRUE(shows(frame.translate("Name_Space")));
    answerAlert();
    // An empty name and one with a blank are both turned down on the spot, without a request.
    EXPECT_TRUE(fakes.http.requests.empty());

    fill(login.userNameField(), "Astrid");
    click(frame.translate("Forgot_password"));
    EXPECT_EQ(lastUrl(), "/accounts/reset/");
    EXPECT_EQ(lastBody(), "B Astrid FORGOT_PW  E");
    state.databox.set("username", "Astrid");
    answer("PASSWORD_RESETtmp5");
    // The same scene changes to the new password form, so the reference to it stays good, and the
    // stored mark makes a later open() start there too.
    EXPECT_TRUE(state.databox["resetPW"].boolOr(false));
    EXPECT_FALSE(login.userNameField().isVisible);
    EXPECT_TRUE(shows(frame.translate("Reset Password")));

    fill(login.passwordField(), "new pass");
    fill(login.confirmPasswordField(), "new pass");
    click(frame.translate("Confirm"));
    // The two fields agree here, so the blank is the only thing left to complain about. The next
    // attempt has no blank, but "newpass" and "newpas" differ.
    EXPECT_TRUE(shows(frame.translate("PW_Space")));
    answerAlert();
    fill(login.passwordField(), "newpass");
    fill(login.confirmPasswordField(), "newpas");
    click(frame.translate("Confirm"));
    EXPECT_TRUE(shows(frame.translate("Passwords do not match!")));
    answerAlert();
    EXPECT_EQ(fakes.http.requests.size(), 1U);

    fill(login.passwordField(), "newpass");
    fill(login.confirmPasswordField(), "newpass");
    click(frame.translate("Confirm"));
    // The "tmp5" from the server's reply goes with the name and proves the right to set the new
    // password.
    EXPECT_EQ(lastBody(), "Begin Astrid|tmp5 newpass End");
    answer("PASSWORD_UPDATEs7");
    EXPECT_FALSE(state.databox["resetPW"].boolOr(true));
    // A successful update ends the reset and sends an ordinary login with the new password at
    // once, without another click.
    EXPECT_EQ(lastBody(), "B Astrid|Astrid newpass " + std::string(kVersion) + " E");
    answer("LOGINs8");
    EXPECT_EQ(engine.scenes.currentName(), "menu");
}

TEST_F(LoginTest, NokEndsTheNewPasswordForm) {
    state.databox.set("resetPW", true);
    state.databox.set("username", "Astrid");
    LoginScene& login = open();
    fill(login.passwordField(), "newpass");
    fill(login.confirmPasswordField(), "newpass");
    login.onNewPasswordConfirm();
    // A refusal clears the stored mark as well, so the player returns to a form with a name field
    // and is not held in the new password form.
    answer("NOK");
    EXPECT_FALSE(frame.popups.top());
    EXPECT_FALSE(state.databox["resetPW"].boolOr(true));
    EXPECT_TRUE(login.userNameField().isVisible);
}

TEST_F(LoginTest, TheTermsMustBeAcceptedBeforeTheForm) {
    // Null means the question has not been answered, so the scene puts up the terms in place of
    // the form.
    state.databox.set("termsOfUse", nullptr);
    open();
    ASSERT_TRUE(dynamic_cast<ScrollPopup*>(frame.popups.top()));
    EXPECT_TRUE(shows(frame.translate("termsOfUse1")));
    EXPECT_FALSE(shows(frame.translate("Remember_me")));
    EXPECT_FALSE(frame.popups.closeLastPopup());  // the deselect key leaves the question open
    answerAlert(frame.translate("Cancel"));
    EXPECT_TRUE(engine.window.isExitRequested());
    // Cancel asks the window to exit and stores no answer, which is why the next open() puts the
    // same question again.
    EXPECT_TRUE(state.databox["termsOfUse"].isNull());

    open();
    answerAlert("I Agree");
    EXPECT_EQ(state.databox["termsOfUse"].asBool(), true);
    EXPECT_FALSE(frame.popups.top());
    EXPECT_TRUE(shows(frame.translate("Register")));
    EXPECT_TRUE(shows(frame.translate("Email (optional)")));
}

}  // namespace
}  // namespace drunvald
