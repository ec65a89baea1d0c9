#include "tests/app/campaign_player.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "battle/input/battle_hud.h"
#include "campaign/ui/level_popup.h"
#include "campaign/ui/world_map_scene.h"
#include "combat/world/monster.h"
#include "frame/ui/alert_popup.h"
#include "guardian/guardian_wheel.h"
#include "guardian/menu/guardian_menu.h"
#include "guardian/menu/guardian_menu_scene.h"
#include "guardian/ui/consumable_bar.h"
#include "hud/pause_sidebar.h"
#include "items/bag_filters.h"
#include "items/item.h"
#include "items/ui/bag_popup.h"
#include "items/ui/item_popup.h"
#include "items/ui/item_selection_popup.h"
#include "online/ui/leaderboard_popup.h"
#include "online/ui/navigation_overlay.h"
#include "talents/talent_trees.h"
#include "talents/ui/talent_popup.h"
#include "tests/app/journey_support.h"
#include "tests/support/screenshots.h"

namespace drunvald {
namespace {

/// A flag or button this far from the screen's edge is in view.
constexpr double kViewMargin = 120;
/// The drag of the map goes in steps of this many points at most.
constexpr double kDragStep = 80;
/// A drag starts at least this far from every flag, so that it takes none.
constexpr double kClearOfFlags = 50;
/// Steps of a second that a level's end may take: its popups (the end itself, a level-up, what the win unlocked, a
/// lesson) and a won level's cut-scene, whose walks and talks come before them.
constexpr int kMostEndSteps = 60;
/// It goes into the town after a lost level, for potions, and after this many levels.
constexpr int kLevelsBetweenTownVisits = 2;

/// The bag's spare things are sold once fewer of its slots than this are free: a few levels' drops.
constexpr long kFreeSlotsToKeep = 12;
/// A shade that goes still takes taps while it fades.
constexpr double kShadeFadeMs = 400;

/// What it sells, group by group while the bag stays short of room, each group as the filter rows that show it alone:
/// first the gear and runes, since what the guardian would wear it already wears; then the bars and cloth, the only
/// materials of the rarity "Consumable Item", which only crafting takes (the Magic Crystals, of rarities of their own,
/// stay for the town's potions); then the recipes of the crafts that it never makes. Potions stay.
const std::vector<std::vector<std::string_view>>& saleGroups() {
    static const std::vector<std::vector<std::string_view>> groups{
        {"Weapon"}, {"Armourpiece"}, {"Accessory"}, {"Rune"}, {"Material", "None"}, {"Blueprint"},
    };
    return groups;
}

long freeSlotsOf(const BagPopup& bag) {
    return std::ranges::count_if(bag.cells(),
                                 [](const Ref<BagCell>& cell) { return cell && !cell->isOverflow && !cell->item; });
}

/// The buttons of the bag's filter row of this label.
std::optional<std::pair<Button*, Button*>> filterRow(const BagPopup& bag, std::string_view label) {
    const auto rows = bagFilters();
    const auto row = std::ranges::find(rows, label, &BagFilterRow::label);
    if (row == rows.end()) return std::nullopt;
    return bag.filterButtons(static_cast<std::size_t>(row - rows.begin()));
}

const std::string kPassword = "campaign4win";
constexpr std::string_view kHealthPotion = "Health potion";
/// The monster that carries a treasure at a level's end.
constexpr int kTreasureDemon = 2000;

/// The shown text of this label inside the group.
const Text* findLabel(const Group& group, std::string_view label) {
    for (const DisplayObject& child : group) {
        if (!child.isVisible) continue;
        if (const auto* text = dynamic_cast<const Text*>(&child); text && text->text() == label) return text;
        if (child.isGroup()) {
            if (const Text* inner = findLabel(static_cast<const Group&>(child), label)) return inner;
        }
    }
    return nullptr;
}

/// The shown texts inside the group, in drawing order.
void collectTexts(const Group& group, std::vector<std::string>& texts) {
    for (const DisplayObject& child : group) {
        if (!child.isVisible) continue;
        if (const auto* text = dynamic_cast<const Text*>(&child)) texts.push_back(text->text());
        if (child.isGroup()) collectTexts(static_cast<const Group&>(child), texts);
    }
}

/// What a piece is worth to the guardian: its value, which its rarity and alloy make, and between pieces of equal value
/// the higher item level, whose stats are the larger.
std::pair<double, int> worthOf(const Item& item) {
    return {getItemBaseValue(item), item.itemLvl.value_or(0)};
}

double wallSecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

CampaignPlayer::CampaignPlayer(OnlineGame& game, Params params)
    : game_(game), params_(std::move(params)), town_(game, params_.log) {}

WorldMapScene& CampaignPlayer::map() const {
    return game_.scene<WorldMapScene>();
}

int CampaignPlayer::guardianLevel() const {
    return game_.state.advbox.slot(1)["guardianLevel"].intOr(1);
}

void CampaignPlayer::startNewAccount() {
    game_.play(1000);
    game_.registerAccount(params_.accountName, kPassword);
    game_.enterFirstAdventure(NewGuardian{.path = params_.path, .name = params_.accountName});
    game_.closeLessons();
}

Vec2 CampaignPlayer::bringIntoView(Vec2 onScreen) {
    const Size screen = game_.engine.window.contentSize();
    const Vec2 centre{screen.width / 2, screen.height / 2};
    // The navigation column covers the right edge: a tap on a flag beneath it would take its button, the town's say.
    double right = screen.width - kViewMargin;
    if (const NavigationOverlay* column = shown<NavigationOverlay>(game_)) {
        right = std::min(right, column->contentBounds().xMin - kClearOfFlags);
    }
    const auto inView = [&](Vec2 point) {
        return point.x > kViewMargin && point.x < right && point.y > kViewMargin &&
               point.y < screen.height - kViewMargin;
    };
    if (inView(onScreen)) return onScreen;
    // The drag starts on bare map, away from every flag.
    std::vector<Vec2> flags;
    for (int checkpoint = 0; checkpoint <= kLastMapCheckpoint; ++checkpoint) {
        if (const Button* flag = map().flag(checkpoint)) flags.push_back(flag->contentBounds().centre());
    }
    Vec2 start = centre;
    for (const Vec2 candidate : {centre, Vec2{centre.x, 200}, Vec2{centre.x, 520}, Vec2{300, centre.y}}) {
        start = candidate;
        if (std::ranges::none_of(flags, [&](Vec2 flag) { return (flag - candidate).length() < kClearOfFlags; })) break;
    }
    const Vec2 shift = centre - onScreen;
    const int steps = std::max(1, static_cast<int>(shift.length() / kDragStep) + 1);
    game_.engine.input.sendTouch(TouchPhase::Began, start);
    for (int step = 1; step <= steps; ++step) {
        game_.engine.input.sendTouch(TouchPhase::Moved, start + shift * (double(step) / steps));
        game_.tick();
    }
    game_.engine.input.sendTouch(TouchPhase::Ended, start + shift);
    game_.play(300);
    return onScreen + shift;
}

bool CampaignPlayer::openCheckpoint(int checkpoint) {
    const Button* flag = map().flag(checkpoint);
    if (!flag) return false;
    bringIntoView(flag->contentBounds().centre());
    game_.click(*map().flag(checkpoint));
    game_.play(1000);
    game_.closeLessons();
    const LevelPopup* popup = map().levelPopup();
    return popup && popup->isShown() && popup->checkpointID() == checkpoint;
}

void CampaignPlayer::closePopup() {
    game_.pressKey("escape");
    game_.play(500);
}

std::optional<CampaignPlayer::NextLevel> CampaignPlayer::nextLevel(const CampaignOrder& order) {
    std::optional<NextLevel> comeBack;
    for (const int checkpoint : params_.checkpoints) {
        if (!map().flag(checkpoint) || !openCheckpoint(checkpoint)) continue;
        const LevelPopup& popup = *map().levelPopup();
        const CheckpointTable& table = map().library().checkpoint(checkpoint);
        std::vector<std::string> ids;
        for (const CheckpointLevel& level : table.levels) ids.push_back(level.id);
        if (table.bossrun) ids.push_back(*table.bossrun);
        for (std::size_t index = 0; index < popup.levelButtons().size() && index < ids.size(); ++index) {
            const Ref<Button>& button = popup.levelButtons()[index];
            const Ref<Image>& check = popup.checkMarks()[index];
            // A checkpoint whose levels all stand open shows no check marks: the player remembers its wins.
            if (!button || !button->isVisible || (check && check->isVisible) || order.isWon(ids[index])) continue;
            if (!order.mayPlay(ids[index])) continue;
            const NextLevel next{.checkpoint = checkpoint, .button = index, .id = ids[index]};
            if (!order.wasLost(next.id)) return next;
            if (!comeBack) comeBack = next;
        }
        closePopup();
    }
    return comeBack;
}

std::string CampaignPlayer::whatTheScreenSays() const {
    const Popup* top = game_.frame.popups.top();
    if (!top) return testing::PrintToString(game_.shownTexts());
    std::vector<std::string> texts;
    collectTexts(*top, texts);
    return "a popup says " + testing::PrintToString(texts);
}

bool CampaignPlayer::startLevel(const NextLevel& level) {
    const LevelPopup* open = map().levelPopup();
    if (!open || !open->isShown() || open->checkpointID() != level.checkpoint) {
        if (!openCheckpoint(level.checkpoint)) return false;
    }
    LevelPopup& popup = *map().levelPopup();
    game_.click(*popup.levelButtons()[level.button]);
    game_.play(500);
    game_.click(*popup.startButton());
    if (!game_.reach(BattleScene::kName)) return false;
    game_.play(3000);
    fillQuickBar();
    return true;
}

void CampaignPlayer::fillQuickBar() {
    const GuardianWheel* wheel = game_.scene<BattleScene>().guardianWheel();
    ConsumableBar* bar = wheel ? wheel->bar() : nullptr;
    if (!bar || bar->itemIn(1) || !bar->addButton(1) || !bar->addButton(1)->isVisible) return;
    game_.click(*bar->addButton(1));
    game_.play(500);
    ItemSelectionPopup* list = shown<ItemSelectionPopup>(game_);
    const std::vector<SelectionEntry>* entries = list ? &list->list().entries : nullptr;
    // The biggest stack lasts longest: the town's potions come in one stack, the dropped ones in small ones.
    std::optional<std::size_t> biggest;
    for (std::size_t row = 0; entries && row < entries->size() && row < list->rows().size(); ++row) {
        const Item& item = (*entries)[row].item;
        if (!(*entries)[row].mayGoIntoSlot || !item.subType() || item.subType()->name != kHealthPotion) continue;
        if (!biggest || item.count.value_or(1) > (*entries)[*biggest].item.count.value_or(1)) biggest = row;
    }
    if (const Text* equip = biggest ? findLabel(*list->rows()[*biggest], game_.frame.translate("Equip")) : nullptr) {
        game_.click(*equip);
        game_.play(500);
    }
    // A list that offered no potion stays open until a tap on its shade, beside it.
    if (const ItemSelectionPopup* open = shown<ItemSelectionPopup>(game_)) {
        const Bounds bounds = open->contentBounds();
        game_.click(Vec2{bounds.xMin / 2, game_.engine.window.contentSize().height / 2});
        game_.play(500);
    }
}

void CampaignPlayer::backToTheMap() {
    game_.play(3000);  // the confirmation fills the bar
    for (int step = 0; step < kMostEndSteps && game_.sceneName() != WorldMapScene::kName; ++step) {
        if (const ConversationWindow* talk = shown<ConversationWindow>(game_)) {
            if (const Button* answer = lastAnswer(*talk)) game_.click(*answer);
        } else if (game_.findText("OK")) {
            game_.press("OK", 2000);
        }
        game_.play(1000);
    }
    if (!game_.reach(WorldMapScene::kName)) {
        throw std::runtime_error("the end of the level led not to the map: " +
                                 testing::PrintToString(game_.shownTexts()));
    }
    game_.play(1500);
    game_.closeLessons();
}

LevelOutcome CampaignPlayer::playLevel(const NextLevel& level, int earlierTries) {
    LevelOutcome outcome{.level = level.id, .checkpoint = level.checkpoint};
    const auto start = std::chrono::steady_clock::now();
    while (!outcome.won && outcome.tries < params_.mostTries) {
        outcome.guardianLevel = guardianLevel();
        if (!startLevel(level)) {
            saveScreenshot(game_, "campaign_" + level.id + "_did_not_start");
            outcome.lastTry = "the battle did not start: " + whatTheScreenSays();
            outcome.cutShort = true;
            break;
        }
        ++outcome.tries;
        LevelPlayer player(
            game_, [this](double milliseconds) { game_.play(milliseconds); }, campaignPlan());
        std::set<const Monster*> demons;
        const LevelPlayer::Play result = player.play(true, [&] {
            BattleScene& battle = game_.scene<BattleScene>();
            for (const Ref<BattleUnit>& unit : battle.field().monsters) {
                const auto* monster = dynamic_cast<const Monster*>(unit.get());
                if (monster && monster->item.id == kTreasureDemon) demons.insert(monster);
            }
            if (params_.watch) params_.watch(battle);
            return false;
        });
        outcome.treasureDemons += static_cast<int>(demons.size());
        outcome.won = result.won;
        outcome.gameSeconds += result.milliseconds / 1000;
        outcome.lastTry = player.describe(result);
        if (params_.log) {
            *params_.log << fmt::format("{} try {} at guardian level {}: {} {}\n", level.id,
                                        earlierTries + outcome.tries, outcome.guardianLevel,
                                        result.won ? "won" : (result.ended ? "lost" : "left unended"), outcome.lastTry)
                         << std::flush;
        }
        if (!result.ended) {
            // A battle that never ends is left as a player leaves it, and counts as a lost try.
            ++outcome.triesLeft;
            if (!leaveTheBattle()) {
                outcome.cutShort = true;
                break;
            }
            continue;
        }
        backToTheMap();
    }
    outcome.wallSeconds = wallSecondsSince(start);
    return outcome;
}

LevelOutcome CampaignPlayer::playEndlessRun(int checkpoint) {
    if (!openCheckpoint(checkpoint)) throw std::runtime_error("the endless checkpoint's popup did not open");
    const CheckpointTable& table = map().library().checkpoint(checkpoint);
    std::size_t button = 0;
    while (button + 1 < table.levels.size() && table.levels[button].max_lvl &&
           *table.levels[button].max_lvl < guardianLevel()) {
        ++button;
    }
    LevelOutcome outcome{
        .level = table.levels[button].id, .checkpoint = checkpoint, .tries = 1, .guardianLevel = guardianLevel()};
    const auto start = std::chrono::steady_clock::now();
    LevelPopup& popup = *map().levelPopup();
    if (popup.selectedLevel() != outcome.level) {  // a second tap on the chosen level would start it
        game_.click(*popup.levelButtons()[button]);
        game_.play(500);
    }
    game_.click(*popup.startButton());
    game_.play(500);
    if (game_.findText("OK")) game_.press("OK");  // a guardian below the level's mark goes in all the same
    if (!game_.reach(BattleScene::kName)) throw std::runtime_error("the endless battle did not come");
    game_.play(3000);
    LevelPlayer player(
        game_, [this](double milliseconds) { game_.play(milliseconds); }, campaignPlan());
    const LevelPlayer::Play result = player.play(true, [this] {
        if (params_.watch) params_.watch(game_.scene<BattleScene>());
        return false;
    });
    outcome.gameSeconds = result.milliseconds / 1000;
    outcome.lastTry = player.describe(result);
    game_.play(3000);  // the server's answer, with the board
    // The game over's note, then the board.
    for (int step = 0; step < kMostEndSteps && shown<LeaderboardPopup>(game_); ++step) {
        if (shown<AlertPopup>(game_)) {
            game_.press("OK");
            continue;
        }
        outcome.won = true;
        game_.click(Vec2{1, 1});  // on the board's shade, beside it
        game_.play(500);
    }
    const Value& best = game_.state.advbox.slot(1)["highscore"];
    if (best.isNumber()) outcome.score = best.numberOr(0);
    outcome.wallSeconds = wallSecondsSince(start);
    return outcome;
}

bool CampaignPlayer::leaveTheBattle() {
    BattleScene& battle = game_.scene<BattleScene>();
    const auto mapButtonShown = [&battle] {
        const PauseSidebar* menu = battle.sidebar();
        return menu && menu->isVisible && menu->worldMapButton() && menu->worldMapButton()->isVisible;
    };
    if (!mapButtonShown() && battle.hud() && battle.hud()->pauseButton()) {
        game_.click(*battle.hud()->pauseButton());
        game_.play(800);
    }
    const PauseSidebar* menu = battle.sidebar();
    if (!mapButtonShown()) return false;
    game_.click(*menu->worldMapButton());
    if (!game_.reach(WorldMapScene::kName)) return false;
    game_.play(1500);
    game_.closeLessons();
    return true;
}

void CampaignPlayer::wearBetterGear() {
    NavigationOverlay* column = shown<NavigationOverlay>(game_);
    if (!column) return;
    game_.click(column->guardianButton());
    if (!game_.reach(GuardianMenuScene::kName)) throw std::runtime_error("the equipment screen did not open");
    game_.play(1000);
    game_.closeLessons();
    GuardianMenu& menu = *game_.scene<GuardianMenuScene>().menu();
    for (int slot = 1; slot <= GuardianMenu::kSlotCount; ++slot) {
        const std::optional<Item> worn = menu.slot(slot).item;
        game_.click(*menu.slot(slot).button);
        game_.play(500);
        if (worn && shown<ItemPopup>(game_)) game_.press(game_.frame.translate("Change"));
        ItemSelectionPopup* list = shown<ItemSelectionPopup>(game_);
        const std::vector<SelectionEntry>* entries = list ? &list->list().entries : nullptr;
        std::optional<std::size_t> best;
        std::pair<double, int> bestWorth = worn ? worthOf(*worn) : std::pair{0.0, 0};
        for (std::size_t row = 0; entries && row < entries->size() && row < list->rows().size(); ++row) {
            const SelectionEntry& entry = (*entries)[row];
            if (entry.mayGoIntoSlot && worthOf(entry.item) > bestWorth) {
                best = row;
                bestWorth = worthOf(entry.item);
            }
        }
        const Text* equip = best ? findLabel(*list->rows()[*best], game_.frame.translate("Equip")) : nullptr;
        if (equip) {
            game_.click(*equip);
            game_.play(1500);
            game_.closeLessons();
        }
        for (int guard = 0; guard < 3 && (shown<ItemPopup>(game_) || shown<ItemSelectionPopup>(game_)); ++guard) {
            closePopup();
        }
        // The list stays off the popup stack: a tap on its shade, beside it, closes it.
        if (const ItemSelectionPopup* open = shown<ItemSelectionPopup>(game_)) {
            const Bounds bounds = open->contentBounds();
            game_.click(Vec2{bounds.xMin / 2, game_.engine.window.contentSize().height / 2});
            game_.play(1500);
        }
    }
    if (params_.log) {
        std::string worn;
        for (int slot = 1; slot <= GuardianMenu::kSlotCount; ++slot) {
            if (const std::optional<Item> item = menu.slot(slot).item) {
                worn += fmt::format(" {}:type {} rarity {} alloy {} level {} value {:.0f}", slot, item->typeID,
                                    item->rarityID, item->alloyID, item->itemLvl.value_or(0), getItemBaseValue(*item));
            }
        }
        *params_.log << "  wears" << (worn.empty() ? " nothing" : worn) << "\n";
    }
    spendTalentPoints();
    // Whatever still lies over the screen goes with the deselect key, then the back button leads to the map.
    for (int guard = 0; guard < 4 && game_.sceneName() == GuardianMenuScene::kName; ++guard) {
        if (game_.frame.popups.top() || shown<ItemPopup>(game_) || shown<TalentPopup>(game_)) {
            closePopup();
            continue;
        }
        game_.click(game_.scene<GuardianMenuScene>().menu()->backButton());
        game_.play(1000);
    }
    if (!game_.reach(WorldMapScene::kName)) {
        throw std::runtime_error("the equipment screen led not to the map: " +
                                 testing::PrintToString(game_.shownTexts()));
    }
    game_.play(1500);
    game_.closeLessons();
}

void CampaignPlayer::tapWhenTheServerAnswered(const DisplayObject& object) {
    // The bag's changes go to the server behind a wait popup, whose shade takes every tap until it has faded.
    game_.waitForTheServer();
    game_.play(kShadeFadeMs);
    game_.click(object);
    game_.play(600);
}

bool CampaignPlayer::showOnly(const BagPopup& bag, const std::vector<std::string_view>& filters) {
    for (const std::string_view label : filters) {
        const auto row = filterRow(bag, label);
        if (!row) return false;
        const auto [active, inactive] = *row;
        if (active && active->isVisible) continue;
        if (!inactive || !inactive->isVisible) return false;
        tapWhenTheServerAnswered(*inactive);
        if (!active || !active->isVisible) return false;
    }
    return true;
}

std::set<std::string_view> CampaignPlayer::filtersOn(const BagPopup& bag) const {
    std::set<std::string_view> on;
    const auto rows = bagFilters();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].group == BagFilterGroup::All) continue;
        if (const Button* active = bag.filterButtons(index).first; active && active->isVisible) {
            on.insert(rows[index].label);
        }
    }
    return on;
}

void CampaignPlayer::showAll(const BagPopup& bag, const std::vector<std::string_view>& filters) {
    for (const std::string_view label : filters) {
        const auto row = filterRow(bag, label);
        if (Button* active = row ? row->first : nullptr; active && active->isVisible) tapWhenTheServerAnswered(*active);
    }
}

bool CampaignPlayer::confirmBagAction(const BagPopup& bag, std::string_view action,
                                      const std::vector<std::string_view>& filters) {
    const Button* button = bag.actionButton(action);
    if (!button || !button->isVisible) return false;
    tapWhenTheServerAnswered(*button);
    // The question's own OK: the bag beneath it has one too.
    const AlertPopup* question = shown<AlertPopup>(game_);
    const Text* yes = question ? findLabel(*question, game_.frame.translate("OK")) : nullptr;
    if (!yes) throw std::runtime_error(std::string(action) + " asked nothing");
    game_.waitForTheServer();
    // What it acts on is what the filters show: should an answer of the server have turned them off meanwhile, it
    // would act on the whole bag.
    if (filtersOn(bag) != std::set(filters.begin(), filters.end())) {
        closePopup();
        return false;
    }
    tapWhenTheServerAnswered(*yes);
    game_.waitForTheServer();
    return true;
}

void CampaignPlayer::makeRoomInTheBag() {
    NavigationOverlay* column = shown<NavigationOverlay>(game_);
    if (!column) return;
    game_.click(column->bagButton());
    game_.play(1000);  // the bag's own OK button would close it: it holds no lesson to close
    BagPopup* bag = shown<BagPopup>(game_);
    if (!bag) return;
    const auto filledSlots = [bag] {
        return std::ranges::count_if(bag->cells(), [](const Ref<BagCell>& cell) { return cell && cell->item; });
    };
    const long freeBefore = freeSlotsOf(*bag);
    std::string sold;
    for (const std::vector<std::string_view>& group : saleGroups()) {
        if (freeSlotsOf(*bag) >= kFreeSlotsToKeep) break;
        const long filled = filledSlots();
        // Sell all passes by what is locked: the materials that the bag locked as they came, and the gear that the
        // guardian took off, locked since it was put on. Unlocking turns the filters off again.
        if (showOnly(*bag, group)) confirmBagAction(*bag, "UnlockAll", group);
        // Sell all with fewer filters on than asked would sell more than the group.
        if (showOnly(*bag, group)) confirmBagAction(*bag, "SellAll", group);
        // A confirmed sale turns the filters off; else a second tap does.
        showAll(*bag, group);
        if (const long count = filled - filledSlots(); count > 0)
            sold += fmt::format(" {} {}", fmt::join(group, "+"), count);
    }
    if (params_.log) {
        *params_.log << fmt::format("  bag: {} free slots, {} filled after selling{}\n", freeBefore, filledSlots(),
                                    sold.empty() ? "" : ":" + sold);
    }
    if (const Text* close = findLabel(*bag, game_.frame.translate("OK"))) tapWhenTheServerAnswered(*close);
    game_.play(400);
    if (shown<BagPopup>(game_)) throw std::runtime_error("the bag did not close");
}

void CampaignPlayer::spendTalentPoints() {
    GuardianMenu& menu = *game_.scene<GuardianMenuScene>().menu();
    game_.click(menu.talentsButton());
    game_.play(800);
    TalentPopup* popup = shown<TalentPopup>(game_);
    if (!popup) return;
    const auto subPaths = talentTree(popup->path());
    for (std::size_t index = 0; index < subPaths.size() && popup->sheet().pointsLeft() > 0; ++index) {
        popup->pressSubPath(index);
        game_.tick();
        for (bool bought = true; bought && popup->sheet().pointsLeft() > 0;) {
            bought = false;
            for (const TalentCell& talent : subPaths[index].cells) {
                if (talent.isEmpty() || !popup->sheet().isAvailable(talent)) continue;
                const int before = popup->sheet().pointsLeft();
                game_.click(popup->icon(talent.name));
                game_.click(popup->upgradeButton());
                game_.tick();
                if (popup->sheet().pointsLeft() < before) {
                    bought = true;
                    break;
                }
            }
        }
    }
    game_.press("OK", 1500);
    game_.closeLessons();
}

void CampaignPlayer::playThrough(std::vector<LevelOutcome>& outcomes) {
    CampaignOrder order;
    while (outcomes.size() < params_.mostLevels) {
        // What the town did not turn into crystals goes for diamonds before the bag runs over, which would refuse the
        // level's start.
        makeRoomInTheBag();
        const std::optional<NextLevel> level = nextLevel(order);
        if (!level) return;
        const auto earlier = std::ranges::find(outcomes, level->id, &LevelOutcome::level);
        const int earlierTries = earlier == outcomes.end() ? 0 : earlier->tries;
        if (params_.log && earlierTries > 0) {
            *params_.log << fmt::format("back to {} at guardian level {}\n", level->id, guardianLevel());
        }
        const LevelOutcome visit = playLevel(*level, earlierTries);
        order.record(visit, outcomes);
        if (visit.cutShort) return;
        if (visit.won) wearBetterGear();
        if (!visit.won || ++levelsSinceTheTown_ % kLevelsBetweenTownVisits == 0) town_.visit();
    }
}

bool CampaignOrder::mayPlay(const std::string& level) const {
    if (won_.contains(level)) return false;
    const auto lost = lostAfterWins_.find(level);
    return lost == lostAfterWins_.end() || lost->second < wins_;
}

void CampaignOrder::record(const LevelOutcome& visit, std::vector<LevelOutcome>& outcomes) {
    if (visit.won) {
        ++wins_;
        won_.insert(visit.level);
        lostAfterWins_.erase(visit.level);
    } else {
        lostAfterWins_[visit.level] = wins_;
    }
    const auto line = std::ranges::find(outcomes, visit.level, &LevelOutcome::level);
    if (line == outcomes.end()) {
        outcomes.push_back(visit);
        return;
    }
    line->won = line->won || visit.won;
    line->tries += visit.tries;
    line->gameSeconds += visit.gameSeconds;
    line->wallSeconds += visit.wallSeconds;
    line->guardianLevel = visit.guardianLevel;
    line->lastTry = visit.lastTry;
    line->cutShort = visit.cutShort;
    line->triesLeft += visit.triesLeft;
    line->treasureDemons += visit.treasureDemons;
}

}  // namespace drunvald
