/*
 * A head button opens and closes a column of entry buttons, and a chosen entry's value goes into
 * the storage box. The entries are added to the head's own parent, not to the head, and are held
 * by Ref. Whether the list is open is kept only in the head's toggle state, so setToggle and
 * setListShown have to be called together.
 */
#include "frame/ui/dropdown.h"

namespace drunvald {
namespace {

constexpr double kDefaultWidthShare = 0.1;
constexpr double kDefaultHeightShare = 0.2;
constexpr double kFontShare = 0.4;
constexpr double kWritableSpace = 0.7;

}  // namespace

// Static, because the base class needs the result before params_ exists. A given width or height
// is used as it stands; only the defaults are shares. A screen 1000 wide gives 100 by 20 with a
// font of 8.
Dropdown::Geometry Dropdown::geometryOf(const Frame& frame, const Params& params) {
    const double width = params.width.value_or(kDefaultWidthShare * frame.screen.width());
    const double height = params.height.value_or(kDefaultHeightShare * width);
    return {.size = {width, height}, .fontSize = kFontShare * height};
}

std::string Dropdown::headText(const Params& params) {
    if (!params.box || params.boxKey.empty()) return "Selection";
    const Value& stored = (*params.box)[params.boxKey];
    // The first match wins if two entries share a value. A stored value that no entry has shows
    // defaultText.
    for (const Entry& entry : params.list) {
        if (entry.boxId == stored) return entry.label;
    }
    return params.defaultText;
}

// The base is initialised before params_, so its arguments can still read params before the move.
Dropdown::Dropdown(Group& parent, Frame& frame, Params params)
    : Button(parent, frame,
             {.position = params.position,
              .size = geometryOf(frame, params).size,
              .defaultFile = "images/buttons/dropdown_main.png",
              .toggleFile = "images/buttons/dropdown_opened.png",
              .label = headText(params),
              .fontSize = geometryOf(frame, params).fontSize,
              .writableSpace = kWritableSpace,
              .onRelease = [this] { toggleList(); }}),
      params_(std::move(params)) {
    addEntries(frame, geometryOf(frame, params_));
}

void Dropdown::addEntries(Frame& frame, Geometry geometry) {
    Group& group = *parent();
    for (size_t index = 0; index < params_.list.size(); ++index) {
        const Entry& entry = params_.list[index];
        const double offset = static_cast<double>(index + 1) * geometry.size.height;
        // Entry 0 lies one height below the head, entry 1 two. The callback keeps the index and
        // looks the entry up in params_.list on release.
        auto& button = group.add<Button>(frame, {.position = position() + Vec2{0, offset},
                                                 .size = geometry.size,
                                                 .defaultFile = "images/buttons/dropdown_element.png",
                                                 .label = entry.label,
                                                 .fontSize = geometry.fontSize,
                                                 .writableSpace = kWritableSpace,
                                                 .onRelease = [this, index] { choose(params_.list[index]); }});
        button.isVisible = false;
        dropdownList_.emplace_back(button);
    }
}

void Dropdown::toggleList() {
    const bool opens = !isToggled();
    setToggle(opens);
    setListShown(opens);
}

void Dropdown::setListShown(bool shown) {
    for (const auto& entry : dropdownList_) {
        // An entry button may be gone already.
        if (!entry) continue;
        entry->isVisible = shown;
        // Brings the list above whatever was added to the group after it.
        if (shown) entry->toFront();
    }
}

void Dropdown::choose(const Entry& entry) {
    // Without a box, a key, a value or a callback, the release does nothing and the list stays
    // open.
    if (!params_.box || params_.boxKey.empty() || entry.boxId.isNull() || !params_.onRelease) return;
    // entry lies in params_.list, so it too may be read after the callback only while self still
    // holds.
    const Ref<Dropdown> self = this;
    // The screen may rebuild itself when it accepts, so the dropdown may be gone afterwards.
    if (!params_.onRelease(entry.boxId) || !self) return;
    params_.box->set(params_.boxKey, entry.boxId);
    setLabel(entry.label);
    setToggle(false);
    setListShown(false);
}

}  // namespace drunvald
