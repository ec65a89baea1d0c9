#pragma once

#include "engine/stage/image.h"

namespace drunvald {

/// A run of a sheet's frames: `count` of them from `start`, or the listed `frames`.
struct SpriteSequence {
    std::string name;
    int start = 1;
    int count = 1;
    std::vector<int> frames;
    /// Milliseconds from the first frame to the end of the last; 0 shows one frame a tick.
    double time = 0;
    int loopCount = kEndless;
    /// Each pass runs forward and then back.
    bool bounce = false;
};

/// A picture that plays the named sequences of a sheet. It starts still, on the first frame of its first sequence.
class Sprite : public Image {
public:
    Sprite(Group& parent, ImageSheet sheet, std::vector<SpriteSequence> sequences, std::optional<Size> size = {},
           Vec2 position = {});

    double timeScale = 1;
    /// Called when a sequence that is not endless has played all its passes.
    Listeners<void()> ended;

    /// Stops on the sequence's first frame. A name that the sprite lacks changes nothing and gives false.
    bool setSequence(std::string_view name);
    bool hasSequence(std::string_view name) const;
    const std::string& sequence() const { return current().name; }

    /// Goes on from where it stands, or from the start when it has ended.
    void play();
    void pause() { isPlaying_ = false; }
    bool isPlaying() const { return isPlaying_; }

    /// Frames count from 1 within the sequence.
    void setFrame(int frame);
    int frame() const { return frame_; }
    int numFrames() const;

private:
    friend class Engine;

    const SpriteSequence& current() const { return sequences_[sequence_]; }
    double frameTime() const;
    void show(int frame);
    void advance(double time);

    ImageSheet sheet_;
    std::vector<SpriteSequence> sequences_;
    std::size_t sequence_ = 0;
    int frame_ = 1;
    double elapsed_ = 0;
    bool isPlaying_ = false;
    bool hasEnded_ = false;
    bool isEnlisted_ = false;
};

}  // namespace drunvald
