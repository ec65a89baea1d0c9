/*
 * Loads a guardian's talent levels from the adventure box, lets them be raised one at a time, and
 * turns them into panel texts, a server message and stored values. A level is bought for the
 * selected cell, so `select` has to come before `upgrade`, and changing the sub-path drops the
 * selection. Purchases change only `build_`; the adventure sees them when `markPending` or `save`
 * is called. The two reset functions work on plain numbers and the server's reply and touch no
 * sheet, so the caller applies their outcome.
 */
#include "talents/ui/talent_sheet.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/system/http_client.h"
#include "frame/state/string_operations.h"
#include "frame/state/texts.h"

namespace drunvald {
namespace {

constexpr int kPointsPerRow = 5;
constexpr std::string_view kSpecializationSuffix = " Specialization";

std::string specializationKey(const TalentSubPath& subPath) {
    return std::string(subPath.name) + std::string(kSpecializationSuffix);
}

}  // namespace

// `build_` reads `params_.path`, not `params.path`, because the parameter has been moved from by
// then. This relies on `params_` being declared before `build_` in the class.
TalentSheet::TalentSheet(Params params, const StorageBox& adventure)
    : params_(std::move(params)), build_(TalentBuild::stored(params_.path, adventure)) {}

int TalentSheet::pointsOf(const StorageBox& adventure, bool testMode) {
    return testMode ? kTestModePoints : adventure["guardianLevel"].intOr(1);
}

void TalentSheet::showSubPath(size_t index) {
    // `shown()` indexes the tree without a check, so this guard keeps `shown_` in range. A refused
    // index leaves the selection alone too.
    if (index >= subPaths().size()) return;
    shown_ = index;
    selected_ = nullptr;
}

bool TalentSheet::select(std::string_view talent) {
    const auto cells = shown().cells;
    const auto cell = std::ranges::find(cells, talent, &TalentCell::name);
    // A failed lookup returns before `selected_` is written, so the earlier selection stays.
    if (cell == cells.end() || cell->isEmpty()) return false;
    selected_ = &*cell;
    return true;
}

bool TalentSheet::upgrade() {
    // The test behind the upgrade button is repeated here, so a read-only sheet buys nothing even
    // when called directly. `buy` is given the guardian's total points, not those left.
    if (!selected_ || !showsUpgrade(*selected_)) return false;
    return build_.buy(selected_->name, params_.points);
}

double TalentSheet::itemBonus(std::string_view talent) const {
    const auto bonus = params_.itemBonus.find(talent);
    return bonus == params_.itemBonus.end() ? 0 : bonus->second;
}

std::string TalentSheet::levelText(const TalentCell& talent) const {
    std::string text = std::to_string(build_.level(talent.name));
    // A bonus below 1 is not shown: level 3 with a bonus of 0.5 reads "3".
    if (const double bonus = itemBonus(talent.name); bonus >= 1) text += "+" + numberText(bonus);
    return text;
}

// Finds the owner by the cell's address, not its name, so callers must pass a cell of the tree
// itself. A copy matches nothing and is taken to belong to the shown sub-path.
const TalentSubPath& TalentSheet::subPathOf(const TalentCell& talent) const {
    for (const TalentSubPath& subPath : subPaths()) {
        if (std::ranges::any_of(subPath.cells, [&](const TalentCell& cell) { return &cell == &talent; }))
            return subPath;
    }
    return shown();
}

bool TalentSheet::isAvailable(const TalentCell& talent) const {
    return build_.isAvailable(subPathOf(talent), talent);
}

LevelColour TalentSheet::levelColour(const TalentSubPath& subPath, const TalentCell& talent) const {
    // Fullness is tested first, so a talent at its maximum is Standard whatever `isAvailable`
    // says.
    if (build_.level(talent.name) == talent.maxLvl) return LevelColour::Standard;
    return build_.isAvailable(subPath, talent) ? LevelColour::Available : LevelColour::Unavailable;
}

std::string TalentSheet::descriptionText(const TalentCell& talent, const Texts& texts) const {
    std::string text = texts.translate(talent.description()) + "\n\n" + texts.translate("talentLevel") + ": " +
                       std::to_string(build_.level(talent.name)) + "/" + std::to_string(talent.maxLvl);
    if (const double bonus = itemBonus(talent.name); bonus >= 1) text += " (+" + numberText(bonus) + ")";
    return text;
}

std::optional<std::string> TalentSheet::requirementText(const TalentCell& talent, const Texts& texts) const {
    if (isAvailable(talent)) return std::nullopt;
    std::string text = texts.translate("Required") + ":\n";
    // Listed requirements take precedence: the points rule of the row is named only for a talent
    // that has none.
    if (talent.hasRequirements()) {
        for (const TalentRequirement& req : talent.reqs) {
            if (req.lvl == 0) continue;
            text += texts.translate(req.name) + texts.translate("_Level_") + std::to_string(req.lvl) + "\n";
        }
        return text;
    }
    // Each row above the talent's own counts for five points, so row 3 asks for (3 - 1) * 5 = 10.
    return text + std::to_string((talent.row - 1) * kPointsPerRow) + texts.translate("_Points_in_") +
           texts.translate(subPathOf(talent).name);
}

std::string TalentSheet::summaryMessage() const {
    return " SUMMARY " + build_.summary() + " E";
}

void TalentSheet::markPending(StorageBox& adventure) const {
    const std::string message = summaryMessage();
    const Value& confirmed = adventure["talentsummary"];
    // A missing or non-text entry counts as not confirmed, so a first allocation is marked as
    // pending.
    const bool isConfirmed = confirmed.isString() && confirmed.toText() == message;
    // Levels that went back to the confirmed ones still replace an older pending allocation, which would otherwise be
    // sent in their place.
    if (!isConfirmed || adventure["unprocessedTalentsummary"].isSet())
        adventure.set("unprocessedTalentsummary", message);
}

// The entries are put in unsaved, and the closing `set` saves them together. Gaps in the tree have
// no level to store and are skipped.
void TalentSheet::save(StorageBox& adventure) const {
    for (const TalentSubPath& subPath : subPaths()) {
        adventure.addToBoxNoSaving(specializationKey(subPath), false);
        for (const TalentCell& cell : subPath.cells) {
            if (!cell.isEmpty()) adventure.addToBoxNoSaving(cell.name, build_.level(cell.name));
        }
    }
    // Must follow the loop, which has just written false for every sub-path, this one included.
    adventure.addToBoxNoSaving(specializationKey(build_.specialization()), true);
    adventure.set("usedTalentPoints", build_.pointsSpent());
}

ResetCheck checkReset(int pointsSpent, double cost, double balance, bool isPending) {
    if (pointsSpent == 0) return ResetCheck::NothingSpent;
    // A balance equal to the cost is enough.
    if (cost <= balance && !isPending) return ResetCheck::Send;
    // When the balance is short and a reset is also pending, the shortage is what gets reported.
    if (balance < cost) return ResetCheck::NotEnoughDiamonds;
    return ResetCheck::Pending;
}

ResetOutcome readResetReply(const HttpReply& reply, double balance, double cost, const Texts& texts) {
    if (reply.isError) return {.alert = "Network error! Please try again."};
    if (reply.status != HttpReply::kOk) {
        return {.alert = "Network Error:\nnetworkRequest\n" + std::to_string(reply.status) + "\n" + reply.text};
    }
    // A duplicate request keeps the reset pending and raises no alert.
    if (reply.text == "DuplicateReq") return {.isStillPending = true};
    if (!reply.text.starts_with("RESET")) return {.alert = reply.text};
    const std::optional<double> newBalance = findKeyInteger(reply.text, "MN");
    if (!newBalance) return {};
    const double expected = balance - cost;
    ResetOutcome outcome{.newBalance = newBalance};
    // The server's balance is taken even when it differs from the expected one. With 100 diamonds,
    // a cost of 30 and a reply of 75, the outcome carries 75 and an alert that shows 75 against
    // 70.
    if (*newBalance != expected) {
        outcome.alert = texts.translate("Server and Client diamond count does not match:") + "\n" +
                        numberText(*newBalance) + "\n<-->\n" + numberText(expected);
    }
    return outcome;
}

}  // namespace drunvald
