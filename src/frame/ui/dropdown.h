#pragma once

#include <vector>

#include "frame/ui/button.h"

namespace drunvald {

/// A choice among a few entries, kept in a storage box under one key. The head shows the chosen entry; releasing it
/// opens the list downwards beneath it. A dropdown made later shows the stored choice.
class Dropdown : public Button {
public:
    struct Entry {
        std::string label;
        /// What the box holds when this entry is chosen.
        Value boxId;
    };

    struct Params {
        /// Of the screen's width.
        std::optional<double> width;
        /// Of the width.
        std::optional<double> height;
        Vec2 position;
        StorageBox* box = nullptr;
        std::string boxKey;
        std::string defaultText;
        std::vector<Entry> list;
        /// Asked before a choice is stored: only true accepts it, so that a screen can refuse it.
        std::function<bool(const Value& boxId)> onRelease;
    };

    Dropdown(Group& parent, Frame& frame, Params params);

    bool isOpen() const { return isToggled(); }
    const std::vector<Ref<Button>>& dropdownList() const { return dropdownList_; }
    /// Shows the entry that the box holds now.
    void updateLabel() { setLabel(headText(params_)); }

private:
    struct Geometry {
        Size size;
        double fontSize;
    };

    static Geometry geometryOf(const Frame& frame, const Params& params);
    static std::string headText(const Params& params);

    void addEntries(Frame& frame, Geometry geometry);
    void toggleList();
    void setListShown(bool shown);
    void choose(const Entry& entry);

    Params params_;
    std::vector<Ref<Button>> dropdownList_;
};

}  // namespace drunvald
