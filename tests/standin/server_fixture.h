#pragma once

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "online/request_screen.h"
#include "standin/server/game_server.h"
#include "tests/fakes/fake_system.h"
#include "tests/support/quiet_request_screen.h"

namespace drunvald::standin {

/// Hands out 0, 1, 2, ... so that session ids and temporary passwords are known in advance.
struct CountingEntropy final : Entropy {
    std::uint8_t next = 0;
    void fill(std::span<std::uint8_t> bytes) override {
        for (std::uint8_t& byte : bytes) byte = next++;
    }
};

struct RecordingMailbox final : Mailbox {
    struct Letter {
        std::string to, message;
    };
    std::vector<Letter> letters;
    void deliver(std::string_view to, std::string_view message) override {
        letters.push_back({std::string(to), std::string(message)});
    }
};

struct ServerTest : testing::Test {
    ServerReply post(std::string_view path, std::string_view body) { return server.handle(path, body); }
    std::string text(std::string_view path, std::string_view body) { return post(path, body).text; }

    /// Registers and logs in; gives the credential that the game then puts into every body.
    std::string account(const std::string& name, const std::string& password = "secret1") {
        EXPECT_EQ(text("/accounts/register/", "B " + name + " " + password + " nomail p1.0.207.1 E"),
                  "REGISTERED" + name + ";");
        return logIn(name, password);
    }

    std::string logIn(const std::string& name, const std::string& password) {
        const std::string reply = text("/accounts/login/", "B " + name + "|" + name + " " + password + " p1.0.207.1 E");
        EXPECT_TRUE(reply.starts_with("LOGIN")) << reply;
        return name + "|" + reply.substr(5);
    }

    std::string adventure(const std::string& credential, const std::string& command) {
        return text("/accounts/adventure/", "B " + credential + " " + command + " E");
    }

    /// The JSON after a reply's first line.
    static Value table(const std::string& reply) {
        const auto value = parseJson(reply.substr(reply.find('\n') + 1));
        EXPECT_TRUE(value && value->isObject()) << reply;
        return value.value_or(Value());
    }

    /// The wins ("W") and tries ("T") of a level at a difficulty in an adventure table's progress, by the level's
    /// family and number.
    static const Value& levelCounts(const Value& completion, std::string_view family, int difficulty,
                                    std::string_view number = "1") {
        return completion[family][std::to_string(difficulty)][number];
    }

    /// What a server over this fixture's database, clock and mail is made of: the fixture's own, or one of a test's
    /// own that knows the campaign, plays a seed or weighs by other numbers.
    GameServer::Services services(ContentLibrary* campaign = nullptr, std::optional<std::uint64_t> waveSeed = {},
                                  ServerNumbers numbers = kServerNumbers) {
        return {.db = db,
                .clock = clock,
                .entropy = entropy,
                .mailbox = mail,
                .passwordCost = PasswordCost::cheapest(),
                .numbers = std::move(numbers),
                .campaign = campaign,
                .waveSeed = waveSeed};
    }

    Database db{":memory:"};
    FakeWallClock clock;
    CountingEntropy entropy;
    RecordingMailbox mail;
    GameServer server{services()};
};

}  // namespace drunvald::standin
