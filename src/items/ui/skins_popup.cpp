/*
 * Creates a button that, when released, checks whether the player owns a fitting look for the
 * item's skin key, and opens either a popup with a grid of those looks or an alert. The looks come
 * from matching the owned codes against the key's table and the gender kept in a storage box.
 * Choosing one changes the box, then asks for an upload, then closes the popup. The button reads
 * the owned list afresh at each release, while an open popup keeps the looks it was built with.
 */
#include "items/ui/skins_popup.h"

#include <cmath>

#include "combat/sprites/sprite_catalogue.h"
#include "engine/stage/scroll_view.h"
#include "frame/ui/alert_popup.h"
#include "frame/ui/button.h"
#include "frame/ui/standard_buttons.h"
#include "frame/ui/wheel_scroll_view.h"
#include "items/item_keys.h"
#include "online/arrangement_upload.h"

namespace drunvald {
namespace {

constexpr std::string_view kOwnedKey = "cosmetics";
constexpr std::string_view kLookFolder = "spriter/guardian/";
constexpr std::string_view kLookBackground = "images/items/itemBG_cosmetic.png";
constexpr std::string_view kLookFrame = "images/items/itemBox.png";
constexpr std::string_view kNoSkinsText = "Sorry, you don't own cosmetics of this type yet.";

constexpr double kButtonWidthShare = 2;  ///< Of the button's size, when no width is given.
constexpr double kButtonFontShare = 0.6;

constexpr double kWidthShare = 0.5;  ///< Of the screen.
constexpr double kHeightShare = 0.8;
constexpr double kBarShare = 0.17;  ///< Of the popup's width.
constexpr double kBarMargin = 15;
constexpr double kCloseShare = 0.6;  ///< Of the bar's height.
constexpr double kGridMargin = 15;
constexpr double kWantedCell = 80;
constexpr double kWantedGap = 2;
constexpr double kLookPictureShare = 0.8;  ///< Of the cell.

// Any value but the female name, an absent one included, counts as male.
Gender genderOf(const StorageBox& box) {
    return box["gender"].stringOr("") == genderName(Gender::Female) ? Gender::Female : Gender::Male;
}

StorageBox& choiceBox(GameState& state, const CosmeticsPopupParams& params) {
    if (params.advbox) return *params.advbox;
    return params.adventureID ? state.advbox.slot(*params.adventureID) : state.advbox.active();
}

// Relies on the kinds being numbered from 0 without gaps. For an unknown name it yields nothing,
// and `build` then draws the still picture.
std::optional<SpriteKind> spriteKindNamed(std::string_view factory) {
    for (int kind = 0; kind < kSpriteKindCount; ++kind) {
        if (factoryName(static_cast<SpriteKind>(kind)) == factory) return static_cast<SpriteKind>(kind);
    }
    return std::nullopt;
}

}  // namespace

// Codes that the key's table lacks are skipped. The number counts over the code's whole list, not
// over the looks that pass the gender test: when the first of two looks is unsuitable, the second
// is still offered as number 2, so a stored choice means the same look for either gender. The
// results point into `key`, which must outlive them.
std::vector<OfferedLook> offeredLooks(const SkinKey& key, std::string_view ownedList, Gender gender) {
    std::vector<OfferedLook> looks;
    for (const std::string& code : ownedSkinCodes(ownedList)) {
        const SkinCode* skin = key.find(code);
        if (!skin) continue;
        for (size_t index = 0; index < skin->items.size(); ++index) {
            const SkinLook& look = skin->items[index];
            if (lookSuits(look, gender)) looks.push_back({code, static_cast<int>(index) + 1, &look});
        }
    }
    return looks;
}

bool ownsLookFor(const SkinKey& key, std::string_view ownedList, Gender gender) {
    return !offeredLooks(key, ownedList, gender).empty();
}

// Takes as many columns as fit at the wanted size, at least one, then widens the cells to whole
// pixels and spreads the remainder over the gaps. A popup 512 wide has 482 of room: 5 columns,
// cells of floor(96.4) - 2 = 94 and a gap of 2 + (482 - 480) / 5 = 2.4, so that 5 * 96.4 makes 482
// again.
LookGrid lookGridFor(double popupWidth) {
    const double room = popupWidth - 2 * kGridMargin;
    LookGrid grid;
    grid.columns = std::max(1, static_cast<int>(std::floor(room / (kWantedCell + kWantedGap))));
    grid.cell = std::floor(room / grid.columns) - kWantedGap;
    grid.gap = kWantedGap + (room - (grid.cell + kWantedGap) * grid.columns) / grid.columns;
    return grid;
}

// Column and row count from 1, so taking off a half gives the middle of a cell's pitch. With 5
// columns and a pitch of 96.4, look 7 is in column 2, row 2, at 15 + 1.5 * 96.4 = 159.6 both ways.
Vec2 LookGrid::centreOf(int index) const {
    const int column = (index - 1) % columns + 1;
    const int row = (index - 1) / columns + 1;
    const double pitch = cell + gap;
    return {kGridMargin + (column - 0.5) * pitch, kGridMargin + (row - 0.5) * pitch};
}

void toggleChosenLook(StorageBox& box, std::string_view itemType, std::string_view value) {
    const bool isChosen = chosenLook(box, itemType) == value;
    box.set(chosenLookKey(itemType), isChosen ? Value() : Value(std::string(value)));  // a plain write saves
}

// `box_` is chosen from the member `params_`, since the argument has been moved from by then; this
// needs `params_` to stay declared before `box_`. A slot name that no skin key carries gives a
// popup without looks.
CosmeticsPopup::CosmeticsPopup(Group& parent, ItemWidgetServices services, CosmeticsPopupParams params,
                               std::string ownedList)
    : Popup(parent, services.frame.screen, services.frame.popups),
      services_(services),
      params_(std::move(params)),
      box_(choiceBox(services.frame.state, params_)) {
    closesOnTapOutside = true;
    onClose = params_.update;  // the shade's tap closes it too
    const SkinKey* key = nullptr;
    for (const SkinKey& each : cosmetics()) {
        if (each.key == params_.cosmeticsSlot) key = &each;
    }
    build(key ? offeredLooks(*key, ownedList, genderOf(box_)) : std::vector<OfferedLook>{});
}

// Defined here because the header only forward-declares SpriteCatalogue, and destroying the
// unique_ptr needs the full type.
CosmeticsPopup::~CosmeticsPopup() = default;

SpriteCatalogue& CosmeticsPopup::sprites() {
    if (params_.sprites) return *params_.sprites;
    if (!ownSprites_) ownSprites_ = std::make_unique<SpriteCatalogue>();
    return *ownSprites_;
}

void CosmeticsPopup::build(const std::vector<OfferedLook>& looks) {
    Frame& frame = services_.frame;
    const Size screen = frame.screen.size();
    const Size view{kWidthShare * screen.width, kHeightShare * screen.height};
    const double bar = kBarShare * view.width;
    const Vec2 centre{params_.x, 0};
    add<Image>("images/background/bagBackground.png", view, centre);
    auto& scroll = add<WheelScrollView>(ScrollView::Params{
        .position = centre, .size = view, .scrollHeight = 2 * view.height, .horizontalScrollDisabled = true});
    const LookGrid grid = lookGridFor(view.width);
    const std::string chosen = chosenLook(box_, params_.itemType);
    for (size_t index = 0; index < looks.size(); ++index) {
        const OfferedLook& look = looks[index];
        // The handler holds a copy of the look, since the list it comes from lasts only as long as
        // the constructor runs.
        Button& button =
            scroll.content().add<Button>(frame, Button::Params{.position = grid.centreOf(static_cast<int>(index) + 1),
                                                               .size = square(grid.cell),
                                                               .defaultFile = std::string(kLookBackground),
                                                               .onRelease = [this, look] { choose(look); }});
        const double pictureEdge = kLookPictureShare * grid.cell;
        DisplayObject* picture = nullptr;
        const std::optional<SpriteKind> sprite =
            look.look->sprite.empty() ? std::nullopt : spriteKindNamed(look.look->sprite);
        if (sprite) {
            picture = &sprites().make(*sprite, button, {.size = pictureEdge});
        } else {
            picture = &button.add<Image>(std::string(kLookFolder) + std::string(look.look->file), square(pictureEdge));
        }
        Image& boxFrame = button.add<Image>(kLookFrame, square(grid.cell));
        button.addSensitivityElement(*picture);
        button.addSensitivityElement(boxFrame);
        button.setToggle(chosen == look.value());
        buttons_.emplace_back(button);
    }
    // On a screen 1200 by 800 the view is 600 wide and the bar 0.17 * 600 = 102 high, centred at
    // 400 - 117 / 2 = 341.5, which leaves half the margin, 7.5, beyond it.
    const Vec2 barCentre{params_.x, screen.height / 2 - (kBarMargin + bar) / 2};
    add<Image>("images/background/bottomBarBackground.png", Size{view.width, bar}, barCentre);
    const double close = kCloseShare * bar;
    close_ = newCloseButton(frame, {.g = *this,
                                    .size = close,
                                    .position = {params_.x + view.width / 2 - kBarMargin - close / 2, barCentre.y},
                                    .onRelease = [this] { hide(); }});
}

// The box is written before the upload is requested, and closing comes last because the popup goes
// with it.
void CosmeticsPopup::choose(const OfferedLook& look) {
    toggleChosenLook(box_, params_.itemType, look.value());
    services_.upload.updateLookUpTable({.sendIfChanged = true, .forceSend = true});
    hide();
}

bool CosmeticsPopup::show() {
    Popup::show();
    return true;
}

void CosmeticsPopup::hide() {
    if (isVisible) Popup::hide();
}

CosmeticsPopup* newCosmeticsPopup(ItemWidgetServices services, CosmeticsPopupParams params) {
    const Value& owned = services.frame.state.lookupTable[kOwnedKey];
    if (owned.isNull()) return nullptr;
    // The group and the flag are read before `params` is moved into the popup.
    Group& g = params.g;
    const bool showNow = params.show;
    auto& popup = g.add<CosmeticsPopup>(services, std::move(params), owned.toText());
    if (showNow) popup.show();
    return &popup;
}

Button* newCosmeticsButton(ItemWidgetServices services, const CosmeticsButtonParams& params) {
    const SkinKey* key = skinKeyFor(params.item);
    if (!key) return nullptr;
    Frame& frame = services.frame;
    const std::string itemType(params.item.type().name);
    // Runs after this call has returned, so it captures copies of what it needs and not `params`,
    // which holds the item only by reference.
    auto onRelease = [services, key, itemType, update = params.update, sprites = params.sprites] {
        Frame& frame = services.frame;
        GameState& state = frame.state;
        const std::string owned = state.lookupTable[kOwnedKey].stringOr("");
        Group* scene = frame.engine.scenes.current();
        if (!scene) return;
        if (!ownsLookFor(*key, owned, genderOf(state.advbox.active()))) {
            scene->add<AlertPopup>(frame, {.alertText = frame.translate(kNoSkinsText)}).show();
            return;
        }
        // No box is passed on, so the popup uses the active one, whose gender was tested just
        // above.
        newCosmeticsPopup(services, {.g = *scene,
                                     .cosmeticsSlot = std::string(key->key),
                                     .itemType = itemType,
                                     .update = update,
                                     .show = true,
                                     .sprites = sprites});
    };
    return &params.g.add<Button>(
        frame, Button::Params{.position = params.position,
                              .size = {params.width.value_or(kButtonWidthShare * params.size), params.size},
                              .defaultFile = "images/buttons/checkboxUnselected.png",
                              .label = frame.translate("Skins"),
                              .labelColor = kFontColor,
                              .font = kButtonFont,
                              .fontSize = kButtonFontShare * params.size,
                              .onRelease = std::move(onRelease)});
}

}  // namespace drunvald
