#include <fmt/format.h>

#include "battle/rules/battle_level.h"
#include "combat/rows/monster_items.h"
#include "items/item_string.h"
#include "standin/server/checkpoint_depth.h"
#include "tests/standin/server_fixture.h"
#include "tests/standin/town_game_run.h"

namespace drunvald::standin {
namespace {

/// A player with a guardian in slot 1, on a server that knows the campaign.
struct LevelServerTest : ServerTest {
    LevelServerTest() {
        ann = account("ann");
        EXPECT_EQ(adventure(ann, "SELECT 1"), "OK");
        EXPECT_TRUE(adventure(ann, "GPATH Fighter;Ann;female").starts_with("OK"));
    }
    std::string level(const std::string& command) {
        return levels.handle("/game/level/", "B " + ann + " " + command + " E").text;
    }
    void setCompletion(const std::string& json) {
        db.execute("UPDATE adventures SET completion = ? WHERE slot = 1", {json});
    }
    Value completion() { return table(adventure(ann, "GET_ADVS 0"))["adv1"]["lvlCm"]; }
    /// The version of the account's items that the game would hold after the last answer.
    std::int64_t updateId() { return db.queryOne("SELECT update_id FROM accounts WHERE name = 'ann'")->integer(0); }

    DiskFolder content{DRUNVALD_CONTENT_FOLDER};
    ContentLibrary campaign{content};
    GameServer levels{services(&campaign)};
    std::string ann;
};

TEST_F(LevelServerTest, TheStartSendsWavesOfTheLevelsMonstersAndCountsATry) {
    const std::string reply = level("START spidercaves2;1;0;1.25");
    ASSERT_TRUE(reply.starts_with("WAVES_START\n")) << reply;
    const Value start = table(reply);
    EXPECT_EQ(start["types"], parseJson("[[2001,2002,2003]]").value());
    EXPECT_EQ(start["typeConv"], parseJson("[2001,2002,2003]").value());
    EXPECT_EQ(start["diff"], Value(0));
    ASSERT_GT(start["waves"].size(), 0U);
    const Value& first = start["waves"][0];
    const Value& entry = first.isArray() ? first[0] : first["1"];
    ASSERT_TRUE(entry.isObject()) << toJson(start);
    EXPECT_LT(entry["id"].intOr(-1), 3);
    EXPECT_GE(entry["id"].intOr(-1), 0);

    // The battle's own check takes it.
    const auto battle = applyStartData(campaign.levelAt(1, "spidercaves2"), start);
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->waves.size(), campaign.level("spidercaves2").wavegenerator.size());

    level("START spidercaves2;1;0;1");
    EXPECT_EQ(completion()["spidercaves"]["0"]["2"]["T"], Value(2));
}

// A level starts with its table's money on the first checkpoint and with more the deeper its checkpoint lies in the
// map, and the battle takes the sum. The icy path (7) needs only the first checkpoint, the passage (3) two.
TEST_F(LevelServerTest, TheStartMoneyGrowsWithTheCheckpointsDepth) {
    struct Case {
        int checkpoint;
        const char* level;
        int depth;
    };
    for (const Case& row : {Case{1, "spidercaves2", 0}, Case{2, "magmachambers1", 1}, Case{4, "darktunnel1", 3},
                            Case{7, "icypath1", 1}}) {
        EXPECT_EQ(checkpointDepth(campaign, row.checkpoint), row.depth) << row.checkpoint;
        const Value start = table(level(fmt::format("START {};{};0;1", row.level, row.checkpoint)));
        const int expected =
            campaign.levelAt(row.checkpoint, row.level).money + kServerNumbers.startingMoneyPerCheckpoint * row.depth;
        EXPECT_EQ(start["mny"], Value(expected)) << row.level;
        const auto battle = applyStartData(campaign.levelAt(row.checkpoint, row.level), start);
        ASSERT_TRUE(battle) << row.level;
        EXPECT_EQ(battle->money, expected) << row.level;
    }
    // The longest chain counts where two lead in (10 lies four deep, 11 five), and a checkpoint that does not exist
    // lies at the start.
    for (const auto& [checkpoint, depth] : {std::pair{3, 2}, {14, 6}, {15, 5}, {999, 0}}) {
        EXPECT_EQ(checkpointDepth(campaign, checkpoint), depth) << checkpoint;
    }
}

// The first level ends with a boss that its recipe names and its types do not.
// Within the first region the drops' item level follows the checkpoint, so that gear keeps pace with the levels.
TEST_F(LevelServerTest, TheDropsItemLevelGrowsWithTheCheckpointOfTheRegion) {
    for (const auto& [checkpoint, id] : {std::pair{1, "spidercaves2"}, {2, "magmachambers1"}, {4, "darktunnel1"}}) {
        const Value start = table(level(fmt::format("START {};{};0;1", id, checkpoint)));
        ASSERT_GT(start["items"].size(), 0U) << id;
        for (const Value& text : start["items"].items()) {
            const std::optional<Item> drop = stringToItem(text.toText());
            ASSERT_TRUE(drop) << text.toText();
            EXPECT_EQ(drop->itemLvl, checkpoint) << text.toText();
        }
    }
}

TEST_F(LevelServerTest, EveryEntryNamesAMonsterOfTheConversionBossesIncluded) {
    const Value start = table(level("START spidercaves1;1;0;1"));
    EXPECT_EQ(start["typeConv"], parseJson("[2001,2002,2003,2004]").value());
    const auto battle = applyStartData(campaign.levelAt(1, "spidercaves1"), start);
    ASSERT_TRUE(battle);
    ASSERT_EQ(battle->waves.size(), campaign.level("spidercaves1").wavegenerator.size());
    bool bossSent = false;
    for (const Value& wave : start["waves"].items()) {
        // A wave with a difficulty of its own comes keyed "1", "2", ..., beside its "wd".
        std::vector<Value> entries = wave.isArray() ? wave.items() : std::vector<Value>{};
        for (int key = 1; !wave.isArray() && wave[std::to_string(key)].isObject(); ++key) {
            entries.push_back(wave[std::to_string(key)]);
        }
        ASSERT_FALSE(entries.empty()) << toJson(wave);
        for (const Value& entry : entries) {
            const int place = entry["id"].intOr(-1);
            ASSERT_GE(place, 0);
            ASSERT_LT(place, 4) << toJson(start);
            bossSent |= place == 3;
        }
    }
    EXPECT_TRUE(bossSent);
}

// A test's seed makes every start roll the same monsters, on this server and on another with that seed; without one,
// starts roll from seeds of their own. (The drops are new items with new UIDs each time.)
TEST_F(LevelServerTest, ASeedForTestsMakesEveryStartRollTheSameWaves) {
    const auto rolled = [](const std::string& reply) {
        const Value start = table(reply);
        std::string monsters;
        for (const Value& wave : start["waves"].items()) {
            for (const auto& [key, entry] : wave.members()) {
                monsters += fmt::format("{}:{}x{}+{} ", key, entry["id"].intOr(-1), entry["number"].intOr(1),
                                        entry["delay"].intOr(0));
            }
            monsters += "| ";
        }
        return monsters;
    };
    const std::string unseeded = rolled(level("START spidercaves2;1;0;1"));
    EXPECT_NE(rolled(level("START spidercaves2;1;0;1")), unseeded) << "two starts without a seed rolled alike";

    constexpr std::uint64_t kSeed = 7;
    GameServer seeded{services(&campaign, kSeed)};
    const auto start = [&](GameServer& server) {
        return rolled(server.handle("/game/level/", "B " + ann + " START spidercaves2;1;0;1 E").text);
    };
    const std::string first = start(seeded);
    EXPECT_EQ(start(seeded), first);
    GameServer again{services(&campaign, kSeed)};
    EXPECT_EQ(start(again), first);
}

TEST_F(LevelServerTest, AStartsDropsBecomeItemsWhenItsWinReportsThem) {
    const Value start = table(level("START spidercaves2;1;1;1"));
    const auto battle = applyStartData(campaign.levelAt(1, "spidercaves2"), start);
    ASSERT_TRUE(battle);
    std::vector<std::string> carried;
    for (const auto& wave : battle->waves) {
        for (const auto& entry : wave.entries) carried.insert(carried.end(), entry.it.begin(), entry.it.end());
    }
    ASSERT_EQ(carried.size(), static_cast<size_t>(kServerNumbers.dropsPerLevel));
    ASSERT_EQ(battle->items.size(), carried.size());
    // The first checkpoint's monsters at the first difficulty step are of level 11: their drops are bronze.
    for (const std::string& item : battle->items) {
        const std::optional<Item> drop = stringToItem(item);
        ASSERT_TRUE(drop) << item;
        EXPECT_EQ(drop->alloy().name, "Bronze") << item;
    }

    // A second start forgets the first one's drops; its win books its own drops at the difficulty it was played.
    const Value again = table(level("START spidercaves2;1;1;1"));
    EXPECT_NE(again["items"], start["items"]);
    const std::string firstUid = *stringToItem(battle->items[0])->uid;
    const std::string secondUid = *stringToItem(again["items"][0].toText())->uid;
    EXPECT_TRUE(level(fmt::format("SUCCESS {};{};|0|3|spidercaves2|", firstUid, secondUid)).starts_with("SUCCESS;"));
    const auto booked = db.queryOne("SELECT COUNT(*) FROM items WHERE uid IN (?, ?)", {firstUid, secondUid});
    EXPECT_EQ(booked->integer(0), 1);
    EXPECT_EQ(levelCounts(completion(), "spidercaves", 1, "2"), parseJson(R"({"W":1,"T":2})").value())
        << "two starts, one won";
}

/// Numbers by which every drop is a health potion.
ServerNumbers healthPotionsOnly() {
    ServerNumbers numbers = kServerNumbers;
    for (DropWeight& kind : numbers.dropTypeWeights) kind.weight = kind.name == "Consumable" ? 1 : 0;
    for (DropWeight& kind : numbers.dropConsumableWeights) kind.weight = kind.name == "Health potion" ? 1 : 0;
    return numbers;
}

TEST_F(LevelServerTest, DropsOfOnePotionJoinOneStackOnTheServerAndInTheBag) {
    GameServer potions{services(&campaign, {}, healthPotionsOnly())};
    const auto startAndWin = [&] {
        const Value start = table(potions.handle("/game/level/", "B " + ann + " START spidercaves2;1;0;1 E").text);
        // The start's potions are one stack that one monster carries, under the UID of their kind.
        EXPECT_EQ(start["items"].size(), 1u) << toJson(start);
        Item drop = stringToItem(start["items"][0].toText()).value();
        EXPECT_EQ(drop.uid, "_C" + std::to_string(drop.alloyID - 1) + std::to_string(drop.rarityID) + "0");
        const std::int64_t version = db.queryOne("SELECT update_id FROM accounts")->integer(0);
        const std::string win =
            potions
                .handle("/game/level/", fmt::format("B {} SUCCESS {};|{}|3|spidercaves2| E", ann, *drop.uid, version))
                .text;
        EXPECT_TRUE(win.starts_with("SUCCESS;")) << win;
        return drop;
    };
    const Item first = startAndWin();
    const Item second = startAndWin();
    ASSERT_EQ(first.uid, second.uid);
    const int both = first.count.value_or(1) + second.count.value_or(1);

    const auto rows = db.query("SELECT uid, text FROM items WHERE substr(uid, 1, 2) = '_C'");
    ASSERT_EQ(rows.size(), 1u) << "one row counts every potion of the kind";
    EXPECT_EQ(stringToItem(rows[0].text(1))->count, both);

    // A game that fetches its items finds one stack in its bag.
    GameRun game(potions, clock, ann);
    EXPECT_EQ(game.screen.alerts, std::vector<std::string>{});
    int stacks = 0;
    for (const auto& [key, value] : game.state.localStorage.bagTab(1).returnData().members()) {
        const std::optional<Item> held =
            key.starts_with("bS") && value.isString() ? stringToItem(value.toText()) : std::nullopt;
        if (!held || held->typeID != first.typeID) continue;
        ++stacks;
        EXPECT_EQ(held->uid, first.uid);
        EXPECT_EQ(held->count, both);
    }
    EXPECT_EQ(stacks, 1);
}

// A game killed after its win was booked, before it heard so, fetches the placement at its next start, and the result
// that waited for that fetch goes out again under the booked version. Without drops its text is that of a new win of
// the same level: the start tells them apart.
TEST_F(LevelServerTest, AWinWithoutDropsSentAgainAfterAKillCountsOnceUntilTheLevelIsStartedAgain) {
    const auto version = [&] { return db.queryOne("SELECT update_id FROM accounts WHERE name = 'ann'")->integer(0); };
    const auto win = [&] { return level(fmt::format("SUCCESS |{}|35|spidercaves1|", version())); };
    ASSERT_TRUE(table(level("START spidercaves1;1;0;1")).isObject());
    const std::string first = win();
    ASSERT_TRUE(first.starts_with("SUCCESS;")) << first;
    EXPECT_EQ(win(), first);
    EXPECT_EQ(win(), first) << "a second loss of the answer";
    EXPECT_EQ(levelCounts(completion(), "spidercaves", 0)["W"], Value(1));

    ASSERT_TRUE(table(level("START spidercaves1;1;0;1")).isObject());
    const std::string second = win();
    EXPECT_TRUE(second.starts_with("SUCCESS;")) << second;
    EXPECT_NE(second, first) << "a repeat win pays less than the first";
    EXPECT_EQ(levelCounts(completion(), "spidercaves", 0), parseJson(R"({"W":2,"T":2})").value());
}

TEST_F(LevelServerTest, TablesWithoutMonstersOrRecipesAreFilledFromTheServersOwn) {
    ASSERT_TRUE(campaign.level("wetmeadows1").types.empty());
    const Value meadow = table(level("START wetmeadows1;12;0;1"));
    const MonsterGroups neighbours = campaign.level("wetmeadows2").types;
    ASSERT_FALSE(neighbours.empty());
    ASSERT_EQ(meadow["types"].size(), neighbours.size());
    EXPECT_EQ(meadow["types"][0][0], Value(neighbours[0][0]));
    EXPECT_TRUE(applyStartData(campaign.levelAt(12, "wetmeadows1"), meadow));

    ASSERT_TRUE(campaign.level("thecliff2").wavegenerator.empty());
    const Value cliff = table(level("START thecliff2;16;0;1"));
    EXPECT_EQ(cliff["waves"].size(), static_cast<size_t>(kServerNumbers.plainLevelWaves));
    EXPECT_TRUE(applyStartData(campaign.levelAt(16, "thecliff2"), cliff));
}

/// What the monsters of a start's waves cost in all, by the generator's prices.
double waveBudget(const Value& start) {
    double budget = 0;
    for (const Value& wave : start["waves"].items()) {
        const auto add = [&](const Value& entry) {
            const int id = start["typeConv"][static_cast<size_t>(entry["id"].intOr(0))].intOr(0);
            if (const MonsterItem* monster = findMonsterByID(id))
                budget += entry["number"].numberOr(1) * monster->wavedif;
        };
        for (const Value& entry : wave.items()) add(entry);
        for (const auto& [key, entry] : wave.members()) {
            if (entry.isObject()) add(entry);
        }
    }
    return budget;
}

// A region's Dark Orb stage makes its levels harder and richer alike on every run with the same seed: more to fight in
// each wave and one more drop a stage, rarer ones too; the difficulty stays the one asked for, which the win counts at.
TEST_F(LevelServerTest, TheRegionsStageStrengthensItsWavesAndDropsButNotTheDifficulty) {
    GameServer seeded{services(&campaign, 11)};
    const auto start = [&](const std::string& command) {
        return table(seeded.handle("/game/level/", "B " + ann + " " + command + " E").text);
    };
    // The drops' UIDs are new on every start; the rest is the seed's.
    const auto withoutUids = [](Value table) {
        table.erase("items");
        for (Value& wave : table.edit("waves").editItems()) {
            for (Value& entry : wave.editItems()) entry.erase("it");
            for (auto& [key, entry] : wave.editMembers()) {
                if (entry.isObject()) entry.erase("it");
            }
        }
        return table;
    };
    const Value plain = start("START spidercaves2;1;0;1");
    EXPECT_EQ(withoutUids(start("START spidercaves2;1;0;1")), withoutUids(plain))
        << "the same seed gives the same start";
    setCompletion(R"({"group1":250,"group2":300})");
    const Value strong = start("START spidercaves2;1;0;1");
    EXPECT_EQ(strong["diff"], Value(0));
    EXPECT_EQ(start("START spidercaves2;1;1;1")["diff"], Value(1));
    EXPECT_EQ(withoutUids(start("START spidercaves2;1;0;1")), withoutUids(strong));
    EXPECT_GT(waveBudget(strong), waveBudget(plain) * (1 + kServerNumbers.orbWaveBudgetPerStage));
    EXPECT_EQ(strong["items"].size(), plain["items"].size() + 2 * kServerNumbers.orbDropsPerStage);
    EXPECT_TRUE(applyStartData(campaign.levelAt(1, "spidercaves2"), strong));
    // Another region's stage is no business of this one's.
    setCompletion(R"({"group2":300})");
    EXPECT_EQ(withoutUids(start("START spidercaves2;1;0;1")), withoutUids(plain));

    // The richer loot of a strong orb: over many rolls, more rare pieces than the same place without one.
    Random random(3);
    const auto rarePieces = [&](int orbStage) {
        int rare = 0;
        for (int roll = 0; roll < 400; ++roll) {
            rare += rollDrop({.region = 1, .orbStage = orbStage}, random, kServerNumbers).rarityID >= 3 ? 1 : 0;
        }
        return rare;
    };
    EXPECT_GT(rarePieces(5), rarePieces(0));
}

// Every win in a region's levels fills its orb, up to nearly full; the region's last level on the map raises a full orb
// a stage, empty again; the reply names the region only when its orb moved.
TEST_F(LevelServerTest, ARegionsWinsFillItsOrbAndItsLastLevelRaisesAFullOne) {
    struct Case {
        const char* orbs;
        const char* level;
        int checkpoint;
        const char* fields;  // the orb's fields of the reply, empty for none
    };
    ASSERT_EQ(kServerNumbers.orbPercentPerWin, 4);
    ASSERT_EQ(kServerNumbers.orbFullPercent, 80);
    for (const Case& row : {
             Case{"{}", "spidercaves1", 1, "GRP1;PRG4;"},
             Case{R"({"group1":97})", "spidercavesBoss", 1, "GRP1;PRG99;"},
             Case{R"({"group1":99})", "spidercaves2", 1, ""},
             Case{R"({"group1":99,"group2":40})", "icypath1", 7, "GRP2;PRG44;"},
             Case{R"({"group1":85})", "thecore4", 15, "GRP1;PRG100;"},
             Case{R"({"group1":79})", "thecore4", 15, "GRP1;PRG83;"},
             Case{R"({"group1":280})", "thecore3", 15, "GRP1;PRG284;"},
             Case{R"({"group2":180})", "mountainpeak4", 10, "GRP2;PRG200;"},
             Case{R"({"group4":690})", "rakuicastleBoss", 20, "GRP4;PRG700;"},
             Case{R"({"group4":790})", "rakuicastleBoss", 20, "GRP4;PRG794;"},  // the highest stage
             Case{R"({"group1":50})", "maelstrom20", 13, ""},
         }) {
        setCompletion(row.orbs);
        ASSERT_TRUE(table(level(fmt::format("START {};{};0;1", row.level, row.checkpoint))).isObject()) << row.level;
        const std::string reply = level(fmt::format("SUCCESS |{}|0|{}|",
                                                    db.queryOne("SELECT update_id FROM accounts "
                                                                "WHERE name = 'ann'")
                                                        ->integer(0),
                                                    row.level));
        ASSERT_TRUE(reply.starts_with("SUCCESS;")) << reply;
        const size_t at = reply.find("GRP");
        EXPECT_EQ(at == std::string::npos ? "" : reply.substr(at, reply.find("bagSpace") - at), row.fields)
            << row.orbs << " " << row.level;
    }
    EXPECT_EQ(completion()["group1"], Value(50));
}

// A store written before kept each level's wins beside the records of its tries: the adventure table hands the game one
// record of both, so that a level won at its first try reads no loss there, and the next win counts on from it.
TEST_F(LevelServerTest, TheWinsOfAnOlderStoreJoinTheRecordsOfTheirTries) {
    setCompletion(R"({"spidercaves1d0":1,"spidercaves2d0":2,"spidercavesBossd1":1,"group1":8,)"
                  R"("spidercaves":{"0":{"1":{"W":0,"T":1},"2":{"W":0,"T":3}}}})");
    EXPECT_EQ(completion(), parseJson(R"({"group1":8,"spidercaves":{"0":{"1":{"W":1,"T":1},"2":{"W":2,"T":3}}},)"
                                      R"("spidercavesBoss":{"1":{"":{"W":1,"T":1}}}})")
                                .value());
    ASSERT_TRUE(table(level("START spidercaves2;1;0;1")).isObject());
    ASSERT_TRUE(level("SUCCESS |0|0|spidercaves2|").starts_with("SUCCESS;"));
    EXPECT_EQ(levelCounts(completion(), "spidercaves", 0, "2"), parseJson(R"({"W":3,"T":4})").value());
    EXPECT_FALSE(completion().has("spidercaves2d0"));
}

TEST_F(LevelServerTest, StartsThatNameNoLevelOfTheirCheckpointAreRefused) {
    for (const char* command : {"START spidercaves2;2;0;1", "START ../levels/spidercaves2;1;0;1",
                                "START spidercaves2;99;0;1", "START nothere;1;0;1"}) {
        EXPECT_EQ(level(command), "NOK") << command;
    }
    for (const char* command : {"START spidercaves2;1;0", "START spidercaves2;x;0;1", "START ;1;0;1",
                                "START spidercaves2;1;-1;1", "REDUCE spidercaves2;1", "INCREASE a;b;c"}) {
        EXPECT_EQ(levels.handle("/game/level/", "B " + ann + " " + command + " E").status, ServerReply::kBadRequest)
            << command;
    }
    EXPECT_EQ(levels.handle("/game/level/", "B ann|wrong START spidercaves2;1;0;1 E").text, "RELOG");
    EXPECT_EQ(post("/game/level/", "B " + ann + " START spidercaves2;1;0;1 E").status, ServerReply::kNotServed);
}

TEST_F(LevelServerTest, ASoulCrystalLowersTheRegionOnceACooldown) {
    setCompletion(R"({"group1":237})");
    EXPECT_EQ(level("REDUCE spidercaves2;1;0"), "REDUCEDGRP1;PRG100;");
    EXPECT_EQ(level("REDUCE spidercaves2;1;0"), "RED_RM_CD21600");
    clock.now += 21600 - 25;
    EXPECT_EQ(level("REDUCE spidercaves2;1;0"), "RED_RM_CD25");
    clock.now += 25;
    EXPECT_EQ(level("REDUCE spidercaves2;1;0"), "REDUCEDGRP1;PRG0;");
    clock.now += 21600;
    EXPECT_EQ(level("REDUCE spidercaves2;1;0"), "NOK");
    EXPECT_EQ(level("REDUCE 0;0;0"), "NOK");  // the town has no region
    EXPECT_EQ(completion()["group1"], Value(0));
}

TEST_F(LevelServerTest, ARegionIsRaisedUpToOneStageBelowTheStrongest) {
    setCompletion(R"({"group1":100,"group2":100,"group3":300})");
    EXPECT_EQ(level("INCREASE thecliff1;16;3"), "NOK");
    EXPECT_EQ(level("INCREASE thecliff1;16;2"), "INCREASEDGRP4;PRG200;");
    EXPECT_EQ(level("INCREASE thecliff1;16;2"), "NOK");
    EXPECT_EQ(level("INCREASE spidercaves2;1;1"), "NOK");
    EXPECT_EQ(completion()["group4"], Value(200));
}

// The Maelstrom's levels are endless: their start says so and repeats the last waves but one. The scores answer from
// the booking of the runs' wins, as those wins answer, with the asking player's rank and best but no game over.
TEST_F(LevelServerTest, EndlessLevelsRepeatTheirLastWavesAndTheirScoresAreTheRunsBooked) {
    const Value endless = table(level("START maelstrom20;13;0;1"));
    EXPECT_EQ(endless["infM"], Value(1));
    EXPECT_EQ(endless["repP"].intOr(0),
              static_cast<int>(endless["waves"].size()) - kServerNumbers.endlessRepeatedWaves);
    const auto battle = applyStartData(campaign.levelAt(13, "maelstrom20"), endless);
    ASSERT_TRUE(battle);
    EXPECT_TRUE(battle->infinityMode);
    const Value plain = table(level("START spidercaves2;1;0;1"));
    EXPECT_FALSE(plain.has("infM") || plain.has("repP"));

    EXPECT_EQ(level("SCORES maelstrom20|All|-1|-1"), "NO_SCORES");
    const std::string bob = account("bob");
    adventure(bob, "SELECT 1");
    ASSERT_TRUE(adventure(bob, "GPATH Magician;Ulf;male").starts_with("OK"));
    const auto run = [&](const std::string& credential, int waves) {
        levels.handle("/game/level/", "B " + credential + " START maelstrom20;13;0;1 E");
        return levels
            .handle("/game/level/",
                    fmt::format(R"(B {} SUCCESS |0|0|maelstrom20||{{"WV":{},"sWV":1,"tMS":0}} E)", credential, waves))
            .text;
    };
    run(bob, 9);
    const std::string annRun = run(ann, 4);
    const std::string board = annRun.substr(annRun.find("BRD"));
    EXPECT_EQ(annRun.substr(annRun.find("RNK"), 19), "RNK2;PTS400;OPT400;");

    const std::string annScores = level("SCORES maelstrom20|All|-1|-1");
    EXPECT_EQ(annScores, "SCORESRNK2;PTS400;" + board);
    const auto fields = annScores.substr(annScores.find("BRD") + 3);
    const auto rows = parseJson(fields.substr(0, fields.find(';')));
    ASSERT_TRUE(rows && rows->size() == 2) << annScores;
    EXPECT_EQ((*rows)[0]["uNM"].stringOr(""), "bob");
    EXPECT_EQ((*rows)[0]["gNM"].stringOr(""), "Ulf");
    EXPECT_EQ((*rows)[1]["PT"], Value(400));
    EXPECT_TRUE(board.ends_with(";IDX[1];"));

    // One who never ran there sees the board without a rank of its own; another level has none yet.
    const std::string carl = account("carl");
    EXPECT_EQ(levels.handle("/game/level/", "B " + carl + " SCORES maelstrom20|All|-1|-1 E").text, "SCORES" + board);
    EXPECT_EQ(level("SCORES maelstrom30|All|-1|-1"), "NO_SCORES");
}

// An endless run's waves and money are the game's own report: the score believes them only up to the wave where the
// game's counter ends and up to the most money a run may earn, so that no report books a score beyond any run.
TEST_F(LevelServerTest, AnEndlessRunIsBelievedOnlyUpToTheCountersLastWaveAndTheMostMoney) {
    const auto most = static_cast<std::int64_t>(kServerNumbers.mostMoneyOfARun);
    const auto wave = static_cast<std::int64_t>(kServerNumbers.pointsPerWave);
    const auto lastWave = static_cast<std::int64_t>(kServerNumbers.mostWavesOfARun);
    const struct {
        std::string_view waves, money;
        std::int64_t points;
    } runs[] = {
        {"12", "345", 12 * wave + 345},
        {"1e30", "0", lastWave * wave},
        {"12", "1e30", 12 * wave + most},
        {"-5", "-7", 0},
    };
    for (const auto& run : runs) {
        level("START maelstrom20;13;0;1");
        const std::string reply =
            level(fmt::format(R"(SUCCESS |0|0|maelstrom20||{{"WV":{},"sWV":1,"tMS":{}}})", run.waves, run.money));
        EXPECT_NE(reply.find(fmt::format(";PTS{};", run.points)), std::string::npos)
            << run.waves << " waves, " << run.money << " money: " << reply;
    }
}

/// The UIDs of a start's treasure monsters, each with its items.
std::vector<std::string> treasureUids(const Value& start) {
    std::vector<std::string> uids;
    for (const Value& monster : start["TMs"].items()) {
        EXPECT_EQ(monster["id"], Value(kServerNumbers.treasureMonsterId));
        for (const Value& uid : monster["it"].items()) uids.push_back(uid.toText());
    }
    return uids;
}

// Every few wins hide a treasure at the won level's checkpoint. Only the starts of that checkpoint's levels send the
// demon with its gear, which the win of such a start claims as drops; that win spends the treasure and clears the
// map, and the count of wins goes on from there.
TEST_F(LevelServerTest, EveryFewWinsHideATreasureThatTheNextStartAtItsCheckpointSends) {
    const auto win = [&](const std::string& levelId, int checkpoint, const std::string& drops = "") {
        const Value start = table(level(fmt::format("START {};{};0;1", levelId, checkpoint)));
        const std::string reply = level(fmt::format("SUCCESS {}|{}|3|{}|", drops, updateId(), levelId));
        EXPECT_TRUE(reply.starts_with("SUCCESS;")) << reply;
        return std::pair{start, reply};
    };
    for (int won = 1; won < kServerNumbers.winsPerTreasure; ++won) {
        const auto [start, reply] = win("spidercaves1", 1);
        EXPECT_FALSE(start.has("TMs"));
        EXPECT_EQ(reply.find("TRM"), std::string::npos) << reply;
    }
    const auto [lastStart, handing] = win("spidercaves2", 1);
    EXPECT_FALSE(lastStart.has("TMs"));
    EXPECT_TRUE(handing.ends_with("TRMspidercaves;")) << handing;
    EXPECT_EQ(completion()["treasure_map"].stringOr(""), "spidercaves");

    // Another checkpoint's level, and the checkpoint's boss, come without the demon.
    EXPECT_FALSE(table(level("START magmachambers1;2;0;1")).has("TMs"));
    EXPECT_FALSE(table(level("START spidercavesBoss;1;0;1")).has("TMs"));

    const Value treasureStart = table(level("START spidercaves3;1;0;1"));
    const std::vector<std::string> uids = treasureUids(treasureStart);
    ASSERT_EQ(uids.size(), static_cast<size_t>(kServerNumbers.treasureItems));
    const auto battle = applyStartData(campaign.levelAt(1, "spidercaves3"), treasureStart);
    ASSERT_TRUE(battle && battle->TMs && battle->TMs->size() == 1U);
    size_t carried = 0;
    for (const std::string& text : battle->items) {
        const std::optional<Item> item = stringToItem(text);
        ASSERT_TRUE(item) << text;
        if (std::ranges::find(uids, item->uid.value_or("")) == uids.end()) continue;
        ++carried;
        EXPECT_FALSE(item->subType() && item->subType()->stack) << "a treasure is gear: " << text;
    }
    EXPECT_EQ(carried, uids.size());

    std::string drops;
    for (const std::string& uid : uids) drops += uid + ";";
    const std::string spending = level(fmt::format("SUCCESS {}|{}|3|spidercaves3|", drops, updateId()));
    EXPECT_TRUE(spending.ends_with(";TRM;")) << spending;
    EXPECT_FALSE(completion().has("treasure_map"));
    EXPECT_EQ(db.queryOne("SELECT COUNT(*) FROM items WHERE uid IN (?, ?)", {uids[0], uids[1]})->integer(0), 2);
    EXPECT_FALSE(table(level("START spidercaves3;1;0;1")).has("TMs"));

    // The win that spent it does not count towards the next.
    for (int won = 1; won < kServerNumbers.winsPerTreasure; ++won) {
        EXPECT_EQ(win("magmachambers1", 2).second.find("TRM"), std::string::npos);
    }
    EXPECT_TRUE(win("magmachambers1", 2).second.ends_with("TRMmagmachambers;"));
}

}  // namespace
}  // namespace drunvald::standin
