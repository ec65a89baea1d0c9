#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

// One reply serves both an unknown name and a wrong password, so it does not tell which of the two
// failed.
constexpr std::string_view kWrong = "Wrong name or password.";

std::string loginBody(const std::string& name, const std::string& password) {
    return "B " + name + "|" + name + " " + password + " p1.0.207.1 E";
}

TEST_F(ServerTest, OnlyTheRightPasswordOpensASessionAndItIsNeverStoredInTheClear) {
    const std::string credential = account("ann", "secret1");
    // Skips the four characters of "ann|" and leaves the bare session id.
    const std::string sessionId = credential.substr(4);
    EXPECT_EQ(sessionId.size(), 64u);

    EXPECT_EQ(text("/accounts/login/", loginBody("ann", "secret2")), kWrong);
    EXPECT_EQ(text("/accounts/login/", loginBody("nobody", "secret1")), kWrong);
    // Names match without regard to case, so ANN opens the account registered as ann.
    EXPECT_TRUE(text("/accounts/login/", loginBody("ANN", "secret1")).starts_with("LOGIN"));

    const auto row = db.queryOne("SELECT password_hash FROM accounts");
    EXPECT_TRUE(row->text(0).starts_with("$argon2id$"));
    // The table holds a digest, and a row equal to the id in the credential would mean that the id
    // itself was stored.
    for (const SqlRow& session : db.query("SELECT digest FROM sessions")) EXPECT_NE(session.text(0), sessionId);
}

TEST_F(ServerTest, EveryCommandWithoutALiveSessionIsToldToLogInAgain) {
    const std::string ann = account("ann");
    const std::string annSession = ann.substr(4);
    account("bob");
    EXPECT_EQ(adventure(ann, "SELECT 1"), "OK");
    EXPECT_EQ(text("/game/ping/", "B " + ann + " none E"), "OK");

    // Each entry spoils the credential in another way: no session, an empty one, an unknown one of
    // the right length, ann's session under bob's name, no name, and extra fields after a valid
    // pair.
    const std::vector<std::string> strangers = {"ann",
                                                "ann|",
                                                "ann|" + std::string(64, '0'),
                                                "bob|" + annSession,
                                                "|" + annSession,
                                                "ann|" + annSession + "|7|8"};
    for (const std::string& stranger : strangers) {
        EXPECT_EQ(adventure(stranger, "GET_ADVS 0"), "RELOG") << stranger;
    }
    // bob exists but "feed" is no session of his. The session is judged before the rest of the
    // request, so even the level path, which is not served to a valid session, answers RELOG here.
    for (const char* path : {"/game/ping/", "/game/items/", "/game/level/", "/game/town/"}) {
        EXPECT_EQ(text(path, "B bob|feed id1 none E"), "RELOG") << path;
    }

    // One second short of the idle limit the session still answers. The next step goes one second
    // past a whole limit after that use, and the session is over.
    clock.now += kServerNumbers.sessionIdleSeconds - 1;
    EXPECT_EQ(adventure(ann, "SELECT 1"), "OK") << "use keeps a session alive";
    clock.now += kServerNumbers.sessionIdleSeconds + 1;
    EXPECT_EQ(adventure(ann, "SELECT 1"), "RELOG");

    // The lapsed session is replaced by two fresh logins, of which the second must survive the
    // first for the logout check to mean anything.
    const std::string first = logIn("ann", "secret1");
    const std::string second = logIn("ann", "secret1");
    EXPECT_EQ(adventure(first, "SELECT 1"), "RELOG") << "a new login ends the older session";
    EXPECT_EQ(text("/accounts/logout/", "B " + second + " E"), "OK");
    EXPECT_EQ(adventure(second, "SELECT 1"), "RELOG");
}

TEST_F(ServerTest, HostileTextIsOnlyEverData) {
    const std::string ann = account("ann");
    // Written without blanks, since a blank would split it into further fields and the body would
    // fail for its format instead.
    const std::string hostile = "x'OR'1'='1";
    EXPECT_EQ(text("/accounts/login/", "B " + hostile + "|a secret1 v E"), kWrong);
    EXPECT_EQ(adventure("ann'--|" + ann.substr(4), "GET_ADVS 0"), "RELOG");
    EXPECT_EQ(text("/accounts/register/", "B Robert');DROP_TABLE_accounts;-- secret1 nomail v E"),
              "A name cannot contain punctuation.");
    EXPECT_EQ(text("/accounts/reset/", "B ann';-- FORGOT_PW  E"), "A name cannot contain punctuation.");

    const std::string title = "'); DROP TABLE accounts; --";
    const std::string description = "Robert\"); DELETE FROM sessions; -- and 100% of %s";
    // This body is parted by "#+" and not by blanks, so the title and description can hold whole
    // statements and must come back from the table character for character.
    EXPECT_EQ(text("/accounts/bugreport/", "B#+" + ann + "#+" + title + "#+" + description + "#+E"), "OK");
    const auto report = db.queryOne("SELECT title, description FROM bug_reports");
    EXPECT_EQ(report->text(0), title);
    EXPECT_EQ(report->text(1), description);
    // The same credential still works, which shows that neither the accounts nor the sessions were
    // touched by the stored text.
    EXPECT_EQ(adventure(ann, "SELECT 1"), "OK");
}

TEST_F(ServerTest, RegistrationKeepsTheAccountRules) {
    account("Jörg");
    struct Case {
        std::string name, password, email, reply;
    };
    // The cases sit just outside the limits: 2 and 21 bytes for a name, 5 and 21 for a password,
    // and a single letter after the dot of the address, where the accepted address below has two.
    const std::vector<Case> cases = {
        {"jörg", "secret1", "nomail", "This name is already taken."},
        {"ab", "secret1", "nomail", "A name must be 3 to 20 bytes long."},
        {std::string(21, 'n'), "secret1", "nomail", "A name must be 3 to 20 bytes long."},
        {"a#b#c", "secret1", "nomail", "A name cannot contain punctuation."},
        {"dot.ty", "secret1", "nomail", "A name cannot contain punctuation."},
        {"carla", "short", "nomail", "A password must be 6 to 20 bytes long."},
        {"carla", std::string(21, 'p'), "nomail", "A password must be 6 to 20 bytes long."},
        {"carla", "secret1", "carla", "Invalid email!"},
        {"carla", "secret1", "c@d.e", "Invalid email!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text("/accounts/register/", "B " + c.name + " " + c.password + " " + c.email + " v E"), c.reply)
            << c.name << " " << c.password << " " << c.email;
    }
    EXPECT_EQ(text("/accounts/register/", "B #carla secret1 say:c@d.ef v E"), "REGISTERED#carla;");
    EXPECT_EQ(text("/accounts/register/", "B carla my secret nomail v E"), "MALFORMED") << "a blank shifts fields";
    // Jörg and #carla are the two rows; no refused or malformed request left one behind.
    EXPECT_EQ(db.query("SELECT id FROM accounts").size(), 2u);
}

TEST_F(ServerTest, AForgottenPasswordIsReplacedThroughAMailedTemporaryOne) {
    const std::string old = account("ann", "secret1");
    // An unknown name gets the same RESETOK as a known one, and only the empty letter list tells
    // them apart.
    EXPECT_EQ(text("/accounts/reset/", "B nobody FORGOT_PW  E"), "RESETOK");
    EXPECT_TRUE(mail.letters.empty());
    EXPECT_EQ(text("/accounts/reset/", "B ann FORGOT_PW  E"), "RESETOK");
    ASSERT_EQ(mail.letters.size(), 1u);
    EXPECT_EQ(mail.letters[0].to, "ann");
    const std::string& letter = mail.letters[0].message;
    // "Temporary password: " is 20 characters long, so at points to the first character of the
    // password, which runs to the end of its line.
    const size_t at = letter.find("Temporary password: ") + 20;
    const std::string temporary = letter.substr(at, letter.find('\n', at) - at);
    EXPECT_EQ(temporary.size(), 12u);
    EXPECT_EQ(db.queryOne("SELECT reset_hash FROM accounts")->text(0).find(temporary), std::string::npos);

    const std::string reset = text("/accounts/login/", loginBody("ann", temporary));
    ASSERT_TRUE(reset.starts_with("PASSWORD_RESET")) << reset;
    // The session id follows the 14 characters of PASSWORD_RESET directly; after PASSWORD_UPDATE
    // below it starts at 15.
    const std::string resetCredential = "ann|" + reset.substr(14);
    EXPECT_EQ(adventure(resetCredential, "GET_ADVS 0"), "RELOG") << "it opens nothing but the new password";
    EXPECT_EQ(adventure(old, "GET_ADVS 0"), "RELOG");
    // A refused new password does not use up the reset session: the next request succeeds with the
    // same credential.
    EXPECT_EQ(text("/accounts/pw_reset/", "Begin " + resetCredential + " short End"),
              "A password must be 6 to 20 bytes long.");
    const std::string updated = text("/accounts/pw_reset/", "Begin " + resetCredential + " better1 End");
    ASSERT_TRUE(updated.starts_with("PASSWORD_UPDATE")) << updated;
    EXPECT_EQ(adventure("ann|" + updated.substr(15), "GET_ADVS 0").substr(0, 11), "UPDATE_ADVS");

    EXPECT_EQ(text("/accounts/login/", loginBody("ann", "secret1")), kWrong);
    EXPECT_EQ(text("/accounts/login/", loginBody("ann", temporary)), kWrong) << "used once";
    logIn("ann", "better1");

    // A second reset is needed because the first temporary password is already spent, and a
    // refusal of that one would not prove that time ran out.
    text("/accounts/reset/", "B ann FORGOT_PW  E");
    const std::string& second = mail.letters.back().message;
    const size_t from = second.find("Temporary password: ") + 20;
    clock.now += kServerNumbers.temporaryPasswordSeconds + 1;
    EXPECT_EQ(text("/accounts/login/", loginBody("ann", second.substr(from, 12))), kWrong) << "it lapses";
}

TEST_F(ServerTest, BrokenBodiesAreRefusedAndTheServerGoesOn) {
    const std::string ann = account("ann");
    struct Case {
        std::string path, body;
        int status;
    };
    // In order: an empty body, no fields, no closing E, a wrong opening letter, an unknown
    // command, and too few arguments for GPATH, login and bug report. An unknown path and a known
    // one that is not served have statuses of their own.
    const std::vector<Case> cases = {
        {"/accounts/adventure/", "", ServerReply::kBadRequest},
        {"/accounts/adventure/", "B E", ServerReply::kBadRequest},
        {"/accounts/adventure/", "B " + ann + " GET_ADVS 0", ServerReply::kBadRequest},
        {"/accounts/adventure/", "X " + ann + " GET_ADVS 0 E", ServerReply::kBadRequest},
        {"/accounts/adventure/", "B " + ann + " FLY 0 E", ServerReply::kBadRequest},
        {"/accounts/adventure/", "B " + ann + " GPATH Builder E", ServerReply::kBadRequest},
        {"/accounts/login/", "B ann secret1 E", ServerReply::kBadRequest},
        {"/accounts/bugreport/", "B#+" + ann + "#+E", ServerReply::kBadRequest},
        {"/accounts/nowhere/", "B " + ann + " none E", ServerReply::kNotFound},
        {"/game/level/", "B " + ann + " START 1;1;0;1 E", ServerReply::kNotServed},
    };
    for (const Case& c : cases) EXPECT_EQ(post(c.path, c.body).status, c.status) << c.path << " " << c.body;
    EXPECT_EQ(text("/accounts/bugreport/", "B#+" + ann + "#+ab#+text#+E"), "The title is too short or long.");
    // After all the refusals a good command still works, here with a line break behind the closing
    // E.
    EXPECT_EQ(text("/accounts/adventure/", "B " + ann + " GET_ADVS 0 E\n").substr(0, 11), "UPDATE_ADVS");
}

}  // namespace
}  // namespace drunvald::standin
