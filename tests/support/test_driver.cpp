/*
 * Drives an engine frame by frame with made-up input and looks at the result, either by walking
 * the display tree or by drawing it offscreen. Input goes to the engine's dispatch and is followed
 * by a tick, so a test sees its effect on return. The drawing context and renderer are made only
 * when a picture is first asked for, so tests that never draw need no OpenGL. Errors gathered in
 * the fake log are reported when the driver is destroyed.
 */
#include "tests/support/test_driver.h"

#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/numbers.h"
#include "engine/graphics/images.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/stage/image.h"

namespace drunvald {
namespace {

/// From the bottom to the top.
void collectShownTexts(const Group& group, std::vector<const Text*>& texts) {
    for (const DisplayObject& child : group) {
        // Skipping a hidden group skips everything in it, so a text counts as shown only if all
        // groups above it are visible too.
        if (!child.isVisible || child.alpha <= 0) continue;
        if (child.isGroup()) collectShownTexts(static_cast<const Group&>(child), texts);
        if (child.kind() == DisplayKind::Text) texts.push_back(static_cast<const Text*>(&child));
    }
}

bool showsPictureIn(const Group& group, std::string_view path) {
    for (const DisplayObject& child : group) {
        if (!child.isVisible || child.alpha <= 0) continue;
        if (child.isGroup() && showsPictureIn(static_cast<const Group&>(child), path)) return true;
        if (child.kind() != DisplayKind::Image) continue;
        const ImageFile* file = static_cast<const Image&>(child).file();
        // An image may have no file, hence the null check before its path is compared.
        if (file && file->path == path) return true;
    }
    return false;
}

std::vector<const Text*> textsOf(const Engine& engine) {
    std::vector<const Text*> texts;
    collectShownTexts(engine.tree(), texts);
    return texts;
}

}  // namespace

TestDriver::TestDriver(Size windowPixels, FakeSystem::RealParts real)
    : assets(DRUNVALD_ASSETS), fakes(real), engine(fakes.system, window, windowPixels) {
    fakes.resources.beneath = &assets;
    // Asked again at each call, because the renderer may be made later or never; until then the
    // answer is 0.
    window.textures = [this] { return renderer_ ? renderer_->textureBytes() : 0; };
}

// This body runs before the members are destroyed. The renderer is declared after the offscreen
// context and so is freed first, while that context still exists.
TestDriver::~TestDriver() {
    if (offscreen_) offscreen_->select(1, 1);  // The renderer must free its textures in its own context.
    for (const std::string& error : fakes.system.log.errors()) ADD_FAILURE() << error;
}

void TestDriver::tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The wall clock counts in seconds and moves by one frame before the engine ticks, so code
        // run in the frame already sees the new time.
        fakes.wallClock.now += 1.0 / kFramesPerSecond;
        engine.tick();
    }
}

void TestDriver::wait(double milliseconds) {
    // The tolerance keeps rounding in the summed frame times from costing one frame too many.
    const double end = engine.clock.now() + milliseconds - kTimeTolerance;
    while (engine.clock.now() < end) tick();
}

// Mouse and touch are both sent, so listeners to either respond. Press and release fall before the
// same tick, with no frame between them.
void TestDriver::click(Vec2 position) {
    engine.input.sendMouse({.action = MouseAction::Down, .position = position, .isPrimaryButtonDown = true});
    engine.input.sendTouch(TouchPhase::Began, position);
    engine.input.sendMouse({.action = MouseAction::Up, .position = position});
    engine.input.sendTouch(TouchPhase::Ended, position);
    tick();
}

void TestDriver::drag(Vec2 from, Vec2 to, TouchPhase last) {
    constexpr int kSteps = 4;
    engine.input.sendMouse({.action = MouseAction::Down, .position = from, .isPrimaryButtonDown = true});
    engine.input.sendTouch(TouchPhase::Began, from);
    tick();
    for (int step = 1; step <= kSteps; ++step) {
        // From 0 to 100 the pointer stops at 25, 50, 75 and 100, so it has reached the target
        // before it is released. With the press and the release the drag takes six frames.
        const Vec2 at = from + (to - from) * (static_cast<double>(step) / kSteps);
        engine.input.sendMouse({.action = MouseAction::Move, .position = at, .isPrimaryButtonDown = true});
        engine.input.sendTouch(TouchPhase::Moved, at);
        tick();
    }
    engine.input.sendMouse({.action = MouseAction::Up, .position = to});
    engine.input.sendTouch(last, to);
    tick();
}

void TestDriver::click(std::string_view label) {
    // Clicks the centre of the text's bounds, so whatever lies on top at that point may take the
    // click instead.
    if (const Text* text = findText(label)) return click(*text);
    ADD_FAILURE() << "No text reads \"" << label << "\" among " << testing::PrintToString(shownTexts());
}

void TestDriver::type(std::string_view text) {
    engine.input.sendText(text);
    tick();
}

void TestDriver::pressKey(std::string keyName) {
    engine.input.sendKey({.keyName = keyName, .phase = KeyPhase::Down});
    engine.input.sendKey({.keyName = std::move(keyName), .phase = KeyPhase::Up});
    tick();
}

const Text* TestDriver::findText(std::string_view text) const {
    const Text* topmost = nullptr;
    for (const Text* shown : textsOf(engine)) {
        // Texts come from bottom to top, so the last match is the topmost. The result is null if
        // none matches, and it points into the engine's tree.
        if (shown->text() == text) topmost = shown;
    }
    return topmost;
}

std::vector<std::string> TestDriver::shownTexts() const {
    std::vector<std::string> texts;
    for (const Text* shown : textsOf(engine)) texts.push_back(shown->text());
    return texts;
}

bool TestDriver::showsPicture(std::string_view path) const {
    return showsPictureIn(engine.tree(), path);
}

Renderer& TestDriver::renderer() {
    if (!offscreen_) offscreen_ = Offscreen::open();
    if (!offscreen_) throw std::runtime_error("This computer cannot draw with OpenGL ES 3");
    const Size pixels = engine.window.pixelSize();
    // Selected on every call, so the picture follows the window's present size, and before the
    // renderer is built, which needs a current context.
    offscreen_->select(toInt(pixels.width), toInt(pixels.height));
    if (!renderer_) renderer_ = std::make_unique<Renderer>(engine);
    return *renderer_;
}

Bitmap TestDriver::render() {
    // renderer() must come first, as it opens the offscreen context that is read next.
    renderer().draw();
    return offscreen_->read();
}

Bitmap TestDriver::renderChanges() {
    renderer().drawIfChanged();
    return offscreen_->read();
}

void TestDriver::screenshot(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    // The flush brings a failed write to light inside the check; otherwise buffered bytes would be
    // written only when the file closes, and the error would go unnoticed.
    EXPECT_TRUE(file << encodePng(render()) << std::flush) << "Could not write " << path;
}

}  // namespace drunvald
