/*
 * Fetches the adventure table and rebuilds the local boxes from it. The reply is checked as a
 * whole before the first box is emptied; only then are the lookup table, town, first bag tab and
 * adventure slots replaced. The item fetch starts after the rebuild, since the rebuild clears the
 * lookup table. Whenever no usable table arrives, the default balance tables are requested
 * instead.
 */
#include "online/adventure_sync.h"

#include <algorithm>
#include <memory>

#include "engine/core/json.h"
#include "items/item_keys.h"
#include "online/placement_keys.h"

namespace drunvald {
namespace {

constexpr std::string_view kTableWord = "UPDATE_ADVS";
constexpr int kMostBagTabs = 100;

/// Whether the members that the rebuild reads have their shapes, so that a damaged table empties no box.
bool isAdventureTable(const Value& table) {
    // A missing member passes, since the rebuild has a fallback for it; one of the wrong type
    // fails the whole table.
    const auto numberOrAbsent = [&](const char* key) { return !table.has(key) || table[key].isNumber(); };
    const auto objectOrAbsent = [&](const std::string& key) { return !table.has(key) || table[key].isObject(); };
    // Later code walks the bag slot by slot up to this number, so a negative or huge size is
    // refused here.
    const double bagSpace = table["bagSpace"].numberOr(0);
    bool isWellFormed =
        table.isObject() &&
        std::ranges::all_of(std::array{"advSlots", "diamonds", "bagSpace", "bagTabs", "lvlPerDif"}, numberOrAbsent) &&
        bagSpace >= 0 && bagSpace <= kMostBagSlots && (!table.has("town") || table["town"].isArray());
    for (AdventureId id = 1; id <= kMostAdventures; ++id) {
        isWellFormed = isWellFormed && objectOrAbsent(fmt::format("adv{}", id));
    }
    return isWellFormed;
}

// The null is erased again in `rebuildSlot`, so an empty name or path leaves no key at all.
Value unlessEmpty(const Value& text) {
    return text.toText().empty() ? Value() : text;
}

/// Spreads family → difficulty → level → wins and tries over keys such as "spidercaves1d0" and "spidercaves1d0L".
void expandLevelCompletion(StorageBox& box, const Value& completion) {
    for (const auto& [family, difficulties] : completion.members()) {
        // A plain number in place of the difficulties is kept under the family's own name.
        if (difficulties.isNumber()) box.addToBoxNoSaving(family, difficulties);
        for (const auto& [difficulty, levels] : difficulties.members()) {
            for (const auto& [level, record] : levels.members()) {
                // With W 2 and T 5 for spidercaves, difficulty 0, level 1, "spidercaves1d0"
                // becomes 2 and "spidercaves1d0L" becomes 5 - 2 = 3, the tries without a win. Zero
                // counts write no key.
                const std::string key = fmt::format("{}{}d{}", family, level, difficulty);
                const int wins = std::max(record["W"].intOr(0), 0);
                const int tries = record["T"].intOr(0);
                if (wins > 0) box.addToBoxNoSaving(key, wins);
                if (tries > 0) box.addToBoxNoSaving(key + "L", tries - wins);
            }
        }
    }
}

}  // namespace

void AdventureSync::fetchAdvTable(AdventureFetch params) {
    for (ItemVerb verb : {ItemVerb::Sell, ItemVerb::Upgrade, ItemVerb::ChangeSet}) {
        state_.databox.addToBoxNoSaving(itemJournalKey(verb), {});
    }
    state_.databox.saveBox();
    // Shared by the two callbacks below, which outlive this call. It starts as false, so a silent
    // server counts as a failure.
    auto isHandedOn = std::make_shared<bool>(false);
    requests_.createRequest({
        .key = "fetchAdvs",
        .path = "/accounts/adventure/",
        .body = requests_.envelope(fmt::format("GET_ADVS {}", state_.databox["updateID"].intOr(0))),
        .listener =
            [this, isHandedOn](const HttpReply& reply) {
                // No complaint does not yet mean success: a failed status gives none either, which
                // is why the status is tested as well.
                const auto complaint = onReply(reply);
                if (complaint) requests_.alert(*complaint);
                *isHandedOn = !complaint && reply.status == HttpReply::kOk;
            },
        // Runs after every answer and when the server is silent. Without the table no item fetch follows, and play
        // must not go on without the balance tables that every unit reads.
        .update =
            [this, isHandedOn] {
                // An "IDMATCH" reply ends here too, because its message counts as a complaint and
                // no item fetch follows it.
                if (!*isHandedOn) mirror_.useDefaultTables();
            },
        .force = params.waitsForTurn,
    });
}

std::optional<std::string> AdventureSync::onReply(const HttpReply& reply) {
    if (reply.status != HttpReply::kOk) return std::nullopt;
    if (reply.text.starts_with("IDMATCH")) return "Adv table is up to date!";
    if (reply.text.starts_with(kTableWord)) {
        // The JSON starts right after the word. If it cannot be parsed or has the wrong shape,
        // control falls through to the last message with the boxes untouched.
        if (const auto table = parseJson(reply.text.substr(kTableWord.size())); table && isAdventureTable(*table)) {
            rebuild(*table);
            mirror_.fetchLookupTable();
            return std::nullopt;
        }
    } else if (!reply.text.starts_with("NOK")) {
        return "Something went wrong.\n" + reply.text;
    }
    return "Something went wrong fetching the adventures table.";
}

void AdventureSync::rebuild(const Value& table) {
    StorageBox& bag = state_.localStorage.bagTab(1);
    // The emptying must come first: the diamonds, bag size and town records written below would
    // otherwise be deleted with the old contents.
    state_.lookupTable.deleteBox();
    state_.townbox.deleteBox();
    bag.deleteBox();

    // A missing count means one slot, and the clamp keeps the loop within the slots that exist.
    const int slots = std::clamp(table["advSlots"].intOr(1), 0, kMostAdventures);
    state_.databox.set("adventureSlots", slots);
    for (AdventureId id = 1; id <= slots; ++id) rebuildSlot(state_.advbox.slot(id), table[fmt::format("adv{}", id)]);

    bag.addToBoxNoSaving("diamonds", table["diamonds"]);
    bag.set("bagSpace", table["bagSpace"]);
    GlobalData& global = state_.globalData;
    global.tBs = table["bagSpace"].intOr(0);
    global.bagTabs.clear();  // named again by the item fetch, which shares the slots among them
    global.bagTabCount = std::clamp(table["bagTabs"].intOr(1), 1, kMostBagTabs);
    // When the member is missing, the present value stays.
    global.levelIncPerDifficulty = table["lvlPerDif"].numberOr(global.levelIncPerDifficulty);
    // Without this member the town stays empty, as it was deleted above.
    if (table.has("town")) {
        mirror_.rebuildTown(table["town"].items());
        state_.townbox.saveBox();
    }
}

void AdventureSync::rebuildSlot(StorageBox& box, const Value& adventure) {
    // An adventure missing from the table empties its slot, so no old character remains there.
    if (!adventure.isObject()) return box.deleteBox();
    // Replaces the whole content, so old keys such as win counts do not survive. The talents and
    // level counts are added afterwards for that reason.
    box.returnData() = Value::object({
        {"name", unlessEmpty(adventure["nm"])},
        {"guardianPath", unlessEmpty(adventure["gP"])},
        {"guardianPathTL", state_.texts.translate(adventure["gP"].toText())},
        {"talentResets", adventure["rst"]},
        {"guardianExperience", adventure["exp"]},
        {"guardianLevel", adventure["lvl"]},
        {"talentsummary", adventure["talents"]},
        {"levelCompletion", adventure["lvlCm"]},
        {"gender", adventure["gnd"]},
    });
    // Fields that the server left out came in as nulls; erasing them makes them read as absent.
    std::erase_if(box.returnData().editMembers(), [](const auto& member) { return member.second.isNull(); });
    if (adventure.has("talents")) mirror_.updateTalentsBySummary(box, adventure["talents"]);
    expandLevelCompletion(box, adventure["lvlCm"]);
    box.saveBox();
}

}  // namespace drunvald
