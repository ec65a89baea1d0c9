// The level popup's window, made afresh at each show. It stands round the screen's centre.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "campaign/ui/level_popup.h"
#include "frame/state/string_operations.h"
#include "frame/ui/standard_buttons.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {
namespace {

// The pair holds shares of the screen's width and height, not units, so the title scroll keeps its
// place at every screen size.
constexpr Size kTitleScroll{0.45, 0.18};
constexpr Size kDescriptionScroll{0.35, 0.7};
/// A round button's label keeps clear of its rim.
constexpr double kRoundLabelShare = 0.62;
// Given to the holder's rotation, so the scroll picture, its view, the text and the Start button
// all lean together.
constexpr double kDescriptionTilt = 8;
/// Shares of the description's scroll, and of its view.
constexpr Size kDescriptionView{0.82, 0.82};
// A share of the scroll's height, while the three shares below it refer to the scroll view inside:
// text width, text top and the gap down to the Start button.
constexpr double kDescriptionFontShare = 0.045;
constexpr double kTextShare = 0.85;
constexpr double kTextTop = 0.08;
constexpr double kStartGap = 0.12;
// Shares of the screen. The strip sizes, its heading, its scroll view and the tower pictures are
// all reckoned from this pair.
constexpr Size kStrip{0.5, 0.15};
constexpr double kTowerTilt = -6;
/// The part of a strip's picture that its scroll view fills.
constexpr Size kStripView{0.86, 0.8};
constexpr double kEnemyTilt = -3;
// A picture's side as a share of the strip's height. It stays below the 0.8 of kStripView, which
// leaves a small margin above and below each picture.
constexpr double kPictureShare = 0.7;
// The distance between the centres of neighbouring pictures, in picture sides: 1.1 leaves a tenth
// of a side free between them.
constexpr double kPictureStep = 1.1;
constexpr double kTitleFont = 0.3;
constexpr double kRussianTitleFont = 0.24;
/// The share of the title scroll between its rolled ends.
constexpr double kTitleRoom = 0.8;
/// The gap, in title-scroll widths, that the title keeps from the description scroll.
constexpr double kTitleClearance = 0.02;
// How far the title's baseline moves from one letter to the next on the rising and falling parts
// of the arch, in stage units and not in shares of the scroll.
constexpr double kArchStep = 1.7;
constexpr double kArchDepth = 15;
constexpr double kButtonGap = 20;
// The button row is divided into at least this many slots, so a checkpoint with two or three
// levels does not get huge buttons.
constexpr int kFewestButtonSlots = 6;
constexpr double kCheckShare = 0.3;
constexpr double kBossShare = 0.6;
constexpr double kSelectedSize = 1.2;
constexpr double kCornerButton = 0.11;
constexpr double kNoticeWidth = 0.2;
// Half of one glow cycle: the scoreboard brightens for this long and then fades for as long again.
constexpr double kGlowTime = 1200;
constexpr double kMostGlow = 0.5;

}  // namespace

// Builds the window from back to front and keeps references to the parts that later calls change.
// Everything is sized from the screen as it is now, so nothing here adapts by itself when the
// screen changes.
void LevelPopup::buildWindow() {
    Popup& window = parent()->add<Popup>(frame_.screen, frame_.popups);
    window_ = window;
    // Closing drops what belongs to this one window: the button and check lists, which the next
    // build fills from empty, and the selected level, which would otherwise outlive the buttons
    // that showed it.
    window.onClose = [this] {
        window_ = nullptr;
        buttons_.clear();
        checks_.clear();
        selectedLevel_.reset(), selectedLevelInfo_.reset(), selectedIndex_.reset();
    };
    const Size screen = frame_.screen.size();
    // Keeps the screen size from which every position below is reckoned.
    windowBuiltFor_ = screen;
    window.add<Image>("images/background/townBG_down.png", screen);
    // The tilted description scroll lies over the title scroll's right end; the title keeps to the part left open.
    Group& description = addDescription(window);
    // The description has to exist first, because addTitle reads its bounds to find the room left
    // for the heading. Bringing it to the front afterwards restores the overlap that this order of
    // creation would reverse.
    addTitle(window, description);
    description.toFront();
    addTowers(
        addStrip(window, "Available Towers:", {-0.2 * screen.width, -0.15 * screen.height}, kTowerTilt).view.content());
    const Strip enemies =
        addStrip(window, "Expected Enemies:", {-0.2 * screen.width, 0.15 * screen.height}, kEnemyTilt);
    // The scoreboard takes the whole panel's place, its heading and scroll included.
    enemiesStrip_ = enemies.holder;
    // No enemies are put in here. The strip's view is kept so that its content can be filled after
    // the window is built.
    enemiesView_ = enemies.view;
    scoreboard_ =
        window.add<Image>("images/background/scoreboard.png", Size{0.28 * screen.height, 0.25 * screen.height},
                          Vec2{-0.2 * screen.width, 0.15 * screen.height});
    // Each phase of the touch is answered with true, but the scoreboard opens only at the end of a
    // touch and only while a level is selected.
    scoreboard_->onTouch([this](const TouchEvent& touch) {
        if (touch.phase == TouchPhase::Ended && selectedLevel_) onScoreboard();
        return true;
    });
    // Glows up and down again, for as long as it is shown.
    scoreboard_->transitionTo(
        {.time = 2 * kGlowTime, .iterations = kEndless, .onStep = [picture = scoreboard_](double done) {
             // The animation has no end of its own, so it holds a reference that can turn null
             // instead of a bare pointer; once the picture is gone, a step does nothing.
             if (Image* image = picture.get()) {
                 // A triangle wave: done = 0 gives 0, 0.25 gives 0.25, 0.5 gives the full 0.5, and
                 // 1 gives 0 again. Both ends are equal, so the repeat shows no jump.
                 image->exposure = kMostGlow * (1 - std::abs(2 * done - 1));
             }
         }});
    addCornerButtons(window);
    addSpeedSwitch(window);
    addLevelButtons(window);
    showSoulCrystalButtons();
    window.show();
}

/// The title's letters follow a gentle arch across the scroll.
void LevelPopup::addTitle(Group& window, const Group& description) {
    const Size screen = frame_.screen.size();
    const Size scroll{kTitleScroll.width * screen.width, kTitleScroll.height * screen.height};
    // Negative y is towards the top. On a screen 1000 high the scroll is 180 high and its centre
    // lies at -500 + 108 = -392, which leaves 18 units above the scroll.
    const Vec2 centre{0, -screen.height / 2 + 0.6 * scroll.height};
    titleScroll_ = window.add<Image>("images/background/scroll_wallpaper.png", scroll, centre);
    // Russian headings start with a smaller font and with their baseline at 0; the steps of the
    // arch below apply to them as well.
    const bool isRussian = frame_.state.databox["language"].stringOr("") == "russian";
    const std::string heading = frame_.translate(checkpoint().title);
    const std::vector<std::string> pieces = utf8Split(heading);
    Group& title = window.add<Group>();
    title_ = title;
    // Each piece stands where it would in the whole line, so that spaces and pairs of letters keep their widths.
    Text& measure = title.add<Text>(
        Text::Params{.font = kHeadingFont, .fontSize = (isRussian ? kRussianTitleFont : kTitleFont) * scroll.height});
    measure.isVisible = false;
    // Each call replaces the text of the hidden measure, so a width counts only for the font size
    // that the measure has at that moment.
    const auto widthOf = [&measure](const std::string& text) {
        measure.setText(text);
        return measure.width();
    };
    // A long name in some languages would run past the rolled ends or under the description: shrink the letters
    // until the centred line fits.
    const Bounds covering = description.localBounds();
    // Carries the upper left corner of the description's bounds through its tilt and position into
    // the window's coordinates, then takes it relative to the title's centre.
    const double openRight = description.localTransform().apply(Vec2{covering.xMin, covering.yMin}).x - centre.x;
    // The line is centred, so room on the right counts twice. With a scroll 450 wide and openRight
    // at 150, the rolled ends allow 360 but the description only 2 * (150 - 9) = 282, and the
    // smaller number wins.
    const double room = std::min(kTitleRoom * scroll.width, 2 * (openRight - kTitleClearance * scroll.width));
    if (const double whole = widthOf(heading); whole > room) measure.setFontSize(measure.fontSize() * room / whole);
    // Read back after the shrinking, so that the drawn letters have the size at which the measure
    // reckons their places.
    const double fontSize = measure.fontSize();
    const double n = static_cast<double>(pieces.size());
    // Longer headings start lower, since they have more steps to climb. With n = 10 the first
    // letter stands at -5.
    double baseline = isRussian ? 0 : n - kArchDepth;
    std::string line;
    double x = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        line += pieces[i];
        // The width of the line up to and including this piece gives the piece's right edge. If
        // "T" measures 20, "To" 36 and "o" alone 18, the "o" is centred at 36 - 9 = 27, which
        // keeps the pair's tighter fit.
        x = widthOf(line);
        const double pieceWidth = widthOf(pieces[i]);
        const double middle = x - pieceWidth / 2;
        // The shadow is added first, and the ink then lies over it, one unit further left and up.
        for (const auto& [offset, colour] : {std::pair{Vec2{}, kInkShadow}, std::pair{Vec2{-1, -1}, kInkColor}}) {
            title.add<Text>(Text::Params{.text = pieces[i],
                                         .position = Vec2{middle, baseline} + offset,
                                         .font = kHeadingFont,
                                         .fontSize = fontSize,
                                         .color = colour});
        }
        // The first letters step up, the middle ones stay level and the last step down. With n =
        // 10 the baseline rises after letters 1 to 3, from -5 to -10.1, holds for letters 4 to 6,
        // and comes down again from letter 7 on.
        const double twice = 2.0 * static_cast<double>(i + 1);
        if (twice < n - 3) baseline -= kArchStep;
        if (twice > n + 1) baseline += kArchStep;
    }
    // The letters were laid out from 0 to x, the width of the whole line, so a shift of half of it
    // centres them. An empty heading leaves x at 0.
    title.setPosition(centre - Vec2{x / 2, 0});
}

// Returns the holder, which buildWindow hands to addTitle for measuring and then brings to the
// front.
Group& LevelPopup::addDescription(Group& window) {
    const Size screen = frame_.screen.size();
    const Size scroll{kDescriptionScroll.width * screen.width, kDescriptionScroll.height * screen.height};
    Group& holder = window.add<Group>();
    description_ = holder;
    holder.setPosition({screen.width / 2 - 0.6 * scroll.width, -0.02 * screen.height});
    holder.rotation = kDescriptionTilt;
    holder.add<Image>("images/background/scroll.png", scroll);
    const Size room{kDescriptionView.width * scroll.width, kDescriptionView.height * scroll.height};
    auto& view = holder.add<WheelScrollView>(ScrollView::Params{.size = room, .horizontalScrollDisabled = true});
    descriptionView_ = view;
    Text& text = view.content().add<Text>(Text::Params{.text = frame_.translate(checkpoint().description),
                                                       .font = kDescriptionFont,
                                                       .fontSize = kDescriptionFontShare * scroll.height,
                                                       .color = kInkColor,
                                                       .width = kTextShare * room.width,
                                                       .align = TextAlign::Center});
    // Anchored at the middle of its top edge, so that a longer text grows downwards only and its
    // first line stays put.
    text.setAnchor(0.5, 0);
    text.setPosition({room.width / 2, kTextTop * room.height});
    // Valid only once the text is wrapped to its width. In a view 400 high the text starts at 32;
    // if it is 300 high, the Start button goes to 332 + 48 = 380.
    const double below = text.y + text.height();
    // The button belongs to the scrolled content, not to the window, so a long description pushes
    // it down instead of covering it.
    start_ = newDefaultButton(frame_, {.group = view.content(), .screenHeight = screen.height}, "Start",
                              {room.width / 2, below + kStartGap * room.height}, [this] { startSelectedLevel(); });
    return holder;
}

// The tilt is set on the holder, so heading, picture and view turn as one. The caller gets the
// holder to treat the panel as a whole and the view to fill it.
LevelPopup::Strip LevelPopup::addStrip(Group& window, std::string_view headingKey, Vec2 position, double tilt) {
    const Size screen = frame_.screen.size();
    const Size strip{kStrip.width * screen.width, kStrip.height * screen.height};
    Group& holder = window.add<Group>();
    holder.setPosition(position);
    holder.rotation = tilt;
    holder.add<Text>(Text::Params{.text = frame_.translate(headingKey),
                                  .position = {-0.25 * strip.width, -0.62 * strip.height},
                                  .font = kHeadingFont,
                                  .fontSize = 0.22 * strip.height,
                                  .color = kFontColor,
                                  .align = TextAlign::Center});
    holder.add<Image>("images/background/scroll_vertical.png", strip);
    auto& view = holder.add<WheelScrollView>(ScrollView::Params{
        .size = {kStripView.width * strip.width, kStripView.height * strip.height}, .verticalScrollDisabled = true});
    return {.holder = holder, .view = view};
}

void LevelPopup::addTowers(Group& strip) {
    // Has to agree with the view size that addStrip sets, or the pictures would no longer stand at
    // mid-height.
    const double height = kStripView.height * kStrip.height * frame_.screen.height();
    const double side = kPictureShare * kStrip.height * frame_.screen.height();
    // Starts half a side in, so that the first picture begins at the view's left edge. With a side
    // of 100 the centres fall at 50, 160 and 270.
    double x = side / 2;
    for (const ElementRow* row : towers_) {
        Image* picture = nullptr;
        // A picture file of its own goes before a sprite sheet. A row with neither is skipped
        // without advancing x, so it leaves no hole in the strip.
        if (!row->file_name.empty()) {
            picture = &strip.add<Image>(blockImagePath(row->file_name), square(side));
        } else if (row->sprite) {
            picture = &newSheetImg(strip, sprites_.sheet(*row->sprite), row->defaultFrame, square(side));
        }
        if (!picture) continue;
        picture->setPosition({x, height / 2});
        x += kPictureStep * side;
    }
}

// The close button stands at the bottom right, the two soul-crystal buttons at the top right.
// These two are 1.2 sides apart, which leaves a fifth of a side between them.
void LevelPopup::addCornerButtons(Group& window) {
    const Size screen = frame_.screen.size();
    const double side = kCornerButton * screen.height;
    const Vec2 corner{screen.width / 2, screen.height / 2};
    newCloseButton(frame_,
                   {.g = window, .size = side, .position = corner - Vec2{0.7 * side, 0.7 * side}, .onRelease = [this] {
                        exitPopup();
                    }});
    soulCrystal_ = window.add<Button>(frame_, {.position = {corner.x - 0.7 * side, -corner.y + 0.7 * side},
                                               .size = square(side),
                                               .defaultFile = "images/buttons/destroy_soulstone.png",
                                               .overIntensity = 0.3,
                                               .onRelease = [this] { onSoulCrystal(); }});
    max_ = window.add<Button>(frame_, {.position = {corner.x - 1.9 * side, -corner.y + 0.7 * side},
                                       .size = square(side),
                                       .defaultFile = "images/buttons/max_soulstone.png",
                                       .overIntensity = 0.3,
                                       .label = frame_.translate("Max"),
                                       .labelColor = Color::bytes(60, 230, 90),
                                       .fontSize = 0.3 * side,
                                       .onRelease = [this] { onMaxButton(); }});
}

void LevelPopup::addSpeedSwitch(Group& window) {
    const Size screen = frame_.screen.size();
    const double side = kCornerButton * screen.height;
    const Vec2 at{-screen.width / 2 + 0.7 * side, -screen.height / 2 + 0.7 * side};
    window.add<Button>(frame_, {.position = at,
                                .size = square(side),
                                .defaultFile = "images/buttons/speed_button.png",
                                .overIntensity = 0.3,
                                .onRelease = [this] { onSpeedSwitch(); }});
    speedText_ = window.add<Text>(Text::Params{.text = speedLabel(),
                                               .position = at + Vec2{0, 0.75 * side},
                                               .font = kButtonFont,
                                               .fontSize = 0.3 * side,
                                               .color = kFontColor,
                                               .align = TextAlign::Center});
    Group& notice = window.add<Group>();
    // Moves the centre by half the notice's own width, so that its left edge starts 0.7 of a side
    // from the button's centre, just clear of the button.
    notice.setPosition(at + Vec2{0.7 * side + kNoticeWidth * screen.width / 2, 0});
    notice.add<Image>("images/background/infoBG_rectangular.png", Size{kNoticeWidth * screen.width, 0.8 * side});
    speedNoticeText_ = notice.add<Text>(
        Text::Params{.font = kButtonFont, .fontSize = 0.28 * side, .color = kFontColor, .align = TextAlign::Center});
    // Starts hidden and without text; speedNotice_ and speedNoticeText_ are kept for showing and
    // filling it later.
    notice.isVisible = false;
    speedNotice_ = notice;
}

void LevelPopup::addLevelButtons(Group& window) {
    const Size screen = frame_.screen.size();
    const CheckpointTable& table = checkpoint();
    const size_t levels = table.levels.size();
    // One slot more than there are levels, so the boss-run button always has a place in the row.
    const double slots = std::max<double>(static_cast<double>(levels) + 1, kFewestButtonSlots);
    // The row keeps clear of the left margin and of the description's 0.35 of the width. On a 1000
    // by 600 screen 567 units remain; six slots of 94.5, less the gap, make buttons of 74.5.
    const double s =
        (screen.width - 0.02 * screen.width - 0.105 * screen.height - 0.35 * screen.width) / slots - kButtonGap;
    const double left = -screen.width / 2 + 0.02 * screen.width + s / 2;
    const double y = screen.height / 2 - 0.6 * s - kButtonGap;
    const size_t count = levels + (table.bossrun ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        // The boss run takes the index one past the last level. It must not be used on
        // table.levels, and onLevelButton receives it like any other.
        const bool isBoss = i == levels;
        Button::Params params{.position = {left + static_cast<double>(i) * (s + kButtonGap), y},
                              .size = square(s),
                              .defaultFile = "images/buttons/level_button.png",
                              .overIntensity = 0.3,
                              .toggleSizeMulti = kSelectedSize,
                              .onRelease = [this, i] { onLevelButton(i); }};
        if (!isBoss) {
            // A label such as "Tutorial" has a translation; numbers stand as they are.
            const std::string label = table.levels[i].label.value_or(std::to_string(i + 1));
            params.label = frame_.state.texts.find(label).value_or(label);
            params.labelColor = kInkColor;
            if (!table.levels[i].noshadow) params.labelShadow = kInkShadow;
            params.fontSize = 0.4 * s;
            params.writableSpace = kRoundLabelShare;
        }
        Button& button = window.add<Button>(frame_, std::move(params));
        if (isBoss) button.add<Image>("images/icons/boss.png", square(kBossShare * s));
        // Both lists grow together, so the same index finds a level's button and its check mark,
        // the boss run's included.
        buttons_.push_back(button);
        checks_.push_back(
            window.add<Image>("images/check.png", square(kCheckShare * s), button.position() - Vec2{0.4 * s, 0.4 * s}));
    }
}

}  // namespace drunvald
