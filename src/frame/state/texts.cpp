/*
 * Loads the translation files into one table, from key to a text per language, and serves the
 * texts with the guardian's words filled in. The constructor reads the files and then logs the
 * gaps. `find` looks up the language on every call, so a changed setting shows at once, but the
 * gender words and the stored path names are copies: `initializeLanguage` must run after
 * construction and again after a change of language.
 */
#include "frame/state/texts.h"

#include <algorithm>

#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"

namespace drunvald {
namespace {

/// The list's size for a setting that names no language.
size_t languageIndex(std::string_view value) {
    return static_cast<size_t>(std::ranges::find(kLanguages, value, &Language::value) - kLanguages.begin());
}

/// The list's size for a line that is no language's.
size_t languageOfLine(std::string_view line) {
    const auto starts = [line](const Language& language) { return line.starts_with(language.linePrefix); };
    return static_cast<size_t>(std::ranges::find_if(kLanguages, starts) - kLanguages.begin());
}

// `substr` throws when the start is past the end, as it would be after a last line without a
// newline.
std::string_view tail(std::string_view text, size_t start) {
    return text.substr(std::min(start, text.size()));
}

}  // namespace

Texts::Texts(System& system, const StorageBox& settings, AdventureBoxes& adventures)
    : log_(system.log), settings_(settings), adventures_(adventures) {
    for (const std::string& path : system.resources.list("translations")) {
        if (path.ends_with(".txt")) readFile(path, system.resources.read(path).value_or(""));
    }
    for (const auto& [key, entry] : entries_) {
        for (size_t language = 0; language < entry.size(); ++language) {
            if (!entry[language]) log_.error("The text [{}] is missing in {}", key, kLanguages[language].value);
        }
    }
}

void Texts::readFile(const std::string& path, std::string_view content) {
    Entry* entry = nullptr;
    while (!content.empty()) {
        const std::string_view line = content.substr(0, content.find('\n'));
        content = tail(content, line.size() + 1);
        if (line.empty() || line.starts_with('#')) continue;
        // In "de: Hallo" the text starts at offset 4, one character past the prefix. A line with
        // nothing there gives an empty text, which still counts as present.
        const size_t language = languageOfLine(line);
        if (line.starts_with('[') && line.ends_with(']')) {
            const auto [place, isNew] = entries_.try_emplace(std::string(line.substr(1, line.size() - 2)));
            // A second definition continues the existing entry, so its lines overwrite those
            // languages and leave the others.
            if (!isNew) log_.error("{}: the text {} is defined twice", path, line);
            entry = &place->second;
        } else if (entry && language < kLanguages.size()) {
            (*entry)[language] =
                replaceAll(std::string(tail(line, kLanguages[language].linePrefix.size() + 1)), "\\n", "\n");
        } else {
            log_.error("{}: cannot read the line \"{}\"", path, line);
        }
    }
}

std::optional<std::string> Texts::find(std::string_view key, const TextSubs& subs) const {
    if (key.empty()) return std::string();
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    const Entry& entry = found->second;
    const size_t language = languageIndex(settings_["language"].stringOr(""));
    // The range test comes first, since an unknown setting gives an index past the array. Without
    // a text in the chosen language, the first language's is used.
    const auto& text = language < entry.size() && entry[language] ? entry[language] : entry.front();
    if (!text) return std::nullopt;
    return stringSubs(*text, subs);
}

std::string Texts::translate(std::string_view key, const TextSubs& subs) const {
    if (auto text = find(key, subs)) return std::move(*text);
    log_.info("There is no text [{}]", key);
    return std::string(key);
}

std::string Texts::stringSubs(std::string text, const TextSubs& subs) const {
    // Texts without a placeholder return here, before `active` can load a box.
    if (text.find("XX") == text.npos) return text;
    const StorageBox& adventure = adventures_.active();
    const GenderWords& words = adventure["gender"].stringOr("") == "female" ? female_ : male_;
    // The stored path name has no gender ending, so it is added here; a path given in `subs` is
    // used as it stands.
    const std::string ownPath = adventure["guardianPathTL"].stringOr("Guardian") + words.ending;
    text = replaceAll(std::move(text), "XXnameXX", utf8Decode(adventure["name"].stringOr("?")));
    text = replaceAll(std::move(text), "XXhis_herXX", words.hisHer);
    text = replaceAll(std::move(text), "XXyourXX", words.your);
    text = replaceAll(std::move(text), "XXpathXX", subs.path.value_or(ownPath));
    return replaceAll(std::move(text), "XXvalXX", subs.val.isNull() ? "?" : subs.val.toText());
}

Texts::GenderWords Texts::genderWords(std::string_view hisHer, std::string_view your, std::string_view ending) const {
    return {translate(hisHer), translate(your), translate(ending)};
}

void Texts::initializeLanguage() {
    male_ = genderWords("gender_his", "gender_your_m", "gender_ending_m");
    female_ = genderWords("gender_her", "gender_your_f", "gender_ending_f");
    const int slots = std::min(settings_["adventureSlots"].intOr(0), kMostAdventures);
    for (AdventureId id = 1; id <= slots; ++id) {
        StorageBox& adventure = adventures_.slot(id);
        const auto path = adventure["guardianPath"].asString();
        // An adventure without a path loses the stored name too, so `stringSubs` falls back to
        // "Guardian".
        adventure.set("guardianPathTL", path ? Value(translate(*path)) : Value());
    }
}

std::string Texts::getReqLevelText(std::string_view req) const {
    constexpr std::string_view kBoss = "Boss";
    const size_t digit = req.find_first_of("0123456789");
    if (digit == req.npos) return {};
    const size_t boss = req.find(kBoss);
    // "darktunnel4d2" has its digit at 10, so the level is "4"; one more character is skipped
    // after it, and the "2" at offset 12 is the power. Where the text contains "Boss", that word
    // is the level in place of the digit.
    const size_t levelStart = boss == req.npos ? digit : boss;
    const std::string_view level = boss == req.npos ? req.substr(digit, 1) : kBoss;

    std::string text = (translate(req.substr(0, levelStart)) + ' ').append(level);
    const double power = parseNumber(tail(req, levelStart + level.size() + 1)).value_or(0);
    if (power > 0) text += fmt::format("\n{}: {}", translate("Power Level"), numberText(power));
    return text;
}

}  // namespace drunvald
