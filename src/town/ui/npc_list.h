#pragma once

#include <functional>

#include "frame/ui/button.h"
#include "frame/ui/popup.h"
#include "story/town_npcs.h"

namespace drunvald {

class WheelScrollView;

/// What the NPC list needs of the town scene, which plays the conversations. The scene implements it.
class NpcConversations {
public:
    virtual ~NpcConversations() = default;
    /// Plays the NPC's topic over the scene; `onComplete` runs once its closing answer is chosen. False when no
    /// conversation can be played now.
    virtual bool startNewConversation(const TownNpc& npc, const TownNpc::Topic& topic,
                                      std::function<void()> onComplete) = 0;
};

/// The town's people: a column of portraits beside a scroll, on which the topics of the chosen one stand. A topic is
/// played by the town scene, and its outcome goes to the server; the list then closes.
class NpcList final : public Popup {
public:
    struct Services {
        Frame& frame;
        const StorageBox& npcTable;
        const StorageBox& adventure;
        NpcConversations& conversations;
        /// Reports the changed NPC states to the server.
        std::function<void()> sendNpcStates;
        /// The town's people, in the order of the list.
        std::span<const TownNpc> npcs;
    };

    NpcList(Group& g, Services services);

    /// Built hidden in `g`; the caller shows it. `onClose` runs once, after it has gone.
    static NpcList& openNpcList(Group& g, Services services, std::function<void()> onClose);

    const std::vector<Button*>& portraits() const { return portraits_; }
    /// The topic buttons of the portrait tapped last.
    const std::vector<Button*>& topics() const { return topics_; }

private:
    void addPortraits();
    void choose(std::size_t portrait);
    void play(const TownNpc& npc, const TownNpc::Topic& topic);

    Services services_;
    Size background_;
    WheelScrollView* column_ = nullptr;
    WheelScrollView* area_ = nullptr;
    std::vector<ShownPortrait> shown_;
    std::vector<Button*> portraits_;
    std::vector<Button*> topics_;
    Ref<Shade> conversationShade_;
};

}  // namespace drunvald
