#pragma once

#include "online/account_mirror.h"
#include "online/requests.h"

namespace drunvald {

/// Which list the looked-at player was picked from.
enum class SnapshotKind { Leaderboard, Account };

/// What a leaderboard row already tells of a player; it wins over the snapshot's own figures.
struct SnapshotSummary {
    Value name, guardianPath, guardianLevel;
};

/// The guardian's equipment screen, which shows the snapshot read-only. It lies above this layer.
class GuardianMenus {
public:
    virtual ~GuardianMenus() = default;
    /// Shows the character in the adventure box `adventure`; `onBack` runs when the player leaves it.
    virtual void showOtherGuardian(AdventureId adventure, std::function<void()> onBack) = 0;
};

/// Fetches another player's character into the snapshot slot and shows it, so that it can be looked at like one's own.
class CharacterSnapshot {
public:
    CharacterSnapshot(GameState& state, Requests& requests, AccountMirror& mirror, GuardianMenus& menus)
        : state_(state), requests_(requests), mirror_(mirror), menus_(menus) {}

    void getCharacterSnapshot(double accountId, std::optional<SnapshotSummary> summary = {},
                              SnapshotKind kind = SnapshotKind::Leaderboard);
    /// False, with nothing changed, when the reply is not a readable snapshot.
    bool applySnapshot(std::string_view reply, const std::optional<SnapshotSummary>& summary);

private:
    void fillSlots(StorageBox& box, const Value& snapshot);

    GameState& state_;
    Requests& requests_;
    AccountMirror& mirror_;
    GuardianMenus& menus_;
};

}  // namespace drunvald
