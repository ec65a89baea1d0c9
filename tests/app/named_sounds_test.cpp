#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "combat/rows/monster_items.h"
#include "combat/rows/projectile_items.h"
#include "content/content_library.h"
#include "engine/system/folder.h"
#include "frame/state/sounds.h"
#include "guardian/guardian.h"
#include "guardian/rules/ability_table.h"
#include "items/catalogue.h"
#include "source_scan.h"

namespace drunvald {
namespace {

constexpr int kStasisHitSounds = 3;
/// Keys that the code plays and the table leaves out on purpose: an element's puff as it is destroyed stays silent.
constexpr std::string_view kSilentKeys[] = {"poof"};

/// A sound key that the game can play, with where it comes from.
struct Wanted {
    std::string key;
    std::string where;
};

/// What the code builds from a pattern, spelt out. A new pattern must be added here.
std::map<std::string, std::vector<std::string>> dynamicSounds() {
    std::vector<std::string> stasisHits;
    for (int hit = 1; hit <= kStasisHitSounds; ++hit)
        stasisHits.push_back("guardian_in_stasis_hit_" + std::to_string(hit));
    return {{"guardian_in_stasis_hit_{}", stasisHits}};
}

/// The keys that the sources play: the literals of a call that plays or of a function that picks a sound, and the
/// literal values of sound fields.
std::vector<Wanted> keysInSources(std::set<std::string>& unknownPatterns) {
    const std::regex call(R"re(\b(playSound|sounds\.play|sounds_\.play|playStream)\()re");
    const std::regex picker(R"re(\b\w*[sS]ound\([^)]*\)\s*(const\s*)?\{)re");
    const std::regex field(R"re(\.\w*[sS]ounds?\s*=\s*(\{[^}]*\}|"[^"]*"))re");
    const std::regex literal(R"re("([^"]*)")re");
    const std::regex key("[a-z][a-z0-9_]*");
    const std::map<std::string, std::vector<std::string>> dynamic = dynamicSounds();
    std::vector<Wanted> found;
    forEachSource([&](const std::string& file, const std::string& text) {
        const auto addLiterals = [&](const std::string& piece, std::size_t position) {
            for (std::sregex_iterator match(piece.begin(), piece.end(), literal), end; match != end; ++match) {
                const std::string value = (*match)[1].str();
                const std::string where = placeIn(file, text, position);
                if (const auto expansion = dynamic.find(value); expansion != dynamic.end()) {
                    for (const std::string& made : expansion->second) found.push_back({made, where});
                } else if (value.find("{}") != value.npos) {
                    unknownPatterns.insert(fmt::format("{}  ({})", value, where));
                } else if (std::regex_match(value, key)) {
                    found.push_back({value, where});
                }
            }
        };
        for (std::sregex_iterator match(text.begin(), text.end(), call), end; match != end; ++match) {
            addLiterals(std::string(bracketed(text, match->position() + match->length())), match->position());
        }
        for (std::sregex_iterator match(text.begin(), text.end(), picker), end; match != end; ++match) {
            addLiterals(std::string(bracketed(text, match->position() + match->length(), '{', '}')), match->position());
        }
        for (std::sregex_iterator match(text.begin(), text.end(), field), end; match != end; ++match) {
            addLiterals((*match)[1].str(), match->position());
        }
    });
    return found;
}

/// The keys that the game's tables and campaign files name.
std::vector<Wanted> keysInTables() {
    std::vector<Wanted> found;
    const auto add = [&found](std::string_view key, std::string where) {
        if (!key.empty()) found.push_back({std::string(key), std::move(where)});
    };
    for (const MonsterItem& row : monsterItems()) {
        add(row.spawnsound, std::string(row.name));
        add(row.deathSound, std::string(row.name));
        add(row.base->spawnsound, std::string(row.base->name));
        for (const std::string_view sound : row.base->deathSounds) add(sound, std::string(row.base->name));
    }
    for (const ProjectileItem& row : projectileItems()) {
        add(row.shootSound, "projectile");
        add(row.explosionSound, "projectile");
    }
    for (const AbilityRow& row : abilityTable()) {
        add(row.explosionSound.value_or(""), std::string(row.name));
        add(row.impactSound.value_or(""), std::string(row.name));
    }
    for (int id = 1; findItemRarity(id); ++id) add(findItemRarity(id)->dropsound, "rarity");
    for (const Gender gender : {Gender::Male, Gender::Female}) {
        const GenderSounds sounds = GenderSounds::of(gender);
        for (const std::string_view sound :
             {sounds.ouch1, sounds.ouch2, sounds.ouch3, sounds.cantMoveThere, sounds.battleshout, sounds.tauntingshout,
              sounds.no_mana, sounds.no_energy})
            add(sound, "guardian voice");
    }
    const DiskFolder folder(DRUNVALD_ASSETS);
    ContentLibrary library(folder);
    for (int number = 0; number <= kLastCheckpoint; ++number) {
        add(library.checkpoint(number).music, "checkpoint " + std::to_string(number));
    }
    return found;
}

/// The game plays by key: a key that the sound table lacks is silent. Whether each row's file is baked, loud enough
/// and free of clipping is checked where the sounds are baked.
void expectInTable(const std::vector<Wanted>& wanted) {
    std::set<std::string_view> keys;
    for (const SoundRow& row : soundTable()) keys.insert(row.key);
    std::set<std::string> missing;
    for (const Wanted& want : wanted) {
        if (!keys.contains(want.key) && std::ranges::find(kSilentKeys, want.key) == std::end(kSilentKeys))
            missing.insert(want.key + "  (" + want.where + ")");
    }
    EXPECT_THAT(missing, testing::IsEmpty());
}

TEST(NamedSounds, EverySoundThatTheCodePlaysIsInTheTable) {
    std::set<std::string> unknownPatterns;
    const std::vector<Wanted> wanted = keysInSources(unknownPatterns);
    EXPECT_GT(wanted.size(), 40U) << "the scan of the sources found too little";
    expectInTable(wanted);
    EXPECT_THAT(unknownPatterns, testing::IsEmpty()) << "spell out what these build in dynamicSounds()";
}

TEST(NamedSounds, EverySoundThatTheTablesAndCampaignNameIsInTheTable) {
    const std::vector<Wanted> wanted = keysInTables();
    EXPECT_GT(wanted.size(), 60U);
    expectInTable(wanted);
}

TEST(NamedSounds, TheTableHoldsEachKeyOnce) {
    std::map<std::string_view, int> counts;
    for (const SoundRow& row : soundTable()) ++counts[row.key];
    EXPECT_EQ(soundTable().size(), 100U);
    for (const auto& [key, count] : counts) EXPECT_EQ(count, 1) << key;
    for (const std::string_view silent : kSilentKeys) EXPECT_FALSE(counts.contains(silent)) << silent;
}

}  // namespace
}  // namespace drunvald
