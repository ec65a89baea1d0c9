#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/ui/frame.h"
#include "hud/overlay_services.h"

namespace drunvald {

class BoardElement;

/// What the info bar shows of what has the focus: the damage range of one blow and the time between blows.
struct InfobarFigures {
    std::optional<double> minDamage;
    std::optional<double> maxDamage;
    /// Seconds.
    std::optional<double> attackInterval;
};

/// Something other than a board element that can have the focus: the guardian. It implements this.
class InfobarSubject {
public:
    virtual ~InfobarSubject() = default;
    virtual bool isFocused() const = 0;
    virtual InfobarFigures infobarFigures() const = 0;
};

/// The strip below the status bar that shows the damage and the attacks per second of the focused tower or of the
/// guardian. Whether it is visible is the scene's business; the bar itself only comes to the front or goes to the back.
class Infobar final : public Group {
public:
    static constexpr double kDefaultHeight = 50;

    struct Params {
        /// The screen's centre when not given.
        std::optional<double> x;
        /// The bottom edge less half the height when not given.
        std::optional<double> y;
        double height = kDefaultHeight;
    };
    struct Field {
        Image* icon = nullptr;
        Text* text = nullptr;
    };

    Infobar(Group& g, Frame& frame, const PauseState& pause, Params params);

    /// The board's: the newly selected element, or none after a deselection.
    void update(const BoardElement* element);
    /// The guardian's, when it is selected or deselected and whenever its life bar is redrawn.
    void update(const InfobarSubject& subject, const Mortal& keeper);
    /// Comes to the front, unless the battle is paused.
    void show();
    /// Goes behind the map and the other widgets.
    void hide() { toBack(); }

    const Field& attack() const { return fields_[0]; }
    const Field& attackSpeed() const { return fields_[1]; }
    double barHeight() const { return height_; }

private:
    void showFigures(const InfobarFigures& figures);
    void fitFonts();
    /// None or unfocused: hides the bar when what it shows has lost the focus.
    void loseFocus();

    Frame& frame_;
    const PauseState& pause_;
    double height_;
    double slotWidth_;
    std::array<Field, 2> fields_;
    /// Tells whether the element shown last still has the focus; empty before the first.
    std::function<bool()> lastFocused_;
};

}  // namespace drunvald
