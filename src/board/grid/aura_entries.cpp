/*
 * Keeps at most one entry for each effect name and settles which of two competing effects holds.
 * An effect counts as running while its duration is above 0, so ending one means setting that to 0
 * and leaving the entry in place.
 */
#include "board/grid/aura_entries.h"

#include <algorithm>

namespace drunvald {
namespace {

AuraEffectName nameOf(const AuraEntries::Entry& entry) {
    return entry.effect.name;
}

}  // namespace

// With 0.2 running, a 0.15 is dropped along with its ticks, while a 0.3 replaces value, ticks and
// source. The result is true only when nothing of that name was running before.
bool AuraEntries::take(const AuraEffect& effect, double ticks, ElementId source) {
    const auto found = std::ranges::find(entries_, effect.name, nameOf);
    Entry& entry = found == entries_.end() ? entries_.emplace_back() : *found;
    const bool wasRunning = entry.running();
    if (!wasRunning || entry.effect.value <= effect.value) entry = {effect, ticks, source};
    return !wasRunning;
}

// `ended` is called in mid-loop, so it must not add entries here: growth of the vector would
// invalidate the iteration.
bool AuraEntries::countDown(const std::function<void(const AuraEffect&)>& ended) {
    bool anyEnded = false;
    for (Entry& entry : entries_) {
        if (!entry.running() || --entry.duration > 0) continue;
        anyEnded = true;
        if (ended) ended(entry.effect);
    }
    return anyEnded;
}

void AuraEntries::end(AuraEffectName name) {
    const auto found = std::ranges::find(entries_, name, nameOf);
    if (found != entries_.end()) found->duration = 0;
}

bool AuraEntries::wipe(const std::function<void(const AuraEffect&)>& ended) {
    bool anyEnded = false;
    for (Entry& entry : entries_) {
        if (!entry.running() || !isSupportEffect(entry.effect.name)) continue;
        entry.duration = 0;
        anyEnded = true;
        if (ended) ended(entry.effect);
    }
    return anyEnded;
}

double AuraEntries::valueOf(AuraEffectName name) const {
    const AuraEffect* effect = running(name);
    return effect ? effect->value : 0;
}

const AuraEffect* AuraEntries::running(AuraEffectName name) const {
    const auto found = std::ranges::find(entries_, name, nameOf);
    return found != entries_.end() && found->running() ? &found->effect : nullptr;
}

}  // namespace drunvald
