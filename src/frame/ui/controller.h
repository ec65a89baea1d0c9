#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/stage/input_events.h"
#include "engine/system/platform.h"
#include "frame/ui/pulse.h"

namespace drunvald {

class Button;
class Frame;
class Shape;

/// What a key or a stick of a controller does for the navigation between buttons.
enum class ControlKind { Motion, Rotation, Action, Pause };

/// The direction along which a motion or a rotation goes.
enum class ControlAxis { X, Y };

struct ControlAxisRole {
    ControlKind kind = ControlKind::Motion;
    ControlAxis axis = ControlAxis::X;
};

struct ControlKeyRole {
    ControlKind kind = ControlKind::Action;
    /// For motion keys: where they move the selection.
    ControlAxis axis = ControlAxis::X;
    int step = 0;
};

/// The name under which the engine's axis numbers are known to the navigation: "leftX", "leftY", "rightX", "rightY",
/// "leftTrigger", "rightTrigger"; empty for any other.
std::string controllerAxisName(int axis);

/// Lets a game controller, a remote or the keyboard move a selection between the buttons of a screen and press the
/// selected one. A screen hands it its buttons; the selected one pulses over a green outline. It listens from the
/// start and never consumes a key.
class Controller final : public Mortal {
public:
    explicit Controller(Frame& frame);
    ~Controller();

    std::function<void(ControlAxis, double value)> onMotion;
    std::function<void(ControlAxis, double value)> onRotation;
    /// Hears every key press, with the key's kind or none for a key that the navigation does not know.
    std::function<void(const std::string& keyName, std::optional<ControlKind>)> onKey;

    /// Empty takes the navigation off the screen. With an active device, the first visible button is selected.
    void setVisualButtons(std::vector<Ref<Button>> buttons);
    void selectVisualButton(Button& button);
    /// By the place in the list, from 0.
    void selectVisualButton(std::size_t index);
    void deselectVisualButton();
    /// Moves to the nearest button that lies beyond the selected one in the direction of `step` (+1 or -1).
    void selectNextVisualButton(ControlAxis axis, int step);
    void processMotion(ControlAxis axis, double value);
    void processRotation(ControlAxis axis, double value);

    bool isActive() const { return activeDevice_.has_value(); }
    const std::optional<InputDevice>& activeDevice() const { return activeDevice_; }
    Button* activeVisualButton() const { return activeVisualButton_.get(); }
    const std::vector<Ref<Button>>& visualButtons() const { return visualButtons_; }
    const std::vector<InputDevice>& devices() const { return devices_; }

    void checkActiveDevice(const std::optional<InputDevice>& device);
    void inputDeviceStatus(const InputDevice& device);
    void axis(const AxisEvent& event);
    void key(const KeyEvent& event);
    void getInputDevices();

    static const std::map<std::string, ControlAxisRole, std::less<>>& axisTable();
    const std::map<std::string, ControlKeyRole, std::less<>>& keys() const { return keys_; }

private:
    void activate();
    Button* firstVisibleButton() const;
    void selectFirstVisibleButton();
    void pressSelectedButton();
    void showSelection(Button& button);

    Frame& frame_;
    Platform platform_;
    std::map<std::string, ControlKeyRole, std::less<>> keys_;
    std::vector<Ref<Button>> visualButtons_;
    Ref<Button> activeVisualButton_;
    Pulse activeVisualButtonTransition_;
    Ref<Shape> activeVisualButtonOutline_;
    std::optional<InputDevice> activeDevice_;
    std::vector<InputDevice> devices_;
};

}  // namespace drunvald
