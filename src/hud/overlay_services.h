#pragma once

#include <functional>
#include <optional>
#include <string>

#include "board/grid/element_row.h"
#include "engine/core/geometry.h"

namespace drunvald {

class BoardElement;
class Group;

/// A short text on the overlay's notice background that fades out.
struct OverlayInfoBox {
    std::optional<std::string> text;
    /// The overlay, centred on the selected element, when not given.
    Group* group = nullptr;
    std::optional<Vec2> position;
    /// 0.4 by 0.25 of the screen when not given.
    std::optional<Size> size;
    double fadeouttime = 1000;
    std::function<void()> onComplete;
};

/// The guardian as the element overlay sees it: where it stands, the rage that it can pour into a rage tower and the
/// energy that refills its abilities' ammunition at a support tower. The guardian implements it.
class OverlayGuardian {
public:
    virtual ~OverlayGuardian() = default;

    virtual bool isAlive() const = 0;
    /// In the map's coordinates, like the board's elements.
    virtual Vec2 position() const = 0;
    /// None for a guardian without a rage bar.
    virtual std::optional<double> rage() const = 0;
    virtual void setRage(double rage) = 0;
    virtual double maxRage() const = 0;
    /// None for a guardian without an energy bar.
    virtual std::optional<double> energy() const = 0;
    /// Whether one of its abilities uses ammunition.
    virtual bool hasAmmunitionSkills() const = 0;
    virtual double getAmmoRefreshingCost() const = 0;
    /// Spends the energy and refills the ammunition when a support tower is in reach; it says so itself when none is.
    virtual bool refreshAmmunition() = 0;
    /// Works its numbers out afresh and redraws its bars.
    virtual void updateStats() = 0;
};

/// What the element overlay needs of the battle scene (the town is a battle scene too). The scene implements it.
class OverlayScene {
public:
    virtual ~OverlayScene() = default;

    /// The map's zoom; 0 or less while the scene has none.
    virtual double zoomFactor() const = 0;
    virtual bool isTown() const = 0;
    /// The level editor's build switch: its wave controls take the place of the ring.
    virtual bool editorMode() const = 0;
    /// The index of the wave that was called last.
    virtual int currentWaveIndex() const = 0;
    /// The in-game chat steps aside while an element is selected. A scene without a chat ignores it.
    virtual void setChatVisible(bool /*visible*/) {}
    /// Moves the map so that a box on the screen comes clear of the bars over the map and of the screen's edges, as
    /// far as the map's bounds allow, and answers the shift on screen that is still wanting.
    virtual Vec2 bringIntoView(Bounds /*onScreen*/) { return {}; }
    /// The town's list of people and its halls of ancestors. False where the scene cannot show them; otherwise the
    /// popup calls `onClose` when it has gone.
    virtual bool openNpcList(std::function<void()> onClose) = 0;
    virtual bool openHallOfAncestors(ElementId hall, std::function<void()> onClose) = 0;
    /// Asks the server to build the row on the selected town spot; the town checks the diamonds.
    virtual void buildBuilding(const ElementRow& row) = 0;
    /// The town's market tutorial gives the first market away: its price is nothing until it is built.
    virtual bool isMarketFree() const { return false; }
};

/// The selected town building as its panel is handed it, with the recipe that the player chose there last time.
struct BuildingSelection {
    BoardElement& element;
    const ElementRow& row;
    std::optional<std::string> selectedRecipe;
    std::optional<std::string> selectedSubRecipe;
    /// The overlay's notice, for the panel's short messages.
    std::function<void(OverlayInfoBox)> infoBox;
};

/// The panel that a selected town building opens, in the scene's view above the map, with its modal shade. The
/// town's screens implement it.
class BuildingPanel {
public:
    virtual ~BuildingPanel() = default;

    /// Fills the panel for the building, shows it and then the building's tutorials. Called again to refresh it.
    virtual void buildingSelected(const BuildingSelection& selection) = 0;
    /// Hides the panel and leaves its shade as it is.
    virtual void hide() = 0;
    /// Hides the shade while the battle is paused, and keeps it, so that a refresh makes no second one.
    virtual void hideShade() = 0;
    /// Hides and lets go of the shade; true when the panel held one.
    virtual bool releaseShade() = 0;
    /// Whether a point of the screen lies on the panel's background or on one of its shown columns.
    virtual bool contains(Vec2 touch) const = 0;
};

/// The level editor's wave controls beside the selected element.
class TimelineControls {
public:
    virtual ~TimelineControls() = default;

    virtual void show(BoardElement& element, int waveIndex) = 0;
    virtual void hide() = 0;
    /// Rewrites the labels.
    virtual void refresh() = 0;
    virtual bool isButton(Vec2 touch) const = 0;
};

/// Whether the battle is paused, for the widgets that stay still meanwhile.
class PauseState {
public:
    virtual ~PauseState() = default;
    virtual bool isPaused() const = 0;
};

/// What the pause menu needs of the battle scene. The scene implements it.
class SidebarHost {
public:
    virtual ~SidebarHost() = default;

    /// False once the scene has begun to close.
    virtual bool isAlive() const = 0;
    /// The level of the monsters spawned last; none before the first wave.
    virtual std::optional<int> currentMonsterLevel() const = 0;
    /// Opens the encyclopaedia in the scene's view.
    virtual void openEncyclopaedia() = 0;
};

}  // namespace drunvald
