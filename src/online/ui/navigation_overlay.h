#pragma once

#include <array>
#include <string>

#include "frame/state/storage_box.h"
#include "frame/ui/button.h"

namespace drunvald {

class Statusbar;
class TextField;

/// The scenes that show the column, by the names under which the scene manager knows them.
namespace navigation_places {
inline constexpr std::string_view kGuardianMenu = "guardian_menu";
inline constexpr std::string_view kWorldMap = "level_select";
/// The town is played on the battle scene.
inline constexpr std::string_view kTown = "game";
inline constexpr std::string_view kChat = "chat";
}  // namespace navigation_places

/// What the bag button needs: the bag's screens implement it.
class BagOpener {
public:
    struct Params {
        Group& g;
        /// The status bar of the scene beneath the bag, when it has one.
        Statusbar* statusbar = nullptr;
        AdventureId adventureID = 1;
        /// The chat's input field, into which the bag puts item links; only the chat has one.
        TextField* linkfield = nullptr;
    };

    virtual ~BagOpener() = default;
    /// Opens the bag popup in `g` and shows it.
    virtual void openBag(const Params& params) = 0;
    /// Called with the column's group when a scene is made, so that the bag can load what it draws beforehand.
    virtual void prepare(Group&) {}
};

struct NavigationOverlayParams {
    Group& g;
    AdventureId adventureID = 1;
    Statusbar* statusbar = nullptr;
    /// The scene that shows the column: one of `navigation_places`.
    std::string parentScene;
    TextField* linkfield = nullptr;
    /// Without one, the bag button only logs that the bag cannot be opened.
    BagOpener* bag = nullptr;
};

/// The strip of five buttons at the right edge that leads between the places of an adventure: the guardian's
/// equipment, the world map, the town, the chat and the bag. The button of the showing place is drawn selected and
/// only refreshes the column.
class NavigationOverlay final : public Group {
public:
    /// Rows 2 to 4, which hold a selected and a deselected button each.
    enum class Place { Map, Town, Chat };
    static constexpr std::array kPlaces{Place::Map, Place::Town, Place::Chat};

    NavigationOverlay(Group& parent, Frame& frame, NavigationOverlayParams params);

    Button& guardianButton() const { return *guardianButton_; }
    Button& selectedButton(Place place) const { return *rows_[index(place)].selected; }
    Button& deselectedButton(Place place) const { return *rows_[index(place)].deselected; }
    Button& bagButton() const { return *bagButton_; }
    /// The display width on the screen as it is now, which other screens keep their content clear of.
    double columnWidth() const { return width_; }

    /// Shows the selected button of the showing place and the deselected ones of the others.
    void refresh();
    /// Places the column at the right edge and the vertical centre of the screen, at its shares of the screen's width
    /// and height.
    void relayout();

private:
    struct Row {
        Button* selected = nullptr;
        Button* deselected = nullptr;
    };

    static size_t index(Place place) { return static_cast<size_t>(place); }
    static std::string_view sceneOf(Place place);

    void addBackground();
    void addGuardianButton();
    void addPlaceRow(Place place);
    void addBagButton();
    /// The centre of a row, counted from 1 at the top, in the column's space.
    Vec2 rowCentre(int row) const;
    void go(Place place);
    void openBag();

    Frame& frame_;
    NavigationOverlayParams params_;
    /// The display width now; the height and the button's side in the column's own space, as built.
    double width_ = 0;
    double height_ = 0;
    double buttonSide_ = 0;
    Image* background_ = nullptr;
    Button* guardianButton_ = nullptr;
    std::array<Row, kPlaces.size()> rows_{};
    Button* bagButton_ = nullptr;
};

/// Makes the chosen slot the current adventure, then builds the column in `params.g`, visible at once.
NavigationOverlay& newNavigationOverlay(Frame& frame, NavigationOverlayParams params);

}  // namespace drunvald
