#pragma once

#include <optional>
#include <string>
#include <vector>

namespace drunvald {

struct GameState;

/// Where an endless run stood when it ended.
struct EndlessProgress {
    int index = 0;
    int subIndex = 0;
    /// The money earned in the level: kill rewards plus early-wave bonuses.
    double tmse = 0;
};

/// The one line by which a finished level, or only changed conversation states, reach the server.
struct LevelSuccessFields {
    std::vector<std::string> dropUids;
    double updateID = 0;
    double experience = 0;
    std::string levelId = "-1";
    /// "key:value," for each changed conversation state.
    std::string npcPart;
    std::optional<EndlessProgress> endless;
};

std::string levelSuccessMessage(const LevelSuccessFields& fields);

/// The conversation states listed as changed that hold a value, as the message carries them.
std::string npcChanges(const GameState& state);
/// Removes the list of changed conversation states from the NPC table (saved). Done only once the message that
/// carries them is stored, so that a game killed in between sends them again rather than never.
void forgetNpcChanges(GameState& state);

}  // namespace drunvald
