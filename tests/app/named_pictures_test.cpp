/*
 * Checks the picture files against everything that names them: literals in the sources, table rows
 * and figure files. The first test scans the sources, takes complete paths as they stand and looks
 * up prefixes and patterns in dynamicPictures(), whose helpers spell out the files from the
 * tables. The tests after it look for different things that look alike, by file bytes, by picture
 * path or by icon layers. DRUNVALD_SOURCES and DRUNVALD_ASSETS must come from the build as paths.
 * Findings gather in sets, so one run reports all of them and not just the first.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "board/grid/element_row.h"
#include "combat/rows/projectile_items.h"
#include "guardian/rules/ability_table.h"
#include "items/cosmetics.h"
#include "items/item_icon.h"
#include "talents/talent_trees.h"

namespace drunvald {
namespace {

namespace fs = std::filesystem;

// These words go into file names as they stand, so their capitals matter wherever the file system
// tells them apart.
constexpr std::string_view kPaths[] = {"Builder", "Fighter", "Magician"};
constexpr std::string_view kGenders[] = {"female", "male"};
// The pictures are numbered from 0, so this count stands for soulstone_0 to soulstone_6.
constexpr int kOrbPictures = 7;

/// A picture path that the code names, with where it names it.
struct Named {
    // Either a complete path or only the beginning or pattern of one; isPattern() tells them
    // apart.
    std::string path;
    // Source file and line number, for the failure message.
    std::string where;
};

/// Every string literal below "images/" or "spriter/" in the game's sources.
std::vector<Named> literalsInSources() {
    // The folder must follow the opening quote directly, and the rest may be empty, so a bare
    // "images/" is found as a prefix. The scan knows nothing of C++: a path quoted in a comment
    // counts too.
    const std::regex literal(R"re("((?:images|spriter)/[^"]*)")re");
    std::vector<Named> found;
    for (const auto& entry : fs::recursive_directory_iterator(DRUNVALD_SOURCES)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        std::string line;
        // Reading line by line gives the line number, and means that a literal is found only if
        // both its quotes stand in one line.
        for (int number = 1; std::getline(file, line); ++number) {
            for (std::sregex_iterator match(line.begin(), line.end(), literal), end; match != end; ++match) {
                const std::string where =
                    entry.path().lexically_relative(DRUNVALD_SOURCES).generic_string() + ":" + std::to_string(number);
                found.push_back({(*match)[1].str(), where});
            }
        }
    }
    return found;
}

std::vector<std::string> pathAndGender(std::string_view prefix, std::string_view middle, std::string_view suffix) {
    std::vector<std::string> files;
    for (const std::string_view path : kPaths) {
        for (const std::string_view gender : kGenders) {
            files.push_back(std::string(prefix) + std::string(path) + std::string(middle) + std::string(gender) +
                            std::string(suffix));
        }
    }
    return files;
}

std::vector<std::string> portraits() {
    std::vector<std::string> files = pathAndGender("images/guardian/", "_portrait_", ".png");
    // Twelve portraits in all: each of the six has a selected variant beside the plain one.
    for (std::string& file : pathAndGender("images/guardian/", "_portrait_", "_selected.png")) files.push_back(file);
    return files;
}

std::vector<std::string> orbs() {
    std::vector<std::string> files;
    files.reserve(kOrbPictures);
    for (int picture = 0; picture < kOrbPictures; ++picture) {
        files.push_back("images/icons/soulstone_" + std::to_string(picture) + ".png");
    }
    return files;
}

std::vector<std::string> abilityPictures() {
    std::vector<std::string> files;
    // Uses the game's own function for the path, so a change to how the path is built is checked
    // here without further work.
    for (const AbilityRow& row : abilityTable()) files.push_back(abilityImagePath(row));
    return files;
}

std::vector<std::string> blockPictures() {
    std::vector<std::string> files;
    const auto addRows = [&files](const auto& rows) {
        for (const auto& row : rows) {
            // A row without a file name has no picture. Left in, it would give a path to no file
            // and be reported as missing.
            if (!row.file_name.empty()) files.push_back(blockImagePath(row.file_name));
        }
    };
    addRows(basicItems());
    addRows(advancedItems());
    return files;
}

std::vector<std::string> projectilePictures() {
    std::vector<std::string> files;
    for (const ProjectileItem& row : projectileItems()) {
        // Rows drawn by a sprite are left out, as no picture is expected for them in this folder.
        if (!row.sprite && !row.file_name.empty())
            files.push_back("images/projectiles/" + std::string(row.file_name) + ".png");
    }
    return files;
}

// Declared ahead of its definition because talentPictures() has to know which files exist while it
// builds its list.
bool isBaked(const std::string& path);

/// Every look of the skins table, as the skins popup shows it.
std::vector<std::string> skinLookPictures() {
    std::vector<std::string> files;
    for (const SkinKey& key : cosmetics()) {
        for (const SkinCode& code : key.codes) {
            // The table's file names bring their own extension, so only the folder is put before
            // them.
            for (const SkinLook& look : code.items) files.push_back("spriter/guardian/" + std::string(look.file));
        }
    }
    return files;
}

/// Each talent's own picture, or for a talent that has none the picture of the ability of its name.
std::vector<std::string> talentPictures() {
    std::vector<std::string> files;
    for (const GuardianPath path : {GuardianPath::Builder, GuardianPath::Fighter, GuardianPath::Magician}) {
        for (const TalentSubPath& subPath : talentTree(path)) {
            for (const TalentCell& cell : subPath.cells) {
                // The trees have empty cells, which hold no talent and so need no picture.
                if (cell.isEmpty()) continue;
                const std::string ability = "images/abilities/" + std::string(cell.name) + ".png";
                // The ability's picture wins if it exists. If neither file does, the talent's own
                // path goes into the list, so the failure names the file under images/talents/.
                files.push_back(isBaked(ability) ? ability
                                                 : "images/talents/" + std::string(guardianPathName(path)) + "/" +
                                                       std::string(cell.name) + ".png");
            }
        }
    }
    return files;
}

// These names are the stems of button files; withOver() adds the two endings.
std::vector<std::string> subPathStems() {
    std::vector<std::string> stems;
    for (const GuardianPath path : {GuardianPath::Builder, GuardianPath::Fighter, GuardianPath::Magician}) {
        for (const TalentSubPath& subPath : talentTree(path)) stems.emplace_back(subPath.name);
    }
    return stems;
}

// A braced list can't be deduced as a template argument, so the default type steps in for calls
// such as {"up", "down"}; a vector of strings is deduced as usual. Those two stems give four
// files: up.png, up-over.png, down.png and down-over.png, each after the prefix.
template <class Stems = std::initializer_list<std::string_view>>
std::vector<std::string> withOver(std::string_view prefix, const Stems& stems) {
    std::vector<std::string> files;
    for (const std::string_view stem : stems) {
        files.push_back(std::string(prefix) + std::string(stem) + ".png");
        files.push_back(std::string(prefix) + std::string(stem) + "-over.png");
    }
    return files;
}

/// What the code builds from a prefix or a pattern, spelt out. A new prefix or pattern must be added here.
std::map<std::string, std::vector<std::string>> dynamicPictures() {
    // A key must equal the literal in the sources character for character. It is looked up whole
    // and not as a beginning, so "images/buttons/" doesn't cover "images/buttons/button_", which
    // has an entry of its own.
    return {
        {"images/buttons/{}_{}.png", pathAndGender("images/buttons/", "_", ".png")},
        {"images/guardian/{}_portrait_{}{}", portraits()},
        {"images/guardian/", portraits()},
        {"images/icons/soulstone_{}.png", orbs()},
        {"images/abilities/", abilityPictures()},
        {"images/blocks/", blockPictures()},
        {"images/buttons/button_", withOver("images/buttons/button_", {"up", "down"})},
        {"images/buttons/sidebar_",
         withOver("images/buttons/sidebar_", {"music_on", "music_off", "sounds_on", "sounds_off"})},
        {"images/buttons/",
         [] {
             // This bare prefix serves several places in the code, so its list is put together
             // from several sources by a lambda that is called on the spot.
             std::vector<std::string> files = pathAndGender("images/buttons/", "_", ".png");
             for (std::string& file :
                  withOver("images/buttons/", {"map_selected", "map_deselected", "town_selected", "town_deselected",
                                               "chat_selected", "chat_deselected"})) {
                 files.push_back(file);
             }
             // The sub-path names come from the talent trees, so a renamed or added sub-path asks
             // for its two button pictures without a change here.
             for (std::string& file : withOver("images/buttons/", subPathStems())) files.push_back(file);
             files.push_back("images/buttons/greenflag.png");
             files.push_back("images/buttons/redflag.png");
             return files;
         }()},
        {"images/",
         {"images/icons/experience.png", "images/icons/level.png", "images/icons/diamond.png",
          "images/icons/health.png", "images/icons/coin.png", "images/buttons/spawnbutton.png"}},
        {"images/projectiles/", projectilePictures()},
        {"spriter/guardian/", skinLookPictures()},
        {"images/talents/", talentPictures()},
    };
}

// A missing file and a folder both give false, so a path that ends at a folder doesn't pass for a
// picture.
bool isBaked(const std::string& path) {
    return fs::is_regular_file(fs::path(DRUNVALD_ASSETS) / path);
}

bool isPattern(const std::string& path) {
    // A path is complete if it has no braces and ends in one of the three extensions.
    // "images/buttons/sidebar_" has no extension and so counts as a prefix. A file type not listed
    // here would be taken for a pattern and reported as unknown.
    return path.find("{}") != path.npos ||
           !(path.ends_with(".png") || path.ends_with(".jpg") || path.ends_with(".scml"));
}

TEST(NamedPictures, EveryPictureThatTheCodeNamesIsBaked) {
    const std::map<std::string, std::vector<std::string>> dynamic = dynamicPictures();
    std::set<std::string> missing;
    std::set<std::string> unknownPatterns;
    std::size_t checked = 0;
    const auto check = [&](const std::string& path, const std::string& where) {
        // Counts every mention, so a path named in two places counts twice, and if it is missing
        // it is listed with both places.
        ++checked;
        if (!isBaked(path)) missing.insert(path + "  (" + where + ")");
    };
    for (const Named& named : literalsInSources()) {
        if (!isPattern(named.path)) {
            check(named.path, named.where);
        } else if (const auto expansion = dynamic.find(named.path); expansion != dynamic.end()) {
            // Every file that the pattern can build is held to the place where the pattern stands,
            // since no literal names those files by themselves.
            for (const std::string& path : expansion->second) check(path, named.where);
        } else {
            // A pattern without an entry fails the test, or pictures built in a new way would go
            // unchecked.
            unknownPatterns.insert(named.path + "  (" + named.where + ")");
        }
    }
    // If the scan found nothing, both sets would be empty and the checks below would pass; this
    // lower bound keeps such a run from counting as a success.
    EXPECT_GT(checked, 250U) << "the scan of the sources found too little";
    EXPECT_THAT(missing, testing::IsEmpty());
    EXPECT_THAT(unknownPatterns, testing::IsEmpty()) << "spell out what these build in dynamicPictures()";
}

TEST(NamedPictures, EveryFileThatAFigureFileNamesIsBaked) {
    const std::regex fileEntry(R"re(<file [^>]*name="([^"]+)")re");
    std::set<std::string> missing;
    int figures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(DRUNVALD_ASSETS)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".scml") continue;
        ++figures;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        // Kept in a variable of its own because the matches point into it; iterating over the
        // result of str() directly would leave them pointing at a string already gone.
        const std::string content = text.str();
        for (std::sregex_iterator match(content.begin(), content.end(), fileEntry), end; match != end; ++match) {
            // A figure names its parts relative to its own folder and not to the root of the
            // assets: left_hand.png in a figure under spriter/guardian/ means
            // spriter/guardian/left_hand.png.
            const fs::path part = entry.path().parent_path() / (*match)[1].str();
            if (!fs::is_regular_file(part)) missing.insert(part.lexically_relative(DRUNVALD_ASSETS).generic_string());
        }
    }
    // Without any figure file the loop checks nothing, so at least one has to be found.
    EXPECT_GE(figures, 1);
    EXPECT_THAT(missing, testing::IsEmpty());
}

/// Pictures that are the same thing seen twice: a hand on either side, and the lock that a slot shows over its item.
const std::set<std::set<std::string>> kSamePictures = {
    {"spriter/guardian/left_hand.png", "spriter/guardian/right_hand.png"},
    {"spriter/guardian/left_hand_male.png", "spriter/guardian/right_hand_male.png"},
    {"images/buttons/padlock_locked.png", "images/buttons/padlock_locked_overlay.png"},
};

std::string fileBytes(const fs::path& path) {
    std::stringstream bytes;
    // Binary mode keeps the bytes as they are on every platform; text mode may translate line
    // ends, and the comparison of pictures would no longer be exact.
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

TEST(NamedPictures, NoTwoPicturesAreCopiesOfEachOther) {
    // The complete content is the key, so two files meet in one set only if they are equal byte
    // for byte. Pictures that look the same but are encoded differently aren't noticed.
    std::map<std::string, std::set<std::string>> filesByBytes;
    for (const auto& entry : fs::recursive_directory_iterator(DRUNVALD_ASSETS)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        filesByBytes[fileBytes(entry.path())].insert(entry.path().lexically_relative(DRUNVALD_ASSETS).generic_string());
    }
    std::set<std::set<std::string>> copies;
    for (const auto& [bytes, files] : filesByBytes) {
        // The group is compared as a whole with the permitted ones. The left and right hand pass
        // as a pair, but a third file with the same bytes makes another set, and all three are
        // reported.
        if (files.size() > 1 && !kSamePictures.contains(files)) copies.insert(files);
    }
    // Counts different contents and not files, as copies share one entry.
    EXPECT_GT(filesByBytes.size(), 500U);
    EXPECT_THAT(copies, testing::IsEmpty()) << "draw each its own picture, or name them in kSamePictures";
}

/// Towers and town buildings of different names each have a picture of their own; the levels of one tower share it.
TEST(NamedPictures, NoTwoTowersOrBuildingsShareAPicture) {
    std::map<std::string, std::set<std::string>> namesByPicture;
    for (const auto& rows : {basicItems(), advancedItems()}) {
        for (const ElementRow& row : rows) {
            // Rows that are neither tower nor building may share a picture. The names form a set,
            // so the levels of one tower, which bear the same name, count once.
            if ((row.tower || row.building) && !row.file_name.empty() && !row.name.empty())
                namesByPicture[blockImagePath(row.file_name)].insert(row.name);
        }
    }
    std::set<std::string> shared;
    for (const auto& [picture, names] : namesByPicture) {
        // More than one name under a picture means that different things share it; the message
        // lists them all.
        if (names.size() > 1) shared.insert(picture + ": " + testing::PrintToString(names));
    }
    EXPECT_GT(namesByPicture.size(), 10U);
    EXPECT_THAT(shared, testing::IsEmpty());
}

TEST(NamedPictures, EachAbilityHasItsOwnPicture) {
    std::set<std::string> pictures;
    for (const AbilityRow& row : abilityTable()) {
        // insert() reports false if an earlier ability already gave this path. Only paths are
        // compared here; equal bytes under two names are left to the test for copies.
        EXPECT_TRUE(pictures.insert(abilityImagePath(row)).second) << row.name;
        EXPECT_TRUE(isBaked(abilityImagePath(row))) << row.name;
    }
}

/// An item kind's icon as the bag draws it, without the badges and stars that a single item adds.
std::string iconOf(const Item& item) {
    // Joins image and frame of each layer in drawing order, so two icons are equal only if they
    // have the same layers in the same order.
    std::string icon;
    for (const ItemIconLayer& layer : itemIconLayers(item)) {
        icon += std::string(layer.image) + "#" + std::to_string(layer.frame) + " ";
    }
    return icon;
}

/// Each kind of item (a type with each of its class's subtypes) has an icon of its own, drawn in the alloy sheets.
TEST(NamedPictures, ItemsOfDifferentKindsHaveDifferentIcons) {
    // Read from the drawing beside the sources and not from the baked assets. If the file can't be
    // read, the text stays empty and every kind ends up in undrawn, so the test fails.
    std::stringstream sheets;
    sheets << std::ifstream(fs::path(DRUNVALD_SOURCES) / "../assets/items/sheets.svg").rdbuf();
    std::map<std::string, std::set<std::string>> kindsByIcon;
    std::set<std::string> undrawn;
    // The ids are taken to run from 1 without a gap: the first one without a type ends the loop.
    for (int typeID = 1; findItemType(typeID); ++typeID) {
        const ItemTypeRow& type = *findItemType(typeID);
        std::vector<std::optional<int>> subTypes;
        for (int id = 1; id <= countSubTypes(type.itemClass); ++id) subTypes.emplace_back(id);
        // A class without subtypes still gets one pass, with no subtype set, so that its type is
        // checked as well.
        if (subTypes.empty()) subTypes.emplace_back();
        for (const std::optional<int> subTypeID : subTypes) {
            const Item item{.typeID = typeID, .subTypeID = subTypeID};
            const ItemSubTypeRow* subType = item.subType();
            const std::string kind = std::string(type.name) + (subType ? "/" + std::string(subType->name) : "");
            // One frame stands for every recipe, and heavy and light armour of one type wear the same one.
            const bool sameLook = type.itemClass == ItemClass::Recipe ||
                                  (type.itemClass == ItemClass::Armour && subType && subType->sheetStartCount == 0);
            // Kinds meant to look alike are booked under one label, so their common icon keeps a
            // single entry. The type's name stays in the label, so two armour types that share an
            // icon are still reported.
            kindsByIcon[iconOf(item)].insert(sameLook ? std::string(type.name) + "/one look" : kind);
            // The closing quote belongs to the search: without it, frame 1 would be found in the
            // text for frame 12 and pass as drawn.
            if (sheets.str().find("frame==" + std::to_string(itemSheetFrame(item)) + "\"") == std::string::npos)
                undrawn.insert(kind + " (frame " + std::to_string(itemSheetFrame(item)) + ")");
        }
    }
    std::set<std::string> shared;
    for (const auto& [icon, kinds] : kindsByIcon) {
        if (kinds.size() > 1) shared.insert(icon + ": " + testing::PrintToString(kinds));
    }
    EXPECT_GT(kindsByIcon.size(), 30U);
    EXPECT_THAT(shared, testing::IsEmpty());
    EXPECT_THAT(undrawn, testing::IsEmpty());
}

}  // namespace
}  // namespace drunvald
