/*
 * Checks that the text keys the game names have an entry for each language in the translation
 * files. One helper reads those files into a map from key to languages; two others gather the
 * wanted keys, one by scanning the sources with regular expressions, the other by walking the
 * game's tables and checkpoints. The fixture holds the map, compares a list of wanted keys with it
 * and reports the misses together. The tests also demand a minimum number of keys, because an
 * empty list would pass the comparison unnoticed.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "board/grid/element_row.h"
#include "combat/rows/monster_items.h"
#include "content/content_library.h"
#include "engine/system/folder.h"
#include "frame/state/texts.h"
#include "guardian/rules/ability_table.h"
#include "items/bag_filters.h"
#include "items/catalogue.h"
#include "source_scan.h"
#include "talents/talent_trees.h"

namespace drunvald {
namespace {

namespace fs = std::filesystem;

/// A text key that the game can ask for, with where it comes from.
struct Wanted {
    std::string key;
    std::string where;
};

/// Each key of the translation files, with the languages that it has.
std::map<std::string, std::set<std::string_view>> translationKeys() {
    std::map<std::string, std::set<std::string_view>> keys;
    for (const auto& entry : fs::directory_iterator(fs::path(DRUNVALD_ASSETS) / "translations")) {
        std::ifstream file(entry.path());
        std::string line;
        // Points at the set of the last header read. Inserting into a std::map moves no existing
        // element, so the pointer stays good while the map grows. It starts at null for each file,
        // so lines before the first header count for nothing.
        std::set<std::string_view>* current = nullptr;
        while (std::getline(file, line)) {
            if (line.starts_with('[') && line.ends_with(']')) {
                // A key that stands in several files gets one shared set, so its languages may be
                // spread over them.
                current = &keys[line.substr(1, line.size() - 2)];
                continue;
            }
            for (const Language& language : kLanguages) {
                if (current && line.starts_with(language.linePrefix)) current->insert(language.linePrefix);
            }
        }
    }
    return keys;
}

/// The whole-text keys that the sources hand to the lookup: literals and named constants of the same file. A literal
/// that is glued to something with + or indexes a box is not a key of its own.
std::vector<Wanted> keysInSources() {
    const std::regex call(R"re(\b(translate|texts\.find|texts_\.find)\()re");
    // Group 1 takes what stands before the opening quote: the start of the arguments, a character
    // other than a bracket, blank or plus, or the bracket of an index. That bracket is matched and
    // dropped further down instead of being refused here: in box["a"], "b" a refusal would let the
    // search start at the quote that closes "a" and take the text between the two literals for a
    // key.
    const std::regex literal(R"re((^|[^\[\s+]\s*|\[)"((?:[^"\\]|\\.)+)"(?!\s*\+))re");
    const std::regex constant(R"re(\b(k[A-Z]\w*)\s*=\s*"((?:[^"\\]|\\.)*)")re");
    const std::regex constantUse(R"re(\bk[A-Z]\w*\b(?!\s*\+))re");
    std::vector<Wanted> found;
    forEachSource([&](const std::string& file, const std::string& text) {
        std::map<std::string, std::string> constants;
        // Constants are gathered before the calls are looked at, so one defined below its use is
        // found too. The map starts empty for each source, which keeps equal names in two files
        // apart.
        for (std::sregex_iterator match(text.begin(), text.end(), constant), end; match != end; ++match) {
            constants[(*match)[1].str()] = (*match)[2].str();
        }
        for (std::sregex_iterator match(text.begin(), text.end(), call), end; match != end; ++match) {
            const std::string arguments(bracketed(text, match->position() + match->length()));
            const std::string where = placeIn(file, text, match->position());
            // Each literal in the arguments counts, so both branches of a choice such as won ? "A"
            // : "B" are wanted.
            for (std::sregex_iterator key(arguments.begin(), arguments.end(), literal); key != end; ++key) {
                if ((*key)[1].str() != "[") found.push_back({(*key)[2].str(), where});
            }
            for (std::sregex_iterator use(arguments.begin(), arguments.end(), constantUse); use != end; ++use) {
                if (const auto value = constants.find(use->str()); value != constants.end())
                    found.push_back({value->second, where});
            }
        }
    });
    return found;
}

/// The family of a level id, which a tower's requirement shows by its name: "thepassage" of "thepassage3d0" and of
/// "thepassageBossd1".
std::string_view levelFamily(std::string_view levelKey) {
    // A search without a match gives npos, the largest value, so the smaller position wins. In
    // "thepassage3d0" the digit is at 10 and "Boss" is absent; in "thepassageBossd1" they are at
    // 15 and 10; both leave ten characters. An id with neither stays whole.
    return levelKey.substr(0, std::min(levelKey.find_first_of("0123456789"), levelKey.find("Boss")));
}

/// The keys that the game's tables and campaign files name.
std::vector<Wanted> keysInContent() {
    std::vector<Wanted> found;
    // Empty keys are dropped, so a row may leave a text out. The key is copied, so the view passed
    // in need not outlive the call.
    const auto add = [&found](std::string_view key, std::string where) {
        if (!key.empty()) found.push_back({std::string(key), std::move(where)});
    };
    for (const AbilityRow& row : abilityTable()) {
        add(row.name, "ability");
        add(abilityDescriptionKey(row), "ability " + std::string(row.name));
    }
    for (const auto& rows : {basicItems(), advancedItems()}) {
        for (const ElementRow& row : rows) {
            add(row.name, "element");
            add(row.description, "element " + row.name);
            add(row.additionalInfo, "element " + row.name);
            if (row.req.kind == Requirement::Kind::Win) add(levelFamily(row.req.key), "requirement of " + row.name);
        }
    }
    for (const MonsterItem& row : monsterItems()) add(row.name, "monster");
    for (const GuardianPath path : {GuardianPath::Builder, GuardianPath::Fighter, GuardianPath::Magician}) {
        add(guardianPathName(path), "guardian path");
        for (const TalentSubPath& subPath : talentTree(path)) {
            add(subPath.name, "talent tree");
            for (const TalentCell& cell : subPath.cells)
                add(cell.isEmpty() ? "" : cell.name, "talent of " + std::string(subPath.name));
        }
    }
    // The ids are expected to run from 1 without a gap, since the loop ends at the first id that
    // finds nothing.
    for (int id = 1; findItemType(id); ++id) add(findItemType(id)->name, "item type");
    for (int id = 1; findItemRarity(id); ++id) add(findItemRarity(id)->name, "item rarity");
    for (const ItemClass itemClass : {ItemClass::Armour, ItemClass::Accessory, ItemClass::Weapon, ItemClass::Consumable,
                                      ItemClass::Rune, ItemClass::Material, ItemClass::Recipe}) {
        for (int id = 1; id <= countSubTypes(itemClass); ++id) add(getSubTypeByClass(itemClass, id)->name, "subtype");
    }
    for (const ItemStatRow& stat : allItemStats()) add(statLabelKey(stat.name), "item stat");
    for (const BagFilterRow& row : bagFilters()) {
        if (row.group != BagFilterGroup::Spacer) add(row.label, "bag filter");
    }
    const DiskFolder folder(DRUNVALD_ASSETS);
    ContentLibrary library(folder);
    for (int number = 0; number <= kLastCheckpoint; ++number) {
        const CheckpointTable& checkpoint = library.checkpoint(number);
        add(checkpoint.title, "checkpoint " + std::to_string(number));
        add(checkpoint.description, "checkpoint " + std::to_string(number));
    }
    return found;
}

class NamedTexts : public testing::Test {
protected:
    void expectAllKnown(const std::vector<Wanted>& wanted) const {
        // A set, so a key wanted twice from the same place is reported once, and the list comes
        // out sorted.
        std::set<std::string> missing;
        for (const Wanted& want : wanted) {
            const auto entry = keys_.find(want.key);
            if (entry == keys_.end()) {
                missing.insert("[" + want.key + "]  (" + want.where + ")");
            } else if (entry->second.size() != kLanguages.size()) {
                missing.insert("[" + want.key + "] lacks a language  (" + want.where + ")");
            }
        }
        std::string list;
        for (const std::string& line : missing) list += "\n  " + line;
        EXPECT_TRUE(missing.empty()) << missing.size() << " texts are missing:" << list;
    }

    // The test framework builds a new fixture for each test, so each one reads the translation
    // files afresh.
    std::map<std::string, std::set<std::string_view>> keys_ = translationKeys();
};

TEST_F(NamedTexts, EveryKeyOfTheFilesHasEveryLanguage) {
    std::set<std::string> lacking;
    for (const auto& [key, languages] : keys_) {
        if (languages.size() != kLanguages.size()) lacking.insert(key);
    }
    // Without this bound an empty folder would pass, as no key would lack a language.
    EXPECT_GT(keys_.size(), 500U) << "the translation files were not found";
    EXPECT_THAT(lacking, testing::IsEmpty());
}

TEST_F(NamedTexts, EveryKeyThatTheCodeNamesHasATextInEveryLanguage) {
    const std::vector<Wanted> wanted = keysInSources();
    EXPECT_GT(wanted.size(), 200U) << "the scan of the sources found too little";
    expectAllKnown(wanted);
}

TEST_F(NamedTexts, EveryKeyThatTheTablesAndCampaignNameHasATextInEveryLanguage) {
    const std::vector<Wanted> wanted = keysInContent();
    EXPECT_GT(wanted.size(), 300U);
    expectAllKnown(wanted);
}

}  // namespace
}  // namespace drunvald
