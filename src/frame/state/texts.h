#pragma once

#include <array>

#include "frame/state/storage_box.h"

namespace drunvald {

/// A language of the interface: the value of the setting `language`, the start of its lines in the translation
/// files, and its own name, which labels its choice.
struct Language {
    std::string_view value;
    std::string_view linePrefix;
    std::string_view ownName;
};

/// Every language that the game speaks. The first stands in for a text that another lacks.
inline constexpr std::array<Language, 4> kLanguages{{{"english", "en:", "English"},
                                                     {"german", "de:", "Deutsch"},
                                                     {"spanish", "es:", "Espa\u00f1ol"},
                                                     {"russian", "ru:", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"}}};

/// What the caller puts in for "XXvalXX" (a text or a number) and "XXpathXX".
struct TextSubs {
    Value val = {};
    std::optional<std::string> path = {};
};

/// The texts that players read, in the language of the settings and fitted to the active adventure's guardian. They
/// come from the files in "translations/"; a key that is defined twice or lacks a language is logged as an error.
class Texts {
public:
    Texts(System& system, const StorageBox& settings, AdventureBoxes& adventures);

    /// The key itself when there is no such text.
    std::string translate(std::string_view key, const TextSubs& subs = {}) const;
    /// Nothing when there is no such text.
    std::optional<std::string> find(std::string_view key, const TextSubs& subs = {}) const;
    std::string stringSubs(std::string text, const TextSubs& subs = {}) const;

    /// Makes the gender words and every adventure's path name follow the language.
    void initializeLanguage();
    /// Names the level behind a requirement such as "darktunnel4d2".
    std::string getReqLevelText(std::string_view req) const;

private:
    using Entry = std::array<std::optional<std::string>, kLanguages.size()>;
    struct GenderWords {
        std::string hisHer;
        std::string your = "your";
        std::string ending = {};
    };

    void readFile(const std::string& path, std::string_view content);
    GenderWords genderWords(std::string_view hisHer, std::string_view your, std::string_view ending) const;

    Log& log_;
    const StorageBox& settings_;
    AdventureBoxes& adventures_;
    std::map<std::string, Entry, std::less<>> entries_;
    GenderWords male_{"his"};
    GenderWords female_{"her"};
};

}  // namespace drunvald
