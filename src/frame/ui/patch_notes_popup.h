#pragma once

#include "frame/ui/popup_answers.h"
#include "frame/ui/wheel_scroll_view.h"

namespace drunvald {

/// One line of the patch notes as it is shown: tabs indent it, and "- " makes it a bullet.
struct PatchNoteLine {
    std::string text;
    int level = 0;
    bool isBullet = false;
};

PatchNoteLine readPatchNoteLine(std::string_view line);

/// What is new in this version, on a parchment that scrolls. The notes come from "version_info/version <version>.txt",
/// else from "version_info/version patchnotes.txt"; without either the popup closes at once.
class PatchNotesPopup : public Popup {
public:
    struct Params {
        /// OK calls the first of these that is given.
        Button::Callback onButtonYes, onButtonOK;
    };

    PatchNotesPopup(Group& parent, Frame& frame, Params params);

    /// Reads the notes anew.
    void show();

    /// The version whose notes are shown: the application's, or "patchnotes". Empty before `show`.
    const std::string& version() const { return version_; }
    WheelScrollView& notes() const { return notes_; }

private:
    std::optional<std::vector<std::string>> readNotes();
    void fill(const std::vector<std::string>& lines);
    /// Gives the height that the line takes.
    double addLine(const PatchNoteLine& line, double top);

    Frame& frame_;
    Size size_;
    WheelScrollView& notes_;
    std::string version_;
};

/// The menu's own showing of the notes: once for each version of the game, which is remembered even when there are no
/// notes to show. Gives the notes when they are up.
PatchNotesPopup* showNewPatchNotes(Group& parent, Frame& frame);

}  // namespace drunvald
