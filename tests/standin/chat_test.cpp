#include "tests/standin/server_fixture.h"

namespace drunvald::standin {
namespace {

// Members are set up in the order of their declaration: first the clock, then ann as account 1 and
// bob as account 2. Tests rely on these ids, so a new account belongs after them.
class ChatServerTest : public ServerTest {
protected:
    // A fetch by ann becomes "B%%" + ann + "%%FETCH%%1;;0%%E"; blanks are left free for the text
    // of a line.
    std::string chat(const std::string& credential, const std::string& command, const std::string& arguments) {
        return text("/game/chat/", "B%%" + credential + "%%" + command + "%%" + arguments + "%%E");
    }
    // 2024-05-01 12:50 UTC, before the sessions are opened.
    double start = clock.now = 1714567800;
    std::string ann = account("ann");
    std::string bob = account("bob");
};

TEST_F(ChatServerTest, PublicLinesReachEveryReaderInOrder) {
    EXPECT_EQ(chat(ann, "ENTER", "1"), "ENTERED1||1||0||2024-05-01 12:50&&System&&now");
    // Non-Latin text travels escaped, as the game sends it.
    EXPECT_EQ(chat(ann, "MSG", "1;;0;;+1055+1088+1080+1074+1077+1090-@U8"),
              "MSGOK1||1||2024-05-01 12:50&&ann_1&&+1055+1088+1080+1074+1077+1090-@U8&&1");
    EXPECT_EQ(chat(ann, "MSG", "1;;1;;second"), "MSGOK2||1||2024-05-01 12:50&&ann_1&&second&&1");
    EXPECT_EQ(chat(bob, "FETCH", "1;;1"), "MSGOK2||1||2024-05-01 12:50&&ann_1&&second&&1");
    EXPECT_EQ(chat(bob, "FETCH", "1;;2"), "NOMSG||False");
    EXPECT_TRUE(chat(bob, "ENTER", "1").starts_with("ENTERED1||1||2||2024-05-01 12:50&&System&&now||"));
    // Each channel counts for itself: channel 2 is still at 0 after two lines in channel 1.
    EXPECT_EQ(chat(bob, "ENTER", "2"), "ENTERED2||2||0||2024-05-01 12:50&&System&&now");
    EXPECT_EQ(chat(bob, "FETCH", "2;;0"), "NOMSG||False");
}

TEST_F(ChatServerTest, PrivateLinesWaitForTheirReaderOnly) {
    const std::string carl = account("carl");
    // bob is account 2.
    EXPECT_EQ(chat(ann, "MSG", "1;;0;;@2@Bobby hi there"), "MSGOK0||-1||2024-05-01 12:50&&ann_1&&@bob hi there&&1%%");
    EXPECT_EQ(chat(carl, "FETCH", "1;;0"), "NOMSG||False");
    // The private line is not shown in the public channel; True merely tells bob that one is
    // waiting. The "Bobby" that ann typed arrives as bob, because the id 2 decides.
    EXPECT_EQ(chat(bob, "FETCH", "1;;0"), "NOMSG||True");
    EXPECT_EQ(chat(bob, "ENTER", "0"),
              "ENTERED-1||0||0||2024-05-01 12:50&&System&&now||2024-05-01 12:50&&ann_1&&@bob hi there&&1%%");
    // The first entry delivered the line, so the second finds none and the flag goes back to
    // False.
    EXPECT_EQ(chat(bob, "ENTER", "0"),
              "ENTERED-1||0||0||2024-05-01 12:50&&System&&now||2024-05-01 "
              "12:50&&System&&There is no new message for you%%");
    EXPECT_EQ(chat(bob, "FETCH", "-1;;0"), "NOMSG||False");
    // Account 99 does not exist, and channel -1 takes no line without an address.
    EXPECT_EQ(chat(ann, "MSG", "-1;;0;;@99@Nobody hi"), "MSGNOK");
    EXPECT_EQ(chat(ann, "MSG", "-1;;0;;no address"), "MSGNOK");
}

TEST_F(ChatServerTest, AnItemLinkNamesOnlyTheWritersOwnItem) {
    // The item belongs to account 1, which is ann.
    db.execute("INSERT INTO items (uid, account_id, text) VALUES ('817', 1, 'YD817;YT1;YS1;YR3;YA2;YV10;YU2;')");
    // The first 40 characters end just before the link, whose replacement is checked in full by
    // the fetch.
    EXPECT_EQ(chat(ann, "MSG", "1;;0;;look ID<817> ok").substr(0, 40), "MSGOK1||1||2024-05-01 12:50&&ann_1&&look");
    EXPECT_EQ(chat(ann, "FETCH", "1;;0"),
              "MSGOK1||1||2024-05-01 12:50&&ann_1&&look IT<YD817;YT1;YS1;YR3;YA2;YV10;YU2;> ok&&1");
    // For bob the same link stays as typed, and so does one that is not closed.
    EXPECT_EQ(chat(bob, "MSG", "1;;1;;mine ID<817> ID<x"), "MSGOK2||1||2024-05-01 12:50&&bob_1&&mine ID<817> ID<x&&2");
}

// What other players send may not forge fields or lines, and broken bodies change nothing.
TEST_F(ChatServerTest, RefusesTextsThatWouldForgeLinesAndBrokenBodies) {
    for (const std::string& typed : std::vector<std::string>{"a&&b", "a||b", "x%", "", std::string(601, 'x')}) {
        EXPECT_EQ(chat(ann, "MSG", "1;;0;;" + typed),
                  typed == "x%" ? "MSGOK1||1||2024-05-01 12:50&&ann_1&&x%&&1" : "MSGNOK")
            << typed;
    }
    for (const std::string_view arguments : {"", "1", "x;;0", "5;;0", "1;;y"}) {
        EXPECT_EQ(chat(ann, "FETCH", std::string(arguments)), "MALFORMED") << arguments;
    }
    // The ";;" inside the text makes a fourth field, which is a broken body and not a refused
    // line.
    EXPECT_EQ(chat(ann, "MSG", "1;;0;;a;;b"), "MALFORMED");
    EXPECT_EQ(chat(ann, "ENTER", "7"), "MALFORMED");
    EXPECT_EQ(chat(ann, "ENTER", ""), "MALFORMED");
    EXPECT_EQ(text("/game/chat/", "B ann none E"), "MALFORMED");
    EXPECT_EQ(chat("ann|wrong", "FETCH", "1;;0"), "RELOG");
}

}  // namespace
}  // namespace drunvald::standin
