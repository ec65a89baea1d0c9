#pragma once

#include <functional>

#include "online/account_mirror.h"
#include "online/requests.h"
#include "town/recipe_choice.h"
#include "town/rules/town_box.h"
#include "town/town_host.h"

namespace drunvald {

/// A recipe that the player has chosen for a building: it has gone from the bag tab into the building's slot.
struct ChosenRecipe {
    std::string uid;
    /// The town-box key of the recipe slot that holds it now.
    std::string slot;
    /// The bag tab it came from, counted from 1.
    int tab = 1;
};

/// What a town request does once the server has agreed; each request sets the one step that fits it.
struct TownSteps {
    std::function<void(double diamonds, std::string_view record)> built;
    std::function<void(double diamonds, int level, int rank)> upgraded;
    std::function<void()> destroyed;
    std::function<void(double diamonds)> sold;
    std::function<void(const Value& items)> crafted;
    std::function<void()> learned;
    /// The server has refused the request for good: sending it again would only be refused again.
    std::function<void()> refused;
};

/// Every change of a town building that the server must know: building, raising, learning a recipe, destroying, and
/// the results of finished work. Bodies go through the request layer to "/game/town/"; one listener reads all replies.
class TownRequests : public Mortal {
public:
    static constexpr std::string_view kPath = "/game/town/";

    /// `goToMenu` leaves for the main menu, whose fetch rebuilds the town from the server.
    TownRequests(GameState& state, Requests& requests, AccountMirror& mirror, ProcessingBase processing,
                 std::function<void()> goToMenu)
        : state_(state),
          requests_(requests),
          mirror_(mirror),
          processing_(processing),
          goToMenu_(std::move(goToMenu)),
          town_(state.townbox) {}

    /// On the spot that the host has selected.
    void buildBuilding(const ElementRow& row, TownHost& host);
    /// False when nothing was sent: no building, or it stands at the highest rank and level.
    bool upgradeBuilding(const TownBuilding* building, TownHost* host);
    /// Opens the choice of a recipe to teach the building; `update` runs once the server has learnt it.
    void buildingOpenRecipeSelection(const TownBuilding& building, RecipeChooser& chooser,
                                     std::function<void()> update);
    /// Tells the server of the chosen recipe; `update` runs once it has learnt it. Should the server refuse it, the
    /// recipe leaves the building's slot and goes back into its bag tab, and `update` runs as well.
    void learnRecipe(const TownBuilding& building, const ChosenRecipe& recipe, std::function<void()> update);
    /// The building goes, with everything the box holds for it, once the server has said "DESTROYED".
    void destroyBuilding(const TownBuilding& building, TownHost* host);
    /// Sends the building's settled result, if it has one. It stays in the box until the server has answered it,
    /// whether it agreed or refused, so that a lost answer can be asked for again.
    void sendProductionResult(const TownBuilding& building, TownHost* host);

    /// The one listener of every town request.
    void townReplyListener(const HttpReply& reply, const TownSteps& steps);

    /// "id" + the wall clock's whole seconds.
    std::string requestId() const;

private:
    void sendTownRequest(std::string key, std::string command, TownSteps steps, bool force, bool giveUp);
    void setDiamonds(double diamonds);
    void confirmedItemChange();
    void onCrafted(const TownBuilding& building, const Value& items, const Ref<TownHost>& host);
    /// A craft or fusion that the server refused: it has kept the materials, which come back into the bag at once.
    /// The building's current work ends with it only when it is the refused result's own.
    void abandonCraft(const std::string& name, bool isItsWork);
    void refuse(std::string_view text, bool thenMenu = false);
    /// A recipe that the server did not learn goes back into the bag; the choice moved it out before asking.
    void giveRecipeBack(const ChosenRecipe& recipe);

    GameState& state_;
    Requests& requests_;
    AccountMirror& mirror_;
    ProcessingBase processing_;
    std::function<void()> goToMenu_;
    TownBox town_;
};

}  // namespace drunvald
