/*
 * Shows the patch notes of a version as headed, indented text on a scrolling parchment. The
 * constructor builds only the parchment, the scroll view and the OK button; `show` looks for a
 * notes file and lays out its text. Each line is first parsed by `readPatchNoteLine` and then
 * placed by `addLine`, whose returned height moves the next line down. `showNewPatchNotes` wraps
 * this for the menu and uses the stored settings to show a version once.
 */
#include "frame/ui/patch_notes_popup.h"

#include <algorithm>

#include "frame/state/string_operations.h"

namespace drunvald {
namespace {

constexpr std::string_view kFallbackVersion = "patchnotes";
constexpr std::string_view kBullet = "- ";
/// A line of this many bytes or fewer is a gap or a mark of its own, and lines up with nothing.
constexpr size_t kShortLine = 2;

/// Shares of the parchment. The notes stop short of the rollers, which would otherwise cover their lowest line.
constexpr Size kNotesShare{0.82, 0.76};
constexpr double kFirstLineDown = 0.06;
constexpr double kHeadingSize = 0.08;
constexpr double kLineSize = 0.06;
constexpr double kIndent = 0.05;
constexpr double kButtonDown = 0.55;
constexpr Size kButtonSize{0.22, 0.08};
/// Each level of indent makes the text this much smaller.
constexpr double kLevelShrink = 0.15;
/// In content units: the notes stay readable on a small screen.
constexpr double kSmallestHeading = 20;
constexpr double kSmallestLine = 12;
constexpr double kSmallestBullet = 15;
/// Of the notes' width, on either side.
constexpr double kMargin = 0.03;

std::string pathOf(std::string_view version) {
    return "version_info/version " + std::string(version) + ".txt";
}

}  // namespace

// Tabs are counted before the bullet is looked for, so "\t\t- New map" gives level 2, a bullet and
// "New map". A tab after the dash stays in the text.
PatchNoteLine readPatchNoteLine(std::string_view line) {
    // The notes are split at "\n" alone, so a file with Windows line ends leaves this character
    // behind.
    if (line.ends_with('\r')) line.remove_suffix(1);
    PatchNoteLine read;
    while (line.starts_with('\t')) line.remove_prefix(1), ++read.level;
    read.isBullet = line.starts_with(kBullet);
    if (read.isBullet) line.remove_prefix(kBullet.size());
    read.text = line;
    return read;
}

PatchNotesPopup::PatchNotesPopup(Group& parent, Frame& frame, Params params)
    : Popup(parent, frame.screen, frame.popups),
      frame_(frame),
      size_{frame.screen.width() * 0.7, frame.screen.height() * 0.8},
      notes_(add<WheelScrollView>({.size = {size_.width * kNotesShare.width, size_.height * kNotesShare.height},
                                   .horizontalScrollDisabled = true})) {
    // The scroll view was already added in the initialiser list, so the parchment has to go to the
    // back or it would cover the notes.
    add<Image>("images/background/scroll.png", size_).toBack();
    closesOnTapOutside = true;
    addPopupButton(*this, frame,
                   {.position = {0, kButtonDown * size_.height},
                    .size = {kButtonSize.width * size_.width, kButtonSize.height * size_.height},
                    .label = frame.translate("OK"),
                    .fontSize = kLineSize * size_.height,
                    .onRelease = params.onButtonYes ? std::move(params.onButtonYes) : std::move(params.onButtonOK)});
}

void PatchNotesPopup::show() {
    const std::optional<std::string> notes = readNotes();
    // Leaves before `Popup::show`, so neither a shade nor a stack entry is made. `hide` removes
    // the popup and still calls `onClose`.
    if (!notes) return hide();
    Popup::show();
    fill(*notes);
}

std::optional<std::string> PatchNotesPopup::readNotes() {
    const Folder& resources = frame_.state.system.resources;
    for (const std::string_view version : {std::string_view(kApplicationVersion), kFallbackVersion}) {
        if (std::optional<std::string> notes = resources.read(pathOf(version))) {
            // Set only once a file was read, because the heading prints it.
            version_ = version;
            return notes;
        }
    }
    return std::nullopt;
}

void PatchNotesPopup::fill(std::string_view notes) {
    Group& content = notes_.content();
    // A second `show` would otherwise lay its lines over those of the first.
    content.removeChildren();
    const double fontSize = std::max(kSmallestHeading, kHeadingSize * size_.height);
    auto& heading = content.add<Text>({.text = "Version " + version_,
                                       .position = {notes_.width() / 2, kFirstLineDown * size_.height},
                                       .font = kInfotextFont,
                                       .fontSize = fontSize,
                                       .color = kInkColor});
    heading.anchorY = 0;
    // Leaves half a heading's height free below it: a heading at 40 that is 30 high puts the first
    // line at 85.
    double top = heading.y + heading.height() * 1.5;
    for (const std::string& line : splitString(notes, "\n")) top += addLine(readPatchNoteLine(line), top);
    // The extra half view lets the last line be scrolled up to about the middle.
    notes_.setScrollHeight(top + notes_.height() / 2);
    notes_.scrollToTop();
}

// The dash is made for every line, even one without a bullet, because its width decides where the
// text starts.
double PatchNotesPopup::addLine(const PatchNoteLine& line, double top) {
    Group& content = notes_.content();
    const double level = line.level;
    const double bulletSize = std::max(kSmallestBullet, kLineSize * size_.height);
    const double indent = kIndent * size_.width * level;
    // A bullet's dash stands left of its text; the dash of the first level must still be on the parchment.
    auto& mark = content.add<Text>(
        {.text = std::string(kBullet), .font = kInfotextFont, .fontSize = bulletSize, .color = kInkColor});
    const double left = kMargin * notes_.width() + mark.width() + indent;
    // The text ends one margin before the right edge. With notes 820 wide, a popup 1000 wide, a
    // dash of 20 and level 1, `left` is 24.6 + 20 + 50 = 94.6 and the width 700.8.
    const double width = notes_.width() * (1 - kMargin) - left;
    auto& text =
        content.add<Text>({.text = line.text,
                           .position = {left, top},
                           .font = kInfotextFont,
                           .fontSize = std::max(kSmallestLine, kLineSize * size_.height * (1 - kLevelShrink * level)),
                           .color = kInkColor,
                           .width = width});
    text.setAnchor(0, 0);
    mark.setAnchor(1, 0);
    mark.setPosition({left, top});
    // Tested before the bullet, on the text without its tabs and dash, so a bullet with a text
    // this short loses its dash too.
    if (line.text.size() <= kShortLine) {
        mark.remove();
    } else if (!line.isBullet) {
        mark.isVisible = false;
        // Plain text starts where a dash of the same level would, which puts it left of the
        // bullets' text.
        text.x -= mark.width();
    }
    return text.height();
}

PatchNotesPopup* showNewPatchNotes(Group& parent, Frame& frame) {
    const std::string version(frame.state.versionString());
    StorageBox& settings = frame.state.databox;
    if (settings["lastPatchnotesDisplay"].stringOr("") == version) return nullptr;
    // Stored before anything is shown, so the version counts as seen even if the popup closes at
    // once.
    settings.set("lastPatchnotesDisplay", version);
    auto& notes = parent.add<PatchNotesPopup>(frame, {});
    notes.show();
    // `hide` has removed the popup when no notes were found.
    return notes.exists() ? &notes : nullptr;
}

}  // namespace drunvald
