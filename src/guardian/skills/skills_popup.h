#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guardian/rules/ability_table.h"
#include "items/ui/item_selection_popup.h"

namespace drunvald {

class AbilityPopup;
class Button;
class Frame;
class Guardian;
class Image;
class Shade;
class Text;
class WheelScrollView;

/// Whether the ability's types hold the word ("spell", "frost" ...); false for no ability.
bool checkForType(const Ability* ability, std::string_view typeName);

/// The word that the rune subtypes use for the element of a spell ("fire", "frost", "arcane"); empty for others.
std::string_view runeElementWord(const Ability& ability);

/// The rune subtype that the second rune hint looks for: frost 2, arcane 3, anything else 1.
int runeHintSubtype(const Ability& ability);

/// "Fireball_rune1": the adventure key of a spell's socket, from 1.
std::string runeSocketKey(std::string_view abilityName, int socket);

/// One line of a spell's values in the rune popup: the label's text key, the number (a missing one is 0) and what
/// follows it.
struct AbilityValueLine {
    enum class Unit { None, Seconds, Percent };
    std::string_view label;
    double value = 0;
    Unit unit = Unit::None;
};

/// The rune popup's value lines of a spell; range and area only where they are above 0. None for other abilities.
std::vector<AbilityValueLine> abilityValueLines(const Ability& skill);

/// The value with one decimal and its unit: "8.5 Seconds", "12.0 %".
std::string abilityValueText(const Frame& frame, const AbilityValueLine& line);

/// What a tap on a socket does.
enum class SocketTapAction { Nothing, OpenRuneItem, ChooseRune };
SocketTapAction socketTapAction(bool usable, bool holdsRune, bool otherPlayerStats);

/// The centre of socket k (1 to 6) around the ability's picture, for a socket of edge `d`.
Vec2 runeSocketOffset(int socket, double d);

struct SkillsPopupParams {
    Group& g;
    double x = 0;
    AdventureId adventureID = 1;
    Guardian& guardian;
    /// The opener's refresh, called after a rune has changed.
    std::function<void()> update;
    /// Another player's guardian: looked at, never changed.
    bool otherPlayerStats = false;
    std::function<void()> close;
};

/// The shared frame of both popups: the background, the scroll view, the bottom bar and its close button. Shown over
/// a shade that ignores taps, off the popup stack, so that only the close button closes it.
class SkillsFrame : public Group {
public:
    SkillsFrame(Group& parent, ItemSelectionServices services, const SkillsPopupParams& params);

    /// Lays the shade into the opener's group and brings the popup before it.
    void showOverShade();
    void exitPopup();
    Button* closeButton() const { return closeButton_.get(); }

protected:
    StorageBox& adventure() const;

    ItemSelectionServices services_;
    Group& g_;
    Guardian& guardian_;
    AdventureId adventureID_;
    std::function<void()> update_;
    std::function<void()> close_;
    bool otherPlayerStats_;
    Size panel_;
    Group* content_ = nullptr;
    WheelScrollView* scroll_ = nullptr;
    Ref<Shade> shade_;
    bool isClosed_ = false;
    Ref<Button> closeButton_;

private:
    void buildFrame();
};

/// The guardian's available abilities, each a picture with its translated name; a tap opens that ability's rune
/// popup.
class AbilitySelectionPopup : public SkillsFrame {
public:
    AbilitySelectionPopup(Group& parent, ItemSelectionServices services, SkillsPopupParams params);

    /// Rebuilds the rows from the guardian's abilities.
    void update();
    /// Closes itself and answers false when the guardian has no ability.
    bool show();

    int itemCount() const { return static_cast<int>(rows_.size()); }
    /// What a tap on the ability's picture does: its rune popup, shown. Null for a name that the guardian lacks.
    AbilityPopup* openAbility(std::string_view name);
    /// The row's picture, which takes the tap; null for an ability without a row.
    Image* picture(std::string_view name) const;

private:
    struct Row {
        Ref<Group> group;
        std::string name;
        Ref<Image> picture;
    };
    std::vector<Row> rows_;
};

/// The skills list, built and filled, hidden until `show`.
AbilitySelectionPopup& newAbilityselectionPopup(ItemSelectionServices services, SkillsPopupParams params);

struct AbilityPopupParams {
    SkillsPopupParams base;
    /// The ability shown, as the guardian's list had it when it was tapped.
    Ability item;
};

/// One ability in full: name, picture, current values and description, and for a spell the six rune sockets of
/// which the first few take runes.
class AbilityPopup : public SkillsFrame {
public:
    AbilityPopup(Group& parent, ItemSelectionServices services, AbilityPopupParams params);

    /// Recomputes the guardian, takes its new record of the ability and redraws values and sockets.
    void update();
    bool show();

    /// A socket: a frame with a rune stone, and the rune's background and icon while it holds one.
    struct Socket {
        Group* group = nullptr;
        Image* border = nullptr;
        Image* runeStone = nullptr;
        /// The socket's key in the adventure box.
        std::string slot;
        /// What the socket shows; empty at first.
        std::string itemString;
        std::optional<Item> item;
        Ref<Image> bg;
        Ref<Group> image;
        bool usable = false;
    };

    const std::optional<Ability>& skill() const { return skill_; }
    int usableSockets() const { return usableSockets_; }
    const std::vector<Socket>& hexagons() const { return hexagons_; }
    const Text* valueNames() const { return guardianStatsNames_; }
    const Text* values() const { return guardianStatsValues_; }
    /// What a tap on socket k (from 1) does; tests and the socket's touch go through it alike.
    void tapSocket(int socket);

private:
    void buildContent();
    void buildSockets(Vec2 centre);
    void refreshValues();
    void refreshSocket(Socket& socket);
    void showRuneHint();

    Ability item_;
    double d_ = 0;
    std::optional<Ability> skill_;
    int usableSockets_ = 0;
    std::vector<Socket> hexagons_;
    Text* guardianStatsNames_ = nullptr;
    Text* guardianStatsValues_ = nullptr;
    Text* abilityDesc_ = nullptr;
};

/// The rune popup of one ability, hidden until `show`.
AbilityPopup& newAbilityPopup(ItemSelectionServices services, AbilityPopupParams params);

}  // namespace drunvald
