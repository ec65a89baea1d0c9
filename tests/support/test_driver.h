#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/stage/engine.h"
#include "engine/stage/text.h"
#include "tests/fakes/fake_system.h"
#include "tests/fakes/fake_window.h"

namespace drunvald {

class Offscreen;
class Renderer;

/// An engine with the real assets in a fake world, played as a player would: every click and key goes through the real
/// input dispatch, and pictures come from the real renderer. An error left in the log fails the test.
class TestDriver {
public:
    explicit TestDriver(Size windowPixels = {1280, 720}, FakeSystem::RealParts real = {});
    ~TestDriver();

    DiskFolder assets;
    FakeSystem fakes;
    FakeWindow window;
    Engine engine;

    void tick(int frames = 1);
    void wait(double milliseconds);

    /// Each of these is followed by one frame. Positions are in content units.
    void click(Vec2 position);
    void click(const DisplayObject& object) { click(object.contentBounds().centre()); }
    /// Presses at `from`, moves to `to` in a few steps, a frame each, and lets go there, or at the last step ends the
    /// touch as `last` says (the system may cancel it).
    void drag(Vec2 from, Vec2 to, TouchPhase last = TouchPhase::Ended);
    /// Fails the test when no such text is shown.
    void click(std::string_view label);
    void type(std::string_view text);
    void pressKey(std::string keyName);

    /// The topmost shown text that reads exactly so.
    const Text* findText(std::string_view text) const;
    std::vector<std::string> shownTexts() const;
    /// Whether a shown picture draws this file.
    bool showsPicture(std::string_view path) const;

    Bitmap render();
    /// Draws as the game's window does, only what changed since the last frame, and gives what the window shows.
    Bitmap renderChanges();
    /// Writes a PNG file.
    void screenshot(const std::string& path);
    /// Ready to draw, with its context current.
    Renderer& renderer();

private:
    std::unique_ptr<Offscreen> offscreen_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace drunvald
