#include "board/rules/tower_auras.h"

#include <algorithm>

namespace drunvald {
namespace {

AuraEffectName nameOf(const TowerAuras::Entry& entry) {
    return entry.effect.name;
}

}  // namespace

bool TowerAuras::take(const AuraEffect& effect, double ticks) {
    const auto found = std::ranges::find(entries_, effect.name, nameOf);
    Entry& entry = found == entries_.end() ? entries_.emplace_back() : *found;
    const bool wasRunning = entry.running();
    if (!wasRunning || entry.effect.value <= effect.value) entry = {effect, ticks};
    return !wasRunning;
}

bool TowerAuras::countDown() {
    bool ended = false;
    for (Entry& entry : entries_) {
        if (entry.running() && --entry.duration <= 0) ended = true;
    }
    return ended;
}

bool TowerAuras::wipe() {
    bool ended = false;
    for (Entry& entry : entries_) {
        if (!entry.running() || !isSupportEffect(entry.effect.name)) continue;
        entry.duration = 0;
        ended = true;
    }
    return ended;
}

double TowerAuras::valueOf(AuraEffectName name) const {
    const auto found = std::ranges::find(entries_, name, nameOf);
    return found != entries_.end() && found->running() ? found->effect.value : 0;
}

}  // namespace drunvald
