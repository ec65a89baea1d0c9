#pragma once

#include <array>

#include "engine/stage/image.h"
#include "frame/ui/button.h"
#include "online/ui/online_scene.h"

namespace drunvald {

/// Empties an adventure slot whose adventure the server has deleted: a new slot, with its guardian's level and
/// experience at the start. The bag is the account's and stays as it is.
void emptyAdventure(GameState& state, AdventureId slot);

/// The account's adventure slots. A slot is played or emptied only after the server agreed; a slot without a guardian
/// leads to the guardian's creation, one with a guardian to the world map.
class AdventureSlotsScene final : public OnlineScene {
public:
    static constexpr std::string_view kName = "saveFile";

    AdventureSlotsScene(Group& parent, Frame& frame, Requests& requests);

    void pickSlot(AdventureId slot);
    /// Asks first; only the OK sends the deletion.
    void askToDelete(AdventureId slot);
    /// Empties a slot once the server has deleted its adventure, and shows it as a new one.
    void deleteAdventures(AdventureId slot);

    /// The slots that the account can play.
    int usableSlots() const { return usableSlots_; }
    Button* slotButton(AdventureId slot) const { return panels_.at(slot - 1).slotButton; }
    Button* deleteButton(AdventureId slot) const { return panels_.at(slot - 1).deleteButton; }

    std::optional<std::string> previousSceneName() const override { return "menu"; }

protected:
    void create() override;

private:
    /// What a usable slot's panel shows; a locked one keeps only its button.
    struct Panel {
        Button* slotButton = nullptr;
        Button* deleteButton = nullptr;
        Image* pathBox = nullptr;
        Text* pathLabel = nullptr;
        Image* levelIcon = nullptr;
        Text* levelText = nullptr;
        Image* experienceIcon = nullptr;
        Text* experienceText = nullptr;
    };
    enum class Action { Select, Delete };

    void addPanels(Group& list);
    Panel addUsablePanel(Group& list, AdventureId slot, Vec2 centre);
    void addLockedPanel(Group& list, AdventureId slot, Vec2 centre);
    void showSlot(AdventureId slot);
    std::string slotLabel(const StorageBox& adventure) const;
    void send(Action action, AdventureId slot);
    void onReply(Action action, AdventureId slot, const HttpReply& reply);

    int usableSlots_ = 0;
    std::array<Panel, kMostAdventures> panels_{};
};

}  // namespace drunvald
