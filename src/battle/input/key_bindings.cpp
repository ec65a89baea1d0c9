/*
 * Keeps the battle's key assignments in the settings box, one entry per binding, and moves a key
 * from one binding to another. One table links the enum to the stored names and is read in both
 * directions, by position and by search. Nothing is cached here: a lookup reads the box afresh, so
 * a newly captured key counts from the next lookup on.
 */
#include "battle/input/key_bindings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace drunvald {
namespace {

// The entries must stand in the enum's order, because `bindingName` uses the enum's value as the
// index: GuardianUp is 12 and finds the thirteenth entry, "guardian_up". A binding that is added
// or moved in the enum must be added or moved here too.
constexpr std::array kNames = {
    std::pair{Binding::Ability1, "key_ability1"},
    std::pair{Binding::Ability2, "key_ability2"},
    std::pair{Binding::Ability3, "key_ability3"},
    std::pair{Binding::Ability4, "key_ability4"},
    std::pair{Binding::Ability5, "key_ability5"},
    std::pair{Binding::Ability6, "key_ability6"},
    std::pair{Binding::Ability7, "key_ability7"},
    std::pair{Binding::Ability8, "key_ability8"},
    std::pair{Binding::Item1, "key_item1"},
    std::pair{Binding::Item2, "key_item2"},
    std::pair{Binding::Item3, "key_item3"},
    std::pair{Binding::Item4, "key_item4"},
    std::pair{Binding::GuardianUp, "guardian_up"},
    std::pair{Binding::GuardianDown, "guardian_down"},
    std::pair{Binding::GuardianLeft, "guardian_left"},
    std::pair{Binding::GuardianRight, "guardian_right"},
    std::pair{Binding::CameraLeft, "key_direction1"},
    std::pair{Binding::CameraRight, "key_direction2"},
    std::pair{Binding::CameraUp, "key_direction3"},
    std::pair{Binding::CameraDown, "key_direction4"},
    std::pair{Binding::SelectGuardian, "key_sel_guardian"},
    std::pair{Binding::DeselectElement, "key_deselect_element"},
    std::pair{Binding::ChangeSpeed, "key_change_speed"},
    std::pair{Binding::RefillBombs, "key_refill_bombs"},
    std::pair{Binding::NextWave, "key_next_wave"},
    std::pair{Binding::HideChat, "key_hide_chat"},
    std::pair{Binding::OpenChat, "key_open_chat"},
};

constexpr std::array kReleasable = {
    Binding::Item1,          Binding::Item2,           Binding::Item3,        Binding::Item4,
    Binding::Ability1,       Binding::Ability2,        Binding::Ability3,     Binding::Ability4,
    Binding::Ability5,       Binding::Ability6,        Binding::Ability7,     Binding::Ability8,
    Binding::CameraLeft,     Binding::CameraRight,     Binding::CameraUp,     Binding::CameraDown,
    Binding::GuardianUp,     Binding::GuardianDown,    Binding::GuardianLeft, Binding::GuardianRight,
    Binding::SelectGuardian, Binding::DeselectElement, Binding::ChangeSpeed,  Binding::RefillBombs,
    Binding::NextWave,       Binding::HideChat,
};

constexpr std::string_view kEscape = "escape";

}  // namespace

std::string_view bindingName(Binding binding) {
    return kNames[static_cast<std::size_t>(binding)].second;
}

std::optional<Binding> bindingNamed(std::string_view name) {
    // Compared as string views, so that the text decides and not the address of the literal.
    const auto found =
        std::ranges::find(kNames, name, [](const auto& entry) { return std::string_view(entry.second); });
    if (found == kNames.end()) return std::nullopt;
    return found->first;
}

std::span<const Binding> releasableBindings() {
    return kReleasable;
}

std::string boundKey(const StorageBox& settings, Binding binding) {
    return settings[bindingName(binding)].stringOr("");
}

bool isBound(const StorageBox& settings, Binding binding, std::string_view key) {
    // An unbound entry reads as an empty string, so without the first test a key event with no
    // name would match every unbound binding.
    return !key.empty() && boundKey(settings, binding) == key;
}

void releaseKey(StorageBox& settings, std::string_view key) {
    for (const Binding binding : kReleasable) {
        if (isBound(settings, binding, key)) settings.set(bindingName(binding), "");
    }
}

bool captureKey(StorageBox& settings, Binding binding, std::string_view key) {
    if (key.empty() || (key == kEscape && binding != Binding::DeselectElement)) return false;
    // The release must come before the store, since the binding may be releasable itself and would
    // lose the key it has just been given. With "q" on Ability1, capturing "q" for Item2 leaves
    // "key_ability1" empty and "key_item2" as "q".
    releaseKey(settings, key);
    settings.set(bindingName(binding), std::string(key));
    return true;
}

}  // namespace drunvald
