#pragma once

#include <string>

#include "frame/state/storage_box.h"
#include "frame/ui/journal_resender.h"

namespace drunvald {

class Group;
class Statusbar;

/// What the world map and its level popup open and send that other parts of the game make.
class WorldMapMenus : public JournalResender {
public:
    /// False while the game has no settings to offer: the map then shows no button for them.
    virtual bool offersSettings() const = 0;
    virtual void openSettings(Group& parent) = 0;
    virtual void openEncyclopaedia(Group& parent) = 0;
    /// The column of buttons that leads to the town, the bag and the guardian, beside the status bar.
    virtual void addNavigationColumn(Group& parent, AdventureId adventure, Statusbar& statusbar) = 0;
    /// Reports the consumables that the last battle used (`lastUsedItemsString`, given here as it stands). The items
    /// take the note over into their journal, which stays until the server confirms it, and leave it while another
    /// journal is open.
    virtual void reportUsedItems(const std::string& uses) = 0;
    /// Awards what the adventure has earned since the last look.
    virtual void checkAchievements(StorageBox& adventure) = 0;
    /// Stores and shows a level's scoreboard from the key-value text of a reply.
    virtual void showScores(std::string_view fields, StorageBox& adventure) = 0;
};

}  // namespace drunvald
