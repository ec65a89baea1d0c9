/*
 * Holds the fixed tables of towers and town buildings and hands them out as one read-only span of
 * rows. Small builder functions turn short positional figures into full rows, filling in what a
 * family shares, such as text keys, pictures and requirement kinds. Rows refer to each other, to
 * costs, to projectiles and to auras by id alone, so an id changed in one place must be changed
 * wherever it is named. The tables are built on the first call of `advancedItems` and live until
 * the program ends.
 */
#include "board/grid/auras.h"
#include "board/grid/element_row.h"

namespace drunvald {
namespace {

using Ids = std::vector<ElementId>;
using Rows = std::vector<ElementRow>;

constexpr ElementId kArrow = 4001;
constexpr ElementId kRock = 4006;
constexpr ElementId kStunBolt = 4007;
constexpr ElementId kBomb = 4010;
constexpr ElementId kBuildingCost = 3101;
constexpr std::string_view kAlways;

// Rows marked `kAlways` get the kind `Always`; another key, such as "spidercaves1d0", gets the
// kind `Win` and is kept as the thing to be won.
Requirement requirement(std::string_view key) {
    return {key == kAlways ? Requirement::Kind::Always : Requirement::Kind::Win, key};
}

// Filled by position in the tower table, so the order of the fields is part of the table's format.
// {1, 11, 1.5, 2.4, 3, -0.25} reads as level 1, damage 11, range 1.5, speed 2.4, animation scale 3
// and vertical projectile offset -0.25. Two `double` fields that changed places would still
// compile and would silently swap their columns.
struct TowerFigures {
    int lvl;
    double damage;
    double range;
    double speed;
    double animationTimeScale;
    double projOffsetY;
};

/// `special` holds the columns that set the tower apart.
ElementRow shooter(ElementId id, SpriteKind sprite, std::string_view req, TowerFigures figures, ElementId projectile,
                   ElementId cost, Ids upgrades, TowerColumns special = {}) {
    constexpr double kBowOffset = 0.25;
    // The special columns are the starting point and the common figures are written over them. A
    // level, damage, range, speed, animation scale, projectile or offset set in `special` is
    // therefore lost; only the other columns survive.
    TowerColumns tower = std::move(special);
    tower.lvl = figures.lvl;
    tower.damage = figures.damage;
    tower.range = figures.range;
    tower.speed = figures.speed;
    tower.animationTimeScale = figures.animationTimeScale;
    tower.projectileID = projectile;
    // Only arrows start off to the side, by 0.25; rocks and bombs start at 0.
    tower.projOffsetX = projectile == kArrow ? kBowOffset : 0;
    tower.projOffsetY = figures.projOffsetY;
    // Both text keys come from the id: 1001 gives "name_1001" and "desc_1001". The picture comes
    // from `sprite`, so no file name is set.
    return {.id = id,
            .sprite = sprite,
            .upgrades = std::move(upgrades),
            .costID = cost,
            .name = "name_" + std::to_string(id),
            .additionalInfo = "desc_" + std::to_string(id),
            .req = requirement(req),
            .tower = std::move(tower)};
}

struct SupportFigures {
    int lvl;
    double range;
    double speed;
};

// Also filled by position. {0.05, 1} gives an arc of one colour, as `color2` stays empty; {-0.35,
// 2, 5} gives one with colours 2 and 5. The numbers go to `supportColor`, so they must lie between
// 1 and 10.
struct SupportArc {
    double yOffset;
    int color;
    std::optional<int> color2;
};

// The level picks the picture and the name, while the description follows the id. Towers 1008,
// 1009 and 1010 are all level 2, so they share "tower/support_tower_lvl2" and "name_sup_2" but
// have the descriptions "desc_1008", "desc_1009" and "desc_1010". A new level needs a picture and
// a name text of its own. Damage and projectile are left at their defaults, since what these
// towers give comes from `auras`.
ElementRow support(ElementId id, std::string_view req, SupportFigures figures, Ids auras, ElementId cost,
                   SupportArc arc, Ids upgrades) {
    constexpr double kArcSize = 0.185;
    const std::string level = std::to_string(figures.lvl);
    return {.id = id,
            .file_name = "tower/support_tower_lvl" + level,
            .shadow = "tower/tower_shadow",
            .animation = {{.sprite = SpriteKind::SupportArc,
                           .y_p_offset = arc.yOffset,
                           .sizeMulti = kArcSize,
                           .topAnimation = true,
                           .centered = true,
                           .noRestart = true,
                           .color = supportColor(arc.color),
                           .color2 = arc.color2 ? std::optional(supportColor(*arc.color2)) : std::nullopt}},
            .upgrades = std::move(upgrades),
            .costID = cost,
            .name = "name_sup_" + level,
            .additionalInfo = "desc_" + std::to_string(id),
            .req = requirement(req),
            .tower = {{.lvl = figures.lvl,
                       .range = figures.range,
                       .speed = figures.speed,
                       .attackType = AttackType::Support,
                       .auraIDs = std::move(auras),
                       .allowRageDump = true}}};
}

// clang-format off
Rows towerRows() {
    using enum SpriteKind;
    // Presets for the last column of the table. `shooter` takes its special columns by value, so
    // one preset can serve several rows.
    const TowerColumns aimed = {.targetingMode = true};
    const TowerColumns thrown = {.ignoreProjBuffs = true};
    // The chance is a fraction: `stuns(0.075)` means 7.5 %. These towers get `targetingMode` as
    // well, like the sniper towers that they are upgraded from.
    const auto stuns = [](double chance) { return TowerColumns{.stunProjectileID = kStunBolt, .stunchance = chance, .targetingMode = true}; };
    const auto pierces = [](double chance) { return TowerColumns{.ignoreArmourChance = chance, .targetingMode = true}; };
    // Sets `ignoreProjBuffs` like `thrown`, which the rock towers before them in the upgrade path
    // use.
    const auto breaks = [](double armour) { return TowerColumns{.armourbreak = armour, .ignoreProjBuffs = true}; };
    // The `upgrades` lists form the upgrade paths: 1001 leads to 1003, then to 1005, which
    // branches to 1030, 1033 and 1036. The cost id follows the step on the path and not the level:
    // 1024, 1025 and 1026 are all level 4 but cost 3004, 3005 and 3006. Nothing is inherited along
    // a path, so each row states its full figures. A support tower's list must repeat the auras of
    // the tower before it: 1008 has 4101 and 4102, and 1011 adds 4106 to both.
    return {
        //      id    figure                  requirement          lvl dmg  range speed anim y      shot    cost  upgrades
        shooter(1001, ArcherTowerLvl1,        kAlways,             {1, 11,  1.5,  2.4, 3,   -0.25}, kArrow, 3001, {1003}),
        shooter(1003, ArcherTowerLvl2,        "spidercaves1d0",    {2, 22,  1.75, 1.7, 3,   -0.25}, kArrow, 3002, {1005}),
        shooter(1005, ArcherTowerLvl3,        "spidercaves3d0",    {3, 25,  1.75, 1,   2,   -0.25}, kArrow, 3003, {1030, 1033, 1036}),
        shooter(1002, SniperTowerLvl1,        kAlways,             {1, 20,  2.5,  5.5, 5,   -0.25}, kArrow, 3001, {1004}, aimed),
        shooter(1004, SniperTowerLvl2,        "spidercaves2d0",    {2, 40,  3,    4,   5,   -0.25}, kArrow, 3002, {1006}, aimed),
        shooter(1006, SniperTowerLvl3,        "spidercaves5d0",    {3, 70,  3.2,  3.5, 4,   -0.25}, kArrow, 3003, {1024, 1027}, aimed),

        //      id    requirement            lvl range speed auras                           cost  arc: y, colours upgrades
        support(1007, "spidercaves1d0",      {1, 1.5, 3},   {4101},                         3001, {0.05, 1},      {1008, 1009, 1010}),
        support(1008, "spidercaves4d0",      {2, 1.6, 3},   {4101, 4102},                   3002, {-0.15, 2},     {1011, 1012}),
        support(1009, "magmachambers1d0",    {2, 1.6, 3},   {4101, 4103},                   3002, {-0.15, 3},     {1014}),
        support(1010, "spidercaves4d0",      {2, 1.6, 0.7}, {4101, 4104},                   3002, {-0.15, 4},     {1015}),
        support(1011, "spidercavesBossd0",   {3, 1.7, 3},   {4101, 4102, 4106},             3003, {-0.35, 2, 5},  {}),
        support(1012, "icypath4d0",          {3, 1.7, 3},   {4101, 4102, 4107},             3003, {-0.35, 2, 6},  {}),
        support(1014, "magmachambersBossd0", {3, 1.7, 3},   {4101, 4103, 4109},             3003, {-0.35, 3, 7},  {1017}),
        support(1015, "frostyvalley3d0",     {3, 1.7, 3},   {4101, 4104, 4112},             3003, {-0.35, 4, 8},  {}),
        support(1017, "thundertemple4d0",    {4, 1.8, 3},   {4101, 4103, 4109, 4110},       3004, {-0.35, 7, 9},  {1018}),
        support(1018, "sunnyhills4d0",       {5, 1.8, 3},   {4101, 4103, 4109, 4110, 4111}, 3005, {-0.35, 9, 10}, {}),

        shooter(1021, RockTowerLvl1,          kAlways,             {1, 12,  1.2,  8,   2.5, -0.35}, kRock,  3001, {1022}, thrown),
        shooter(1022, RockTowerLvl2,          "spidercaves3d0",    {2, 20,  1.35, 7,   2.5, -0.35}, kRock,  3002, {1023}, thrown),
        shooter(1023, RockTowerLvl3,          "spidercavesBossd0", {3, 35,  1.5,  6,   2.5, -0.35}, kRock,  3003, {1039}, thrown),
        shooter(1024, CrossbowTowerLvl1,      "darktunnel4d0",     {4, 90,  3.2,  3.4, 3,   -0.25}, kArrow, 3004, {1025}, stuns(0.05)),
        shooter(1025, CrossbowTowerLvl2,      "darktunnel4d1",     {4, 110, 3.2,  3.3, 3,   -0.3},  kArrow, 3005, {1026}, stuns(0.075)),
        shooter(1026, CrossbowTowerLvl3,      "darktunnel4d2",     {4, 130, 3.2,  3.2, 3,   -0.35}, kArrow, 3006, {},     stuns(0.1)),
        shooter(1027, MusketeerTowerLvl1,     "thepassageBossd0",  {4, 90,  3.2,  3.4, 3,   -0.25}, kArrow, 3004, {1028}, pierces(0.3)),
        shooter(1028, MusketeerTowerLvl2,     "thepassageBossd1",  {4, 110, 3.2,  3.3, 3,   -0.3},  kArrow, 3005, {1029}, pierces(0.45)),
        shooter(1029, MusketeerTowerLvl3,     "thepassageBossd2",  {4, 130, 3.2,  3.2, 3,   -0.35}, kArrow, 3006, {},     pierces(0.6)),
        shooter(1030, SwamplandTowerLvl1,     "wetmeadows4d0",     {4, 25,  1.75, 1,   2,   -0.25}, kArrow, 3004, {1031}, {.poisoning = 0.05}),
        shooter(1031, SwamplandTowerLvl2,     "wetmeadows4d1",     {4, 25,  1.75, 1,   2,   -0.25}, kArrow, 3005, {1032}, {.poisoning = 0.1}),
        shooter(1032, SwamplandTowerLvl3,     "wetmeadows4d2",     {4, 25,  1.75, 1,   2,   -0.25}, kArrow, 3006, {},     {.poisoning = 0.15}),
        shooter(1033, DarkforestTowerLvl1,    "deepwoods5d0",      {4, 20,  1.75, 1,   2,   -0.25}, kArrow, 3004, {1034}, {.extraProjectiles = 1}),
        shooter(1034, DarkforestTowerLvl2,    "deepwoods5d1",      {4, 20,  1.75, 1,   2,   -0.25}, kArrow, 3005, {1035}, {.extraProjectiles = 2}),
        shooter(1035, DarkforestTowerLvl3,    "deepwoods5d2",      {4, 20,  1.75, 1,   2,   -0.25}, kArrow, 3006, {},     {.extraProjectiles = 3}),
        shooter(1036, SnowberserkerTowerLvl1, "iceplateauBossd0",  {4, 30,  1.75, 1,   2,   -0.25}, kArrow, 3004, {1037}, {.frenzy = 0.04}),
        shooter(1037, SnowberserkerTowerLvl2, "iceplateauBossd1",  {4, 35,  1.75, 1,   2,   -0.25}, kArrow, 3005, {1038}, {.frenzy = 0.07}),
        shooter(1038, SnowberserkerTowerLvl3, "iceplateauBossd2",  {4, 40,  1.75, 1,   2,   -0.25}, kArrow, 3006, {},     {.frenzy = 0.1}),
        shooter(1039, BombTowerLvl1,          "thecore4d0",        {4, 40,  1.6,  5.5, 2.5, -0.35}, kBomb,  3004, {1040}, breaks(10)),
        shooter(1040, BombTowerLvl2,          "thecore4d1",        {5, 45,  1.65, 5,   2.5, -0.35}, kBomb,  3005, {1041}, breaks(15)),
        shooter(1041, BombTowerLvl3,          "thecore4d2",        {6, 50,  1.7,  4.5, 2.5, -0.35}, kBomb,  3006, {},     breaks(20)),
    };
}
// clang-format on

ElementRow building(ElementId id, std::string_view picture, BuildingColumns columns) {
    // Buildings made here share one cost id and are available from the start. Their text goes into
    // `description`, where the tower rows use `additionalInfo`.
    return {.id = id,
            .file_name = "town/" + std::string(picture),
            .costID = kBuildingCost,
            .name = "name_" + std::to_string(id),
            .description = "desc_" + std::to_string(id),
            .req = requirement(kAlways),
            .building = std::move(columns)};
}

constexpr int kBaseSlots = 4;

// `more` brings the extra columns of a building, such as the alchemist's fusion. The four columns
// assigned here win over whatever `more` holds for them, so a different `outputInv` passed in
// would have no effect.
BuildingColumns crafts(std::vector<RecipeSpec> recipes, BuildingColumns more = {}) {
    more.outputInv = kBaseSlots;
    more.recipeInv = true;
    more.recipeSpecifications = std::move(recipes);
    more.upgradeRecipeOnLevelUp = true;
    return more;
}

/// A building that works through the items put into it, one at a time.
BuildingColumns processes(BuildingColumns job) {
    // Only the input side is set here. A building that also hands items back must bring its own
    // `outputInv`, as the trading post and the disenchanter do; the market passes none.
    job.inputInv = kBaseSlots;
    job.inventoryIncreaseByRank = true;
    return job;
}

// Starts as an ordinary building and then replaces the generated keys "name_1504" and "desc_1504"
// with plain text.
ElementRow tradingPost() {
    ElementRow row = building(1504, "mulestation", processes({.outputInv = kBaseSlots, .tradingInput = true}));
    row.name = "East Mountain Trading Company";
    row.description =
        "Outposts of the East Mountain Trading Company collect leftover items from battlefields. Building the outpost "
        "for the company in your town allows you to claim some of those items as tax.";
    return row;
}

Rows townRows() {
    // The hall entries bypass `building()`, so they carry just an id and a picture: cost, texts,
    // requirement and building columns keep their defaults.
    return {
        {.id = kNpcHallId, .file_name = "town/npc_hall"},
        building(1501, "weaponsmith", crafts({{15, 4, 2, 1}, {15, 7, 7, 1}})),
        building(1502, "armoursmith", crafts({{15, 1, 2, 1}, {15, 2, 2, 1}})),
        building(1503, "market", processes({.sellItems = true})),
        tradingPost(),
        building(1505, "alchemist",
                 crafts({{15, 6, 7, 1}}, {.fusion = "Material", .subfusion = 1, .fusionName = "Magic Crystal"})),
        building(1506, "mageguild", crafts({{15, 5, 2, 1}}, {.fusion = "Recipe", .fusionName = "Blueprint"})),
        building(1507, "tailor", crafts({{15, 3, 2, 1}, {15, 8, 7, 1}})),
        building(1508, "disenchanter", processes({.outputInv = kBaseSlots, .disenchant = true})),
        {.id = 1511, .file_name = "town/hall_of_ancestors_1"},
        {.id = 1512, .file_name = "town/hall_of_ancestors_2"},
        {.id = 1513, .file_name = "town/hall_of_ancestors_3"},
        {.id = 1514, .file_name = "town/hall_of_ancestors_4"},
    };
}

}  // namespace

std::span<const ElementRow> advancedItems() {
    // The vector is filled once, on the first call, and is not changed afterwards, so spans and
    // row pointers taken from it stay valid. Towers come first and town rows after them.
    static const Rows rows = [] {
        Rows all = towerRows();
        for (ElementRow& row : townRows()) all.push_back(std::move(row));
        return all;
    }();
    return rows;
}

}  // namespace drunvald
