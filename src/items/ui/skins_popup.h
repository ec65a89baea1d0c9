#pragma once

// The Skins button of a worn item's popup and the popup it opens: a grid of the looks the player owns for that kind
// of item. Tapping a look chooses it, or clears it when it was chosen, tells the server and closes the popup.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/ui/popup.h"
#include "items/cosmetics.h"
#include "items/ui/equip_button.h"

namespace drunvald {

class Button;
class SpriteCatalogue;

struct CosmeticsButtonParams {
    Group& g;
    const Item& item;
    Vec2 position;
    double size = 50;
    /// Twice the size when absent.
    std::optional<double> width{};
    /// Handed to the popup, which calls it when it closes.
    std::function<void()> update{};
    /// Plays the animated looks; without it the popup makes a catalogue of its own.
    SpriteCatalogue* sprites = nullptr;
};

/// The "Skins" button, or null when the item's kind has no skins.
Button* newCosmeticsButton(ItemWidgetServices services, const CosmeticsButtonParams& params);

struct CosmeticsPopupParams {
    Group& g;
    /// The skins table's key: the weapon subtype's or the item type's name.
    std::string cosmeticsSlot;
    /// The item type's name, under which the choice is kept.
    std::string itemType;
    /// The box of the choice: this one when given, else the adventure `adventureID` names, else the active one.
    StorageBox* advbox = nullptr;
    std::optional<int> adventureID{};
    /// Across from the screen's centre.
    double x = 0;
    std::function<void()> update{};
    bool show = false;
    SpriteCatalogue* sprites = nullptr;
};

/// One look that the popup offers: its code and its number in the code's whole list of looks.
struct OfferedLook {
    std::string code;
    int number = 0;
    const SkinLook* look = nullptr;

    std::string value() const { return skinChoiceText({code, number}); }
};

/// The owned looks of the key that suit the gender, in the order of the owned list and then of each code's looks.
std::vector<OfferedLook> offeredLooks(const SkinKey& key, std::string_view ownedList, Gender gender);

/// Whether any owned code has a look for the key that suits the gender.
bool ownsLookFor(const SkinKey& key, std::string_view ownedList, Gender gender);

/// The cells of the looks' grid, which fill the popup's width between its margins exactly.
struct LookGrid {
    int columns = 1;
    double cell = 0;
    double gap = 0;

    Vec2 centreOf(int index) const;  ///< From 1.
};
LookGrid lookGridFor(double popupWidth);

/// Chooses the look, or clears the choice when it is the chosen one; saves the box.
void toggleChosenLook(StorageBox& box, std::string_view itemType, std::string_view value);

class CosmeticsPopup : public Popup {
public:
    CosmeticsPopup(Group& parent, ItemWidgetServices services, CosmeticsPopupParams params, std::string ownedList);
    ~CosmeticsPopup() override;

    bool show();
    /// Both close a shown popup once: `update` is called and the popup goes.
    void hide();
    void exit() { hide(); }
    void dismiss() override { hide(); }
    void update() {}

    const std::vector<Ref<Button>>& lookButtons() const { return buttons_; }
    Button* closeButton() const { return close_.get(); }

private:
    void build(const std::vector<OfferedLook>& looks);
    void choose(const OfferedLook& look);
    /// The given catalogue, else one of the popup's own, made for the first animated look.
    SpriteCatalogue& sprites();

    ItemWidgetServices services_;
    CosmeticsPopupParams params_;
    StorageBox& box_;
    std::vector<Ref<Button>> buttons_;
    Ref<Button> close_;
    std::unique_ptr<SpriteCatalogue> ownSprites_;
};

/// The popup, or null when the player's owned list is unset.
CosmeticsPopup* newCosmeticsPopup(ItemWidgetServices services, CosmeticsPopupParams params);

}  // namespace drunvald
