#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/state/storage_box.h"

namespace drunvald {

/// What a key can be bound to in a battle. Each is stored in the settings box under its name as the key's name; an
/// empty or absent one is unbound.
enum class Binding {
    Ability1,
    Ability2,
    Ability3,
    Ability4,
    Ability5,
    Ability6,
    Ability7,
    Ability8,
    Item1,
    Item2,
    Item3,
    Item4,
    GuardianUp,
    GuardianDown,
    GuardianLeft,
    GuardianRight,
    CameraLeft,
    CameraRight,
    CameraUp,
    CameraDown,
    SelectGuardian,
    DeselectElement,
    ChangeSpeed,
    RefillBombs,
    NextWave,
    HideChat,
    OpenChat,
};

/// The settings key: "key_ability1", "guardian_up", "key_direction3" and so on.
std::string_view bindingName(Binding binding);
std::optional<Binding> bindingNamed(std::string_view name);
/// The bindings that a captured key is taken from: all but the open-chat key, which no capture reaches.
std::span<const Binding> releasableBindings();

/// The key that the binding holds, empty when it holds none.
std::string boundKey(const StorageBox& settings, Binding binding);
bool isBound(const StorageBox& settings, Binding binding, std::string_view key);

/// Takes the key from every releasable binding that holds it. A binding left without a key keeps an empty name, so
/// that the start-up's defaults do not give it back its old key, which would then act twice.
void releaseKey(StorageBox& settings, std::string_view key);

/// Stores the key under the binding, alone among the releasable ones. Escape goes only to the deselect binding; for
/// any other it changes nothing. Says whether the binding changed hands.
bool captureKey(StorageBox& settings, Binding binding, std::string_view key);

}  // namespace drunvald
