#pragma once

#include <functional>

namespace drunvald {

class Group;

/// Sends the journals of unconfirmed changes again: what the online layer and the items offer to the frame's sync
/// button. Both take the group that their alerts go into, and call `onAnswered` once the server's reply was handled.
class JournalResender {
public:
    virtual ~JournalResender() = default;

    /// Resends the won level of `msg_lvlSuccess`; `fetchAdventures` asks for the adventure table after success.
    virtual void sendLevelSuccessMessage(Group& group, bool fetchAdventures, std::function<void()> onAnswered) = 0;
    /// Resends the first pending item journal; `quiet` keeps it from saying that a request is pending.
    virtual void itemRequestAllowed(Group& group, bool quiet, std::function<void()> onAnswered) = 0;
};

}  // namespace drunvald
