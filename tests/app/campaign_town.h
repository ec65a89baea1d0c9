#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "board/grid/element_ids.h"
#include "engine/core/geometry.h"
#include "items/item.h"
#include "tests/app/online_game.h"

namespace drunvald {

class BattleScene;
class BoardElement;
class BuildingPanelView;

/// What the campaign's player did on one visit to the town.
struct TownVisit {
    /// Healing potions that the alchemist had finished and that went into the bag.
    int potionsTaken = 0;
    /// Healing potions whose making it started: the materials for them were in the bag.
    int potionsOrdered = 0;
    /// The buildings that it bought on this visit.
    std::vector<ElementId> built;
    /// Magic Crystals in the bag when it came, of the kind that a healing potion takes, and of any other kind.
    int crystalsForPotions = 0;
    int otherCrystals = 0;
    /// Magic Crystals that the disenchanter had made and that went into the bag.
    int crystalsFromDisenchanting = 0;
    /// Pieces of gear that it gave the disenchanter.
    int piecesToDisenchant = 0;
    /// The alchemist was already making potions from an earlier visit and went on.
    bool stillWorking = false;

    std::string describe() const;
};

/// Between two levels, plays the town as a player does who wants healing potions: from the world map into the town,
/// through the townsfolk's greetings, buys the alchemist and then the disenchanter once the diamonds allow, has the
/// disenchanter turn the common gear of the bag into Magic Crystals, takes the potions that the alchemist finished into
/// the bag and starts it making healing potions from the crystals, with mass production on, then goes back to the map.
/// It sees and does only what the screens show.
class CampaignTown {
public:
    CampaignTown(OnlineGame& game, std::ostream* log = nullptr);

    /// From the world map through the town and back to the map. Throws when a screen does not lead where it should.
    TownVisit visit();

private:
    BattleScene& town() const;
    void enter();
    void leave();
    /// Throws, leaving a screenshot where screenshots are asked for.
    [[noreturn]] void fail(const std::string& what);
    /// Answers each townsman's conversation with its last answer, which ends it, and the lessons with their OK.
    void meetTheTownsfolk();
    /// The building of this kind that stands in the town, if any.
    BoardElement* building(ElementId kind) const;
    /// Taps the map point, bringing it into view first.
    void tapOnMap(Vec2 mapPoint);
    /// Buys a building of this kind on a free spot when the diamonds allow; true when it stands afterwards.
    bool buy(ElementId kind, TownVisit& visit);
    /// Opens the building's panel; null when it did not open.
    BuildingPanelView* openPanel(const BoardElement& element);
    void closePanel();
    /// In the alchemist's panel: finished potions into the bag, then healing potions from what the bag holds.
    void workTheAlchemist(const BoardElement& alchemist, TownVisit& visit);
    /// In the disenchanter's panel: its crystals into the bag, then the common gear of the bag into its free inputs.
    void workTheDisenchanter(const BoardElement& disenchanter, TownVisit& visit);
    void feedTheDisenchanter(BuildingPanelView& panel, TownVisit& visit);
    void countCrystals(TownVisit& visit) const;
    int crystalCount() const;
    int healingPotionsInTheBag() const;
    /// What the bag shows, tab after tab.
    std::vector<Item> bagItems() const;

    OnlineGame& game_;
    std::ostream* log_;
    /// Visits so far, which name the screenshots.
    int visits_ = 0;
};

}  // namespace drunvald
