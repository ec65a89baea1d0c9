#pragma once

#include "engine/core/random.h"
#include "frame/state/global_data.h"
#include "frame/state/sounds.h"
#include "frame/state/storage_box.h"
#include "frame/state/texts.h"

namespace drunvald {

/// All that the rules of one running game share; it needs no stage. Making it opens the boxes with their defaults
/// and applies the stored settings.
struct GameState {
    explicit GameState(System& outside);
    GameState(const GameState&) = delete;

    /// Works out the game speed and the touch durations; to be called again when those settings change.
    void applySettings();
    /// Keeps the lookup table's version in step with the server's, which rises with every change that it confirms.
    void raiseLookupVersion() { lookupTable.set("updateID", lookupTable["updateID"].numberOr(0) + 1); }
    /// The version that the login tells the server and the patch notes are shown for: a phone knows the game by the
    /// application's own version, every other device by `kVersionString`.
    std::string_view versionString() const;

    System& system;
    GlobalData globalData;
    Random random;

    StorageBox databox{system, "databox"};
    StorageBox chatbox{system, "chatbox"};
    StorageBox statbox{system, "statbox"};
    /// Never read from its file: the server fills it in every session.
    StorageBox townbox{system, "townbox"};
    StorageBox lookupTable{system, "lookup_table"};
    StorageBox npcTable{system, "npc_table"};
    StorageBox supporterTable{system, "supporter_table"};
    AdventureBoxes advbox{system};
    LocalStorage localStorage{system};

    Texts texts{system, databox, advbox};
    Sounds sounds{system.audio, databox};
};

}  // namespace drunvald
