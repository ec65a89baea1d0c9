/*
 * Sets up what the screens share, then serves them log lines and tooltips. The constructor applies
 * the overscan, hooks itself to window changes and to the popup stack, and last takes the log
 * switch that writeLog checks. Lines from the popup stack reach the on-screen log through
 * writeLog.
 */
#include "frame/ui/frame.h"

#include <algorithm>

#include "engine/stage/text.h"
#include "frame/ui/game_scene.h"
#include "frame/ui/log_overlay.h"

namespace drunvald {
namespace {

constexpr double kTooltipFontSize = 12;
constexpr double kTooltipOffset = 10;
constexpr Size kTooltipPadding{8, 4};
constexpr Color kTooltipPaper{1, 1, 0.8};
constexpr Color kTooltipEdge = Color::bytes(255, 216, 53);

}  // namespace

Frame::Frame(Engine& gameEngine, GameState& gameState) : engine(gameEngine), state(gameState) {
    screen.compensateOverscan(state.databox["overscanValue"].numberOr(0));
    // The first to hear a resize: the mode is stored before anything lays itself out.
    screen.relayout.add(*this, [this] { rememberWindowMode(); });
    popups.shadeLog = [this](std::string_view line) { writeLog(line); };
    popups.pointerOverShade = [this](Vec2 pointer) { state.globalData.mouse = pointer; };
    initialize();
}

void Frame::writeLog(std::string_view line) const {
    if (!logfile) return;
    // The cast gives null for no scene as well as for one that is not a GameScene; both fall back
    // to the shared log. If that is missing too, the line is dropped.
    const auto* scene = dynamic_cast<const GameScene*>(engine.scenes.current());
    LogOverlay* log = scene && scene->logOutput ? scene->logOutput.get() : logOutput.get();
    if (log) log->write(line);
}

void Frame::initialize() {
    logfile = state.globalData.logfile;
    writableSpaces.registerWritableSpace("images/buttons/play2.png", 0.62);
    writableSpaces.registerWritableSpace("images/buttons/tab.png", 0.7);
    writableSpaces.registerWritableSpace("images/buttons/SteamBG.png", 0.9);
}

void Frame::rememberWindowMode() {
    const Value mode = windowModeName(engine.window.mode());
    // A resize that leaves the mode as it was writes nothing to the settings.
    if (state.databox["windowMode"] != mode) state.databox.set("windowMode", mode);
}

void Frame::showToolTip(std::string text, Vec2 anchor) {
    // The old hint goes even when there is no scene to show a new one.
    if (tooltip_) tooltip_->remove();
    Scene* scene = engine.scenes.current();
    if (!scene) return;

    auto& tooltip = scene->add<Group>();
    const auto& label = tooltip.add<Text>({.text = std::move(text),
                                           .font = kButtonFont,
                                           .fontSize = kTooltipFontSize,
                                           .color = kBlack,
                                           .align = TextAlign::Center});
    const Size size{label.width() + kTooltipPadding.width, label.height() + kTooltipPadding.height};
    auto& paper = tooltip.add<Rect>(Vec2{}, size, kTooltipPaper);
    paper.setStroke(1, kTooltipEdge);
    // The paper's size depends on the measured label, so it is added second and has to be moved
    // behind it.
    paper.toBack();

    // Kept inside the right and bottom edges. On a screen 1000 wide, a hint 100 wide at anchor 980
    // would be centred at 1040 and is held at 950.
    tooltip.x = std::min(anchor.x + kTooltipOffset + size.width / 2, screen.width() - size.width / 2);
    tooltip.y = std::min(anchor.y + kTooltipOffset, screen.height() - size.height / 2);
    // Captures the group rather than the frame, so the end of the fade removes this hint and not a
    // newer one.
    tooltip.transitionTo({.time = 3000, .delay = 500, .alpha = 0, .onComplete = [&tooltip] { tooltip.remove(); }});
    tooltip_ = tooltip;
}

}  // namespace drunvald
