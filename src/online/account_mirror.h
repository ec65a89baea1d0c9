#pragma once

#include "frame/state/storage_box.h"

namespace drunvald {

/// The parts of the account's local copy that belong to other subsystems, as the syncs need them.
class AccountMirror {
public:
    virtual ~AccountMirror() = default;

    virtual void updateTalentsBySummary(StorageBox& adventure, const Value& summary) = 0;
    /// Stores the server's building records in the emptied town box.
    virtual void rebuildTown(const Value::Array& buildings) = 0;
    /// Asks the server where every item lies.
    virtual void fetchLookupTable() = 0;
    /// Tells the server where every item lies, if that has changed.
    virtual void updateLookUpTable() = 0;
    /// Shows the board that the active adventure's box holds.
    virtual void displayLeaderboard() = 0;
    /// No item placement is coming: play goes on with the default balance tables and one bag tab, where none came.
    virtual void useDefaultTables() {}
};

}  // namespace drunvald
