// The whole game against the stand-in server, killed again and again at random moments of play, of a sale and of the
// bag's arrangement, while requests are lost on their way out and replies are lost, come late or come cut short: after
// each kill a new game starts on the files that the killed one left, and the account must show every item, diamond and
// win once, and only once.
//
// The short run below plays ten kills on a fixed seed. scripts/kill_run COUNT SEED plays a longer one.

#include "tests/kills/kill_run.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <random>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "engine/core/numbers.h"
#include "items/bag.h"
#include "items/item_keys.h"
#include "items/item_prices.h"
#include "items/item_requests.h"
#include "items/item_string.h"
#include "items/ui/bag_rules.h"
#include "online/ui/login_scene.h"
#include "online/ui/main_menu_scene.h"
#include "standin/server/data_folder.h"
#include "standin/server/server_numbers.h"
#include "tests/app/journey_world.h"
#include "tests/app/online_game.h"
#include "tests/battle/journey/player/level_player.h"

namespace drunvald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kName = "Hallvard";
constexpr std::string_view kPassword = "anvil4embers";
constexpr std::string_view kGuardian = "Torvi";
constexpr std::uint64_t kWaveSeed = 7;
/// A kill comes at the arrival of one of the first replies of a life,
constexpr int kLatestKillReply = 6;
/// Or else at a moment of the game's time within this many milliseconds of the start of its actions, or else when its
/// actions are done.
constexpr double kLatestKillTime = 150'000;
/// How long a life lets the game run after its last action, before the kill that ends it.
constexpr double kLastBreath = 3000;
/// How much longer than a journey a life stays on the map before it acts: the adventure's fetches are done by then.
constexpr double kMoreOnTheMap = 1500;

/// Thrown out of the game's loop when the kill is due; nothing of the game runs after it.
struct Killed {};

/// The experience a guardian holds over all its levels; the server keeps only what is left past the last one.
double totalExperience(const AccountView& view) {
    double total = view.experience;
    for (int level = 1; level < view.level; ++level) total += 50.0 * (level + 1);
    return total;
}

/// Ten kills on a fixed seed, and the seeds that found a fault, each played as far as the kill that showed it.
struct KillPlan {
    int kills = 10;
    std::uint64_t seed = 7;
};
constexpr KillPlan kShortRun;
constexpr KillPlan kFoundRuns[] = {
    // A win booked, the game killed before it heard so: the next start brought the kept result up to the version
    // that the booking gave, and the server counted it again.
    {.kills = 34, .seed = 2},
};

class KillRun : public testing::Test, protected JourneyWorld {
protected:
    KillRun() : JourneyWorld("kills", kWaveSeed) {}
    /// One start of the game, from its first frame to the kill.
    class Life {
    public:
        explicit Life(KillRun& run) : run_(run), game(run.machine, run.server.settings()) {}

        /// Lets the game run; throws `Killed` once the chosen reply has arrived.
        void advance(double milliseconds) {
            const double end = game.engine.clock.now() + milliseconds;
            while (game.engine.clock.now() < end) {
                if (game.http.isWaiting()) {
                    game.settle();
                } else {
                    game.tick();
                }
                noteLevelResult();
                if (game.http.isKillDue() || game.engine.clock.now() >= killAt) throw Killed{};
            }
        }
        void press(std::string_view label, double thenWait = 500) {
            if (!game.findText(label)) return;
            game.click(label);
            advance(thenWait);
        }
        void closeAlerts() {
            for (int guard = 0; guard < 10 && game.frame.popups.top() && game.findText("OK"); ++guard) press("OK");
        }

        KillRun& run_;
        OnlineGame game;
        /// The game's time at which the process dies, if no reply kills it first.
        double killAt = std::numeric_limits<double>::infinity();

    private:
        /// A level result that reached the game's files or the wire is a win that the server must count, once.
        void noteLevelResult() {
            const Value& message = game.state.databox[kLevelResultJournalKey];
            if (!message.isNull()) run_.noteWin(message.toText());
        }
    };

    /// Notes a level result by its text without the version, which a resend carries newer; one that only reports
    /// conversations is no win.
    void noteWin(std::string_view message) {
        const size_t first = message.find('|');
        const size_t second = message.find('|', first + 1);
        if (second == std::string_view::npos || message.find("|-1|") != std::string_view::npos) return;
        const std::string win = std::string(message.substr(0, first)) + std::string(message.substr(second));
        if (ledger_.results.insert(win).second && std::getenv("DRUNVALD_KILL_LOG")) std::cout << "won " << win << "\n";
    }
    void watchLevelResults(OnlineGame& game) {
        game.http.onRequest = [this](const HttpRequest& request) {
            constexpr std::string_view kCommand = " SUCCESS ";
            if (request.url.find("/game/level/") == std::string::npos) return;
            if (const size_t at = request.body.find(kCommand); at != std::string::npos) {
                noteWin(std::string_view(request.body).substr(at + kCommand.size()));
            }
        };
    }

    /// Registers and makes the guardian on the first start, logs in with the remembered name on the others, and
    /// goes to the first adventure's map, with every reply kept.
    void enter(Life& life, bool first) {
        OnlineGame& game = life.game;
        game.play(1000);
        if (first) {
            game.registerAccount(kName, kPassword);
        } else {
            ASSERT_EQ(game.scene<LoginScene>().userNameField().text(), kName);
            game.logInAsRemembered();
            life.closeAlerts();
        }
        ASSERT_EQ(game.sceneName(), MainMenuScene::kName);
        game.enterFirstAdventure(first ? std::optional(NewGuardian{.name = kGuardian}) : std::nullopt);
        game.play(kMoreOnTheMap);
        life.closeAlerts();
    }

    /// Compares the game's view with the database and both with what the run did.
    void compare(Life& life, int kill) {
        const AccountView server = readServer(database(), std::string(kName));
        const AccountView client = readClient(life.game.state);
        SCOPED_TRACE("after kill " + std::to_string(kill) + ": the server holds " + describe(server) +
                     "; the game shows " + describe(client));
        EXPECT_EQ(client.items, server.items) << "the game and the server disagree about the items";
        EXPECT_EQ(client.diamonds, server.diamonds);
        EXPECT_EQ(client.level, server.level);
        EXPECT_EQ(client.experience, server.experience);
        EXPECT_EQ(client.wins, server.wins);
        EXPECT_EQ(server.wins, wins()) << "a win was lost or counted twice";
        const standin::ServerNumbers numbers;
        const double earned = wins() == 0 ? 0 : numbers.firstWinExperience + (wins() - 1) * numbers.repeatWinExperience;
        EXPECT_EQ(totalExperience(server), earned) << "a level's experience was lost or given twice";

        for (const auto& [uid, count] : previous_.items) {
            const auto now = server.items.find(uid);
            if (ledger_.offered.contains(uid)) {
                EXPECT_TRUE(now == server.items.end() || now->second == count) << uid << " was sold in part";
            } else {
                EXPECT_TRUE(now != server.items.end() && now->second >= count) << uid << " was lost";
            }
        }
        // An item may come with a win and be sold within one life, so the worth is taken from the text offered.
        for (auto offer = ledger_.offered.begin(); offer != ledger_.offered.end();) {
            if (server.items.contains(offer->first)) {
                ++offer;
                continue;
            }
            ledger_.diamonds += worth(offer->second);
            offer = ledger_.offered.erase(offer);
        }
        checkUpgrades(server);
        for (int win = previous_.wins; win < server.wins; ++win) {
            ledger_.diamonds += win == 0 ? numbers.firstWinDiamonds : numbers.repeatWinDiamonds;
        }
        if (kill == 0) ledger_.diamonds = server.diamonds;
        if (std::getenv("DRUNVALD_KILL_LOG")) std::cout << "kill " << kill << ": " << describe(server) << "\n";
        EXPECT_EQ(server.diamonds, ledger_.diamonds) << "diamonds were lost or paid twice";
        previous_ = server;
    }

    /// What the server pays for a whole item: its worth, rounded down.
    static std::int64_t worth(const std::string& itemString) {
        const auto item = stringToItem(itemString);
        return item ? static_cast<std::int64_t>(getTotalItemValue(*item)) : 0;
    }

    std::string database() const { return standin::DataFolder(root.path + "/standin").database().string(); }

    /// The things a life does between its start and its kill, in an order and with items drawn from its seed.
    void act(Life& life, std::mt19937_64& random);
    void winTheFirstLevel(Life& life);
    void sellSomething(Life& life, std::mt19937_64& random);
    void rearrangeTheBag(Life& life, std::mt19937_64& random);
    void upgradeSomething(Life& life, std::mt19937_64& random);
    void checkUpgrades(const AccountView& server);

    /// Throws the game away as a killed process leaves it: its files stay as they were at the moment of the kill,
    /// whatever the teardown of the objects might write.
    void killGame(std::unique_ptr<Life>& life) {
        const fs::path folder = machine.gameFolder();
        const fs::path left = root.path + "/left_behind";
        fs::remove_all(left);
        if (fs::exists(folder)) fs::copy(folder, left, fs::copy_options::recursive);
        life.reset();
        fs::remove_all(folder);
        if (fs::exists(left)) fs::rename(left, folder);
    }

    void playKills(int kills, std::uint64_t seed);
    void playRun(const KillPlan& run);

    Ledger ledger_;
    int wins() const { return static_cast<int>(ledger_.results.size()); }
    /// What the run did, for its log and for the check that it did something at all.
    struct Tally {
        int kills = 0, killedOnAReply = 0, battles = 0, sales = 0, upgrades = 0, arrangements = 0;
        int unsent = 0, lost = 0, delayed = 0, cut = 0;
    } tally_;
    AccountView previous_;
};

void KillRun::winTheFirstLevel(Life& life) {
    OnlineGame& game = life.game;
    // A spoilt reply may close the popup or leave the map at any wait, so each step looks for them afresh.
    const auto levelPopup = [&game]() -> LevelPopup* {
        auto* map = dynamic_cast<WorldMapScene*>(game.engine.scenes.current());
        return map ? map->levelPopup() : nullptr;
    };
    life.closeAlerts();
    auto* map = dynamic_cast<WorldMapScene*>(game.engine.scenes.current());
    if (!map || !map->flag(1)) return;
    game.click(*map->flag(1));
    life.advance(1000);
    life.closeAlerts();
    if (!levelPopup() || levelPopup()->levelButtons().empty() || !levelPopup()->levelButtons().front()) return;
    game.click(*levelPopup()->levelButtons().front());
    life.advance(500);
    if (!levelPopup() || !levelPopup()->startButton()) return;
    game.click(*levelPopup()->startButton());
    for (int wait = 0; wait < 100 && game.sceneName() != BattleScene::kName; ++wait) life.advance(100);
    if (game.sceneName() != BattleScene::kName) return;
    life.advance(3000);
    ++tally_.battles;
    LevelPlayer player(game, [&life](double milliseconds) { life.advance(milliseconds); });
    if (!player.play(true).won) return;
    life.advance(3000);
    life.closeAlerts();
    life.press("OK", 2000);
    for (int wait = 0; wait < 100 && game.sceneName() != WorldMapScene::kName; ++wait) life.advance(100);
    life.closeAlerts();
}

/// Sells one or two items of the first tab as the bag's sale does, taking them out once the server confirms.
void KillRun::sellSomething(Life& life, std::mt19937_64& random) {
    GameState& state = life.game.state;
    const SlotRange tab = Bag(state, std::max(1, state.globalData.bagTabCount)).tab(1);
    const StorageBox& box = state.localStorage.bagTab(1);
    std::vector<BagSale> candidates;
    for (int slot = 1; slot <= tab.size(); ++slot) {
        const auto item = tab.itemAt(slot);
        // An upgraded item is kept, so that the run knows at which level the server paid for it.
        if (!item || !item->uid || item->locked.value_or(0) != 0 || ledger_.upgrades.contains(*item->uid)) continue;
        candidates.push_back({.tab = 1,
                              .slot = slot,
                              .itemString = box[fmt::format("bS{}", slot)].toText(),
                              .uid = *item->uid,
                              .count = item->count.value_or(1)});
    }
    if (candidates.empty()) return;
    std::ranges::shuffle(candidates, random);
    candidates.resize(std::min<size_t>(candidates.size(), 1 + random() % 2));
    const std::string body = sellRequestBody(candidates, state.lookupTable["updateID"].numberOr(0));
    const bool sent = life.game.services.items.create(ItemVerb::Sell, body, [&state, candidates](const auto&) {
        removeSoldItems(state, std::max(1, state.globalData.bagTabCount), candidates);
    });
    if (sent) {
        ++tally_.sales;
        for (const BagSale& sale : candidates) ledger_.offered[sale.uid] = sale.itemString;
    }
    life.advance(1500);
    life.closeAlerts();
}

/// Swaps two slots of the first tab, locks or unlocks one item, and uploads the arrangement as the bag does.
void KillRun::rearrangeTheBag(Life& life, std::mt19937_64& random) {
    GameState& state = life.game.state;
    StorageBox& box = state.localStorage.bagTab(1);
    const int space = std::max(1, box["bagSpace"].intOr(1));
    const std::string first = fmt::format("bS{}", 1 + random() % space);
    const std::string second = fmt::format("bS{}", 1 + random() % space);
    const Value held = box[first];
    box.addToBoxNoSaving(first, box[second]);
    box.addToBoxNoSaving(second, held);
    if (const Value& locked = box[first]; !locked.isNull()) {
        box.addToBoxNoSaving(first, withLockMark(locked.toText(), random() % 2 == 0));
    }
    box.saveBox();
    ++tally_.arrangements;
    life.game.services.account.upload.updateLookUpTable();
    life.advance(1500);
    life.closeAlerts();
}

/// Upgrades an item of the first tab that diamonds alone pay for, as the item popup does.
void KillRun::upgradeSomething(Life& life, std::mt19937_64& random) {
    GameState& state = life.game.state;
    const SlotRange tab = Bag(state, std::max(1, state.globalData.bagTabCount)).tab(1);
    std::vector<Item> candidates;
    for (int slot = 1; slot <= tab.size(); ++slot) {
        const auto item = tab.itemAt(slot);
        if (!item || !item->uid || ledger_.offered.contains(*item->uid)) continue;
        const auto cost = getUpgradeCost(*item);
        if (cost && !cost->orb) candidates.push_back(*item);
    }
    if (candidates.empty()) return;
    const Item& chosen = candidates[random() % candidates.size()];
    const std::string payload = *chosen.uid + "|" + numberText(state.lookupTable["updateID"].numberOr(0));
    if (life.game.services.items.create(ItemVerb::Upgrade, payload)) {
        auto [upgrade, first] = ledger_.upgrades.try_emplace(*chosen.uid);
        if (first) upgrade->second.startLevel = upgrade->second.paidLevel = chosen.upgradeLvl.value_or(0);
        ++upgrade->second.asked;
        ++tally_.upgrades;
    }
    life.advance(1500);
    life.closeAlerts();
}

/// Each ask raises an item by one level at most, and each level raised is paid for once.
void KillRun::checkUpgrades(const AccountView& server) {
    for (auto& [uid, upgrade] : ledger_.upgrades) {
        const auto text = server.texts.find(uid);
        if (text == server.texts.end()) continue;
        auto item = stringToItem(text->second);
        if (!item) continue;
        const int level = item->upgradeLvl.value_or(0);
        EXPECT_LE(level - upgrade.startLevel, upgrade.asked) << uid << " was upgraded more often than asked";
        for (; upgrade.paidLevel < level; ++upgrade.paidLevel) {
            item->upgradeLvl = upgrade.paidLevel;
            ledger_.diamonds -= static_cast<std::int64_t>(getUpgradeCost(*item)->diamonds);
        }
    }
}

void KillRun::act(Life& life, std::mt19937_64& random) {
    const int actions = 1 + static_cast<int>(random() % 4);
    for (int action = 0; action < actions; ++action) {
        switch (random() % 5) {
            case 0: winTheFirstLevel(life); break;
            case 1:
            case 2: sellSomething(life, random); break;
            case 3: upgradeSomething(life, random); break;
            default: rearrangeTheBag(life, random); break;
        }
    }
    life.advance(kLastBreath);
}

void KillRun::playKills(int kills, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    for (int kill = 0; kill <= kills; ++kill) {
        auto life = std::make_unique<Life>(*this);
        watchLevelResults(life->game);
        ASSERT_NO_FATAL_FAILURE(enter(*life, kill == 0));
        // A level result or an item journal left by the last life goes out again once the map has come.
        life->advance(3000);
        life->game.services.items.itemRequestAllowed(true);
        life->advance(2000);
        ASSERT_NO_FATAL_FAILURE(compare(*life, kill));
        if (HasFailure() || kill == kills) return;

        life->game.http.spoilReplies({.seed = seed * 1000 + static_cast<std::uint64_t>(kill)},
                                     [&game = life->game] { return game.engine.clock.now(); });
        switch (random() % 3) {
            case 0:
                life->game.http.stopHearingAfter(1 + static_cast<int>(random() % kLatestKillReply), "/game/ping/");
                break;
            case 1:
                life->killAt =
                    life->game.engine.clock.now() + std::uniform_real_distribution<double>(0, kLatestKillTime)(random);
                break;
            default: break;
        }
        try {
            act(*life, random);
        } catch (const Killed&) {
            if (life->game.http.isKillDue()) ++tally_.killedOnAReply;
        }
        const CountedHttp::Spoilt& spoilt = life->game.http.spoilt();
        tally_.unsent += spoilt.unsent;
        tally_.lost += spoilt.lost;
        tally_.delayed += spoilt.delayed;
        tally_.cut += spoilt.cut;
        ++tally_.kills;
        killGame(life);
    }
}

void KillRun::playRun(const KillPlan& run) {
    playKills(run.kills, run.seed);
    std::cout << fmt::format(
        "{} kills, {} of them as a reply arrived; {} battles, {} won; {} sales, {} upgrades, {} arrangements; "
        "requests lost {}; replies lost {}, late {}, cut {}\n",
        tally_.kills, tally_.killedOnAReply, tally_.battles, wins(), tally_.sales, tally_.upgrades, tally_.arrangements,
        tally_.unsent, tally_.lost, tally_.delayed, tally_.cut);
    EXPECT_EQ(tally_.kills, run.kills);
    EXPECT_GT(wins(), 0) << "the run never won a level";
    EXPECT_GT(tally_.sales, 0) << "the run never sold anything";
}

TEST_F(KillRun, LosesAndDoublesNothing) {
    playRun({.kills = envOr("DRUNVALD_KILLS", kShortRun.kills),
             .seed = static_cast<std::uint64_t>(envOr("DRUNVALD_KILL_SEED", static_cast<int>(kShortRun.seed)))});
}

class FoundFault : public KillRun, public testing::WithParamInterface<KillPlan> {};

TEST_P(FoundFault, IsFoundNoMore) {
    playRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, FoundFault, testing::ValuesIn(kFoundRuns),
                         [](const testing::TestParamInfo<KillPlan>& info) {
                             return "seed" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace drunvald
