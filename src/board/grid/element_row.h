#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/grid/element_ids.h"
#include "board/grid/sprite_kind.h"
#include "engine/core/color.h"

namespace drunvald {

/// An extra animation on an element's cell: a lava blob, or a sprite.
struct ElementAnimation {
    bool lava = false;
    std::optional<SpriteKind> sprite;
    double x_p_offset = 0;  ///< In cells, from the centre.
    double y_p_offset = 0;
    double sizeMulti = 1;       ///< In cells.
    bool topAnimation = false;  ///< Drawn above the units.
    bool centered = false;      ///< Otherwise it jumps about the cell.
    bool noRestart = false;
    double incRotation = 0;
    std::optional<Color> color;
    std::optional<Color> color2;  ///< Adds a second, faster copy.
};

/// The part of a cell, in fractions from its top left corner, in which an overlay's lava may bubble up.
struct SubAnimationArea {
    double x1 = 0;
    double x2 = 1;
    double y1 = 0;
    double y2 = 1;
};

enum class AttackType { Projectile = 1, Support = 2 };

/// The columns that only towers have.
struct TowerColumns {
    int lvl = 1;  ///< Added to the guardian's level for the hit chance.
    double damage = 0;
    double range = 0;  ///< In cells.
    double speed = 1;  ///< Seconds between attacks.
    AttackType attackType = AttackType::Projectile;
    std::optional<ElementId> projectileID;
    std::optional<ElementId> stunProjectileID;
    double stunchance = 0;
    double ignoreArmourChance = 0;
    double poisoning = 0;
    int extraProjectiles = 0;
    double frenzy = 0;  ///< Chance per volley.
    double armourbreak = 0;
    bool ignoreProjBuffs = false;  ///< Takes none of the guardian's bonuses for arrows.
    bool targetingMode = false;
    double animationTimeScale = 1;
    double projOffsetX = 0;  ///< In cells.
    double projOffsetY = 0;
    std::vector<ElementId> auraIDs;
    bool allowRageDump = false;
};

struct RecipeSpec {
    int typeID = 0;
    int subTypeID = 0;
    int rarityID = 0;
    int alloyID = 0;
};

/// The columns that only the town's production buildings have.
struct BuildingColumns {
    int inputInv = 0;
    std::optional<int> outputInv;  ///< No slots at all when the earnings go straight to the diamond balance.
    bool recipeInv = false;
    std::vector<RecipeSpec> recipeSpecifications;
    bool upgradeRecipeOnLevelUp = false;
    bool sellItems = false;
    bool tradingInput = false;
    bool disenchant = false;
    bool inventoryIncreaseByRank = false;
    std::string_view fusion;  ///< The item type that it fuses; empty for none.
    std::optional<int> subfusion;
    std::string_view fusionName;  ///< Shown through `translate`.
};

/// What the player must have done before a row can be built.
struct Requirement {
    enum class Kind { Never, Always, Win };
    Kind kind = Kind::Never;
    std::string_view key;  ///< For a win: the level id, "d" and the lowest difficulty that counts.
};

/// One kind of thing that can stand on a cell: terrain, a path tile, a building spot, a tower or a town building.
struct ElementRow {
    ElementId id = 0;
    std::string file_name;             ///< See `blockImagePath`; empty for none.
    std::optional<SpriteKind> sprite;  ///< The figure, used instead of the picture. Its sheet serves for buttons.
    int defaultFrame = 1;
    std::string shadow;
    std::optional<ElementAnimation> animation;
    std::optional<SubAnimationArea> subanimation;
    std::optional<double> feet_offset_multi;
    bool in_unit_group = false;  ///< Sorted with the units instead of lying under them.
    bool touch = false;
    bool guardianSpawn = false;
    bool guardianPath = false;  ///< Open to the guardian although monsters cannot enter.
    std::vector<ElementId> upgrades;
    bool upgradeInTown = false;
    std::optional<ElementId> costID;
    bool cannot_be_sold = false;
    std::optional<double> cTime;
    double rot = 0;
    std::optional<ElementId> sub;
    std::optional<ElementId> subX;
    std::string name;  ///< Translation keys, as the next two; empty for none.
    std::string additionalInfo;
    std::string description;
    Requirement req;
    std::optional<TowerColumns> tower;
    std::optional<BuildingColumns> building;

    bool isSupportTower() const { return tower && tower->attackType == AttackType::Support; }
};

/// A picture laid over a cell, under its element.
struct SubItemRow {
    ElementId id = 0;
    std::string file_name;
    bool lava = false;     ///< Bubbles, where the element has a `subanimation` area.
    bool no_unit = false;  ///< Stays on the ground when its element stands among the units.
    std::optional<double> feet_offset_multi;
};

/// A price in the battle's metal or in diamonds, and the build time in milliseconds.
struct CostRow {
    ElementId id = 0;
    std::optional<double> metalScraps;
    std::optional<double> diamonds;
    std::optional<double> cTime;
};

/// Terrain, path, spawn and exit tiles and the two building spots, in the order of the editor's palette.
std::span<const ElementRow> basicItems();
/// Towers, then town buildings.
std::span<const ElementRow> advancedItems();
std::span<const SubItemRow> subItems();
std::span<const CostRow> costs();

/// Each finder gives null for an absent id and for one without a row.
const ElementRow* findItemByID(std::optional<ElementId> id);
const ElementRow* findAdvItemByID(std::optional<ElementId> id);
const SubItemRow* findSubItemByID(std::optional<ElementId> id);
const CostRow* findCostByID(std::optional<ElementId> id);

/// The asset path of a row's `file_name` or `shadow`.
std::string blockImagePath(std::string_view fileName);

}  // namespace drunvald
