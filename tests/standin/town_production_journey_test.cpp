// A day in the town on the fake clock: every kind of building works, the game is started again halfway through, and
// afterwards the game and the stand-in agree on every item and diamond.

#include <map>

#include "engine/core/numbers.h"
#include "items/item_prices.h"
#include "items/item_string.h"
#include "online/account_services.h"
#include "tests/standin/server_fixture.h"
#include "tests/standin/town_game_run.h"
#include "town/recipe_choice.h"
#include "town/town_production.h"
#include "town/town_records.h"

namespace drunvald::standin {
namespace {

struct TownJourney : ServerTest {
    TownJourney() {
        ann = account("ann");
        adventure(ann, "SELECT 1");
        adventure(ann, "GPATH Fighter;Ann;female");
        db.execute("UPDATE accounts SET diamonds = 5000 WHERE name = 'ann'");
    }
    void give(const std::string& uid, Item item, std::optional<int> count = {}) {
        item.uid = uid;
        item.count = count;
        db.execute("INSERT INTO items (uid, account_id, text) SELECT ?, id, ? FROM accounts WHERE name = 'ann'",
                   {uid, itemToString(item)});
    }
    std::optional<std::string> item(const std::string& uid) {
        const auto row = db.queryOne("SELECT text FROM items WHERE uid = ?", {uid});
        return row ? std::optional(row->text(0)) : std::nullopt;
    }
    std::map<std::string, int> items() {
        std::map<std::string, int> held;
        for (const SqlRow& row : db.query("SELECT text FROM items WHERE account_id = (SELECT id FROM accounts "
                                          "WHERE name = 'ann')")) {
            const std::optional<Item> item = stringToItem(row.text(0));
            held[*item->uid] += item->count.value_or(1);
        }
        return held;
    }
    double diamonds() { return db.queryOne("SELECT diamonds FROM accounts WHERE name = 'ann'")->number(0); }
    void passes(double seconds, GameRun& run) {
        clock.now += seconds;
        run.game.wallClock.now = clock.now;
    }
    /// Builds the smith in the run's town, as the ring does, and fetches the bag that the server then holds.
    static void buildSmith(GameRun& run) {
        run.host.spot = kSmithCell;
        run.town.buildBuilding(*findItemByID(kSmithId), run.host);
        run.settle();
        run.fetch();
    }
    /// Builds the smith in the run's town and starts its mass production of the order, as the building panel does.
    static void startSmithsMassProduction(GameRun& run, const CraftOrder& order) {
        buildSmith(run);
        const TownBuilding smith = run.building(kSmithCell);
        run.work.setMassProduction(smith, true);
        ASSERT_TRUE(run.work.startCraft(smith, order, &run.host));
        run.settle();
    }

    std::string ann;
};

TEST_F(TownJourney, WorkStartedBeforeARestartSettlesOnceAndBothSidesAgree) {
    give("100501", craftNewItem(5, 1, 2, 1));      // to disenchant
    give("100502", craftNewItem(5, 2, 3, 1));      // to disenchant at once
    give("100503", craftNewItem(5, 3, 2, 1));      // to sell
    give("100504", craftNewItem(14, 2, 7, 1), 9);  // bars for the smith, in two stacks
    give("100508", craftNewItem(14, 2, 7, 1), 5);
    give("100509", craftNewItem(14, 1, 3, 1), 3);  // crystals for the recipe that the smith learns
    give("100505", craftNewItem(14, 1, 2, 1), 7);  // crystals to fuse
    give("100506", craftNewItem(5, 1, 4, 1));      // to claim at the trading post
    give("100507", craftNewItem(15, 4, 3, 1));     // a recipe for the smith
    const auto valueOf = [&](const std::string& uid) { return getTotalItemValue(*stringToItem(*item(uid))); };
    const double claimValue = valueOf("100506");
    const double saleValue = valueOf("100503");
    ASSERT_GT(claimValue, 0);

    const double started = clock.now;
    {
        GameRun first(server, clock, ann);
        ASSERT_EQ(first.screen.alerts, std::vector<std::string>{});
        ASSERT_EQ(first.items(), items());
        // Every building is bought on its spot, and the town comes back with the next fetch.
        for (const auto& [id, cell] :
             {std::pair{kDisenchanterId, kDisenchanterCell}, std::pair{kMarketId, kMarketCell},
              std::pair{kSmithId, kSmithCell}, std::pair{kAlchemistId, kAlchemistCell},
              std::pair{kTradingPostId, kTradingPostCell}, std::pair{kTailorId, kTailorCell}}) {
            first.host.spot = cell;
            first.town.buildBuilding(*findItemByID(id), first.host);
            first.settle();
        }
        first.fetch();
        ASSERT_EQ(first.screen.alerts, std::vector<std::string>{});
        EXPECT_EQ(first.diamonds(), diamonds());
        EXPECT_EQ(first.building(kTailorCell).row, findItemByID(kTailorId));

        // The smith is raised a rank and learns a recipe from the bag; the tailor is pulled down again.
        const TownBuilding smith = first.building(kSmithCell);
        ASSERT_TRUE(first.town.upgradeBuilding(&smith, &first.host));
        first.settle();
        first.fetch();
        EXPECT_EQ(first.building(kSmithCell).rank, 2);
        const RecipeChoice choice = RecipeChoice::forBuilding(first.building(kSmithCell), first.state.townbox);
        first.moveFromBag("100507", choice.targetKey);
        bool learned = false;
        first.town.learnRecipe(first.building(kSmithCell), {.uid = "100507", .slot = choice.targetKey},
                               [&learned] { learned = true; });
        first.settle();
        EXPECT_TRUE(learned);
        EXPECT_TRUE(first.state.townbox[choice.targetKey].isString()) << "the smith keeps the recipe";
        EXPECT_FALSE(item("100507")) << "the server has taken the recipe";
        first.town.destroyBuilding(first.building(kTailorCell), &first.host);
        first.settle();
        EXPECT_EQ(first.building(kTailorCell).row, nullptr);
        EXPECT_EQ(first.diamonds(), diamonds());
        EXPECT_EQ(first.items(), items());

        first.moveFromBag("100501", "block_2_2_inputInv1");
        ASSERT_TRUE(first.work.startDisenchanting(first.building(kDisenchanterCell), &first.host));
        first.moveFromBag("100503", "block_3_2_inputInv1");
        ASSERT_TRUE(first.work.startDisenchanting(first.building(kMarketCell), &first.host));
        // The learnt recipe makes an uncommon weapon from 3 crystals and 12 bars, which the bag holds in two stacks.
        const Item recipe = stringToItem(first.state.townbox[choice.targetKey].toText()).value();
        const Item made = recipeProducts(recipe).at(0);
        const CraftOrder weapon{.product = craftNewItem(made.typeID, made.subTypeID, made.rarityID, made.alloyID),
                                .materials = recipeMaterials(recipe)};
        ASSERT_TRUE(first.work.startCraft(first.building(kSmithCell), weapon, &first.host));
        for (int k = 1; k <= 5; ++k) first.moveFromBag("100505", fmt::format("block_5_2_fusionInv{}", k));
        ASSERT_TRUE(first.work.startFusion(first.building(kAlchemistCell), &first.host));
        // The trading post is filled from the drops that the battles left over.
        first.moveFromBag("100506", first.state.databox, "saveDrops1");
        first.settle();
        ASSERT_EQ(first.screen.alerts, std::vector<std::string>{});
        // The arrangement names each bag stack that the craft took from with the count it gave, and no more ("*" for
        // a locked material).
        const auto arrangement = db.queryOne("SELECT arrangement FROM accounts WHERE name = 'ann'");
        EXPECT_EQ(parseJson(arrangement->text(0)).value()["bd4_2"]["PI"],
                  Value::array({"*100509#3", "*100504#9", "*100508#3"}));

        passes(300, first);
        first.tickAll();
        EXPECT_EQ(first.state.townbox["block_6_2_inputInv1"].toText(), *item("100506"));
        EXPECT_EQ(first.work.instantPrice(first.building(kTradingPostCell)), roundHalfUp(2 * claimValue));
        EXPECT_TRUE(first.work.instantDisenchanting(first.building(kTradingPostCell), &first.host));
        first.settle();
        EXPECT_EQ(first.state.townbox["block_6_2_outputInv1"].toText(), *item("100506"));
        EXPECT_EQ(first.items(), items()) << "nothing else is due yet";
        EXPECT_EQ(first.diamonds(), diamonds());
    }

    // The game starts again: the town comes back from the server with its work and its clocks.
    GameRun second(server, clock, ann);
    ASSERT_EQ(second.screen.alerts, std::vector<std::string>{});
    const std::optional<Item> processing = stringToItem(second.state.townbox["block_2_2_processingInv1"].toText());
    ASSERT_TRUE(processing);
    EXPECT_EQ(processing->uid, "100501");
    EXPECT_EQ(second.state.townbox["block_2_2_processingStartTime"].toNumber(), started);
    EXPECT_EQ(second.items(), items());

    // The instant disenchanting and the claim settle at once, paying the server's own price.
    second.moveFromBag("100502", "block_2_2_inputInv1");
    second.settle();
    // The item in processing is settled with the queue, and paid for with it.
    EXPECT_EQ(second.work.instantPrice(second.building(kDisenchanterCell)),
              roundHalfUp(2 * (valueOf("100501") + valueOf("100502"))));
    EXPECT_TRUE(second.work.instantDisenchanting(second.building(kDisenchanterCell), &second.host));
    second.settle();
    EXPECT_EQ(second.diamonds(), diamonds());
    EXPECT_EQ(second.items(), items());

    // A day later everything else is due, and each result is answered once.
    const double beforeTheDay = diamonds();
    passes(86400, second);
    second.tickAll();
    second.tickAll();
    EXPECT_EQ(second.screen.alerts, std::vector<std::string>{});
    for (GridPos cell : {kDisenchanterCell, kMarketCell, kSmithCell, kAlchemistCell, kTradingPostCell}) {
        const std::string name = buildingName(cell);
        EXPECT_TRUE(second.state.townbox[name + "_sCon_string"].isNull()) << name;
        EXPECT_TRUE(second.state.townbox[name + "_processingInv1"].isNull()) << name;
    }
    EXPECT_FALSE(items().contains("100501"));
    EXPECT_FALSE(items().contains("100503"));
    EXPECT_FALSE(items().contains("100504"));
    EXPECT_EQ(items().at("100508"), 2);
    EXPECT_FALSE(items().contains("100509"));
    EXPECT_EQ(items().at("100505"), 2);
    EXPECT_EQ(second.items(), items());
    EXPECT_EQ(second.diamonds(), diamonds());
    EXPECT_EQ(diamonds(), beforeTheDay + saleValue);

    // A third run finds the same, and nothing more to settle: the smith still knows the recipe it learnt, and the
    // tailor stays gone.
    GameRun third(server, clock, ann);
    third.tickAll();
    EXPECT_EQ(third.items(), items());
    EXPECT_EQ(third.diamonds(), diamonds());
    EXPECT_EQ(third.building(kTailorCell).row, nullptr);
    EXPECT_EQ(third.building(kSmithCell).rank, 2);
    EXPECT_EQ(RecipeChoice::forBuilding(third.building(kSmithCell), third.state.townbox).known.size(), 3U);
}

/// The smith's arrows: its second base recipe makes them from bars alone.
CraftOrder arrowsOrder() {
    const Item recipe = craftNewItem(15, 7, 7, 1);
    const Item made = recipeProducts(recipe).at(0);
    return {.product = craftNewItem(made.typeID, made.subTypeID, made.rarityID, made.alloyID),
            .materials = recipeMaterials(recipe)};
}

TEST_F(TownJourney, AMassProductionsLaterItemsTakeWhicheverStacksTheBagGivesOut) {
    give("100601", craftNewItem(14, 2, 7, 1), 15);
    give("100602", craftNewItem(14, 2, 7, 1), 20);
    const CraftOrder arrows = arrowsOrder();
    ASSERT_EQ(arrows.materials.at(0).count, 10);
    GameRun run(server, clock, ann);
    ASSERT_NO_FATAL_FAILURE(startSmithsMassProduction(run, arrows));

    // The first takes 10 of the first stack; the second its last 5 and 5 of the other; the third 10 of the other;
    // for a fourth the bag holds too little.
    passes(86400, run);
    run.tickAll();
    EXPECT_EQ(run.screen.alerts, std::vector<std::string>{});
    EXPECT_FALSE(items().contains("100601"));
    EXPECT_EQ(items().at("100602"), 5);
    const std::optional<Item> made = stringToItem(run.state.townbox["block_4_2_outputInv1"].toText());
    ASSERT_TRUE(made);
    EXPECT_TRUE(isSameKind(*made, arrows.product));
    EXPECT_EQ(made->count, 3);
    EXPECT_EQ(run.items(), items());
    run.fetch();
    EXPECT_EQ(run.items(), items());
}

TEST_F(TownJourney, ACraftThatTheServerRefusesGivesItsMaterialsBackAtOnce) {
    give("100601", craftNewItem(14, 2, 7, 1), 25);
    GameRun run(server, clock, ann);
    ASSERT_NO_FATAL_FAILURE(startSmithsMassProduction(run, arrowsOrder()));
    // Meanwhile the smith has forgotten the recipe on the server's side.
    db.execute("UPDATE buildings SET recipes = '[]'");

    // The first item is due and the second under way, its bars taken from the bag, when the refusal comes.
    passes(700, run);
    run.tickAll();
    EXPECT_EQ(run.screen.alerts, std::vector<std::string>{"Crafting failed serverside!"});
    EXPECT_EQ(items().at("100601"), 25);
    EXPECT_EQ(run.items(), items()) << "every bar is back in the bag, none in processing";
    EXPECT_TRUE(run.state.townbox["block_4_2_processingInv1"].isNull());
    EXPECT_TRUE(run.state.townbox["block_4_2_itemTobeProduced1"].isNull());
    // The next tick shows no progress any more, and nothing settles the refused work again.
    run.tickAll();
    EXPECT_FALSE(run.work.progress(kSmithCell));
    passes(86400, run);
    run.tickAll();
    EXPECT_EQ(run.screen.alerts.size(), 1U);
    GameRun again(server, clock, ann);
    EXPECT_EQ(again.items(), items());
}

TEST_F(TownJourney, ACraftWhoseArrangementWasLostOnItsWayOutIsBookedAllTheSame) {
    give("100601", craftNewItem(14, 2, 7, 1), 25);
    GameRun run(server, clock, ann);
    buildSmith(run);
    // The arrangement that puts the bars into processing never reaches the server.
    bool isLost = false;
    run.game.http.server = [&](const HttpRequest& request) {
        if (!isLost && request.body.find("SEND_LTA") != std::string::npos) {
            isLost = true;
            return HttpReply{.isError = true};
        }
        const ServerReply reply = server.handle(request.url, request.body);
        return HttpReply{.status = reply.status, .text = reply.text};
    };
    ASSERT_TRUE(run.work.startCraft(run.building(kSmithCell), arrowsOrder(), &run.host));
    run.settle();
    ASSERT_TRUE(isLost);

    passes(86400, run);
    run.tickAll();
    run.tickAll();
    EXPECT_EQ(run.screen.alerts, std::vector<std::string>{"Network error! Please try again."})
        << "the craft is not refused";
    EXPECT_EQ(items().at("100601"), 15);
    EXPECT_EQ(run.items(), items());
}

// A game killed before it heard the answer to a craft's result sends the result again; should the player start a new
// craft before the refusal of that old result comes, the new craft keeps its materials, product and clock, and the
// server holds the same.
TEST_F(TownJourney, AnOldCraftResultRefusedAfterANewCraftStartedLeavesThatCraftItsProgress) {
    give("100601", craftNewItem(14, 2, 7, 1), 25);
    GameRun run(server, clock, ann);
    buildSmith(run);
    const CraftOrder arrows = arrowsOrder();
    run.state.townbox.set("block_4_2_sCon_string",
                          fmt::format("id{} CRAFT {}#1", clock.now - 600, itemToString(arrows.product)));
    run.town.sendProductionResult(run.building(kSmithCell), &run.host);
    ASSERT_TRUE(run.work.startCraft(run.building(kSmithCell), arrows, &run.host));
    const std::optional<double> started = run.state.townbox["block_4_2_processingStartTime"].toNumber();
    run.settle();
    run.settle();
    EXPECT_EQ(run.screen.alerts,
              std::vector<std::string>{"Crafting failed due to insufficient materials! Server and client are async."});
    EXPECT_EQ(run.state.townbox["block_4_2_processingStartTime"].toNumber(), started);
    EXPECT_TRUE(holdsItem(run.state.townbox["block_4_2_processingInv1"]));
    EXPECT_EQ(run.items(), items());

    passes(86400, run);
    run.tickAll();
    run.tickAll();
    EXPECT_EQ(items().at("100601"), 15) << "the new craft is booked";
    EXPECT_EQ(run.items(), items());
}

}  // namespace
}  // namespace drunvald::standin
