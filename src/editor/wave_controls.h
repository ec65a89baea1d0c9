#pragma once

#include "engine/stage/group.h"

namespace drunvald {

class Button;
class Frame;
class LevelEditor;
class Text;

/// The editor's two counters over the battle, beneath the pause button on the left: the wave being edited, which
/// the board shows, and the limit on the waves that the level file gets cell states for ("-" for none).
class WaveControls final : public Group {
public:
    struct Params {
        /// The pause button's side, and its centre.
        double buttonSize = 0;
        Vec2 pauseButton;
    };

    WaveControls(Group& parent, Frame& frame, LevelEditor& editor, Params params);

    /// Shows the editor's values.
    void refresh();

    const Text& waveText() const { return *waveText_; }
    const Text& limitText() const { return *limitText_; }
    Button& waveUp() const { return *waveUp_; }
    Button& waveDown() const { return *waveDown_; }
    Button& limitUp() const { return *limitUp_; }
    Button& limitDown() const { return *limitDown_; }

private:
    Text& makeCounter(Vec2 centre);
    Button& makeStep(const char* label, Vec2 centre, std::function<void()> onRelease);

    Frame& frame_;
    LevelEditor& editor_;
    Params params_;
    Text* waveText_ = nullptr;
    Text* limitText_ = nullptr;
    Button* waveUp_ = nullptr;
    Button* waveDown_ = nullptr;
    Button* limitUp_ = nullptr;
    Button* limitDown_ = nullptr;
};

}  // namespace drunvald
