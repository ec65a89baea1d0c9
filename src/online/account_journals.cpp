#include "online/account_journals.h"

#include <array>

namespace drunvald {
namespace {

struct AccountKey {
    StorageBox GameState::*box;
    std::string_view key;
    /// Who wrote what the box holds under the key now.
    std::string_view ownerKey;
};

constexpr std::array kAccountKeys{
    AccountKey{&GameState::databox, "msg_lvlSuccess", "msg_lvlSuccess_user"},
    AccountKey{&GameState::chatbox, "pm_chat", "pm_chat_user"},
};

void claim(StorageBox& box, const AccountKey& entry, const std::string& account) {
    const std::string owner = box[entry.ownerKey].toText();
    if (owner == account) return;
    // Before any owner was noted, the device kept one for everybody: the first account to log in keeps it, as the
    // item journals do.
    if (!owner.empty()) {
        const std::string key(entry.key);
        const std::string aside = key + "|";
        box.addToBoxNoSaving(aside + owner, box[key]);
        box.addToBoxNoSaving(key, box[aside + account]);
        box.addToBoxNoSaving(aside + account, {});
    }
    box.set(entry.ownerKey, account);
}

}  // namespace

std::string loggedInAccount(const GameState& state) {
    const std::string& credential = state.globalData.sconString;
    return credential.substr(0, credential.find('|'));
}

void claimAccountJournals(GameState& state) {
    const std::string account = loggedInAccount(state);
    if (account.empty()) return;
    for (const AccountKey& entry : kAccountKeys) claim(state.*entry.box, entry, account);
}

}  // namespace drunvald
