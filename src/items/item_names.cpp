/*
 * Builds item names in two steps: the words for alloy, noun and grade are picked from the tables,
 * then put in the order of the language. English takes the table words as they are, because they
 * serve as translation keys too; other languages translate them first. The short name goes through
 * the translation in any language.
 */
#include "items/item_names.h"

#include "frame/state/game_state.h"
#include "items/item_sets.h"

namespace drunvald {
namespace {

/// The pieces of a name. `grade` is "Heavy" or "Light" for armour that is not cloth.
struct NameWords {
    std::string alloy, noun, grade;
};

std::string_view alloyWordOf(const Item& item) {
    const AlloyWord word = item.subType() ? item.subType()->alloyName : AlloyWord::Metal;
    if (word == AlloyWord::Metal) return item.alloy().name;
    return word == AlloyWord::Cloth ? item.alloy().clothName : item.alloy().consumableName;
}

NameWords wordsOf(const Texts& texts, const Item& item, bool isTranslated) {
    const auto word = [&](std::string_view key) { return isTranslated ? texts.translate(key) : std::string(key); };
    const ItemClass itemClass = item.type().itemClass;
    const ItemSubTypeRow* subType = item.subType();
    // Armour is named by its type, such as "Helmet", and a metal subtype becomes the grade. Other
    // classes are named by their subtype if they have one.
    const bool isNamedByType = !subType || itemClass == ItemClass::Armour;
    NameWords words{word(alloyWordOf(item)), word(isNamedByType ? item.type().name : subType->name)};
    if (isNamedByType && subType && subType->alloyName == AlloyWord::Metal) words.grade = word(subType->name);
    // A void item's own name replaces the noun. It is translated for English as well, since its
    // key, such as "void5", is no readable word.
    if (const VoidItemRow* effect = voidEffectOf(item); effect && (isNamedByType || itemClass == ItemClass::Weapon)) {
        words.noun = texts.translate(effect->name);
    }
    return words;
}

}  // namespace

std::string getItemName(const GameState& state, const Item& item) {
    const std::string language = state.databox["language"].stringOr("english");
    const bool isEnglish = language == "english";
    const bool isSpanish = language == "spanish";
    const auto [alloy, noun, grade] = wordsOf(state.texts, item, !isEnglish);
    const ItemClass itemClass = item.type().itemClass;

    if (itemClass == ItemClass::Recipe) {
        const std::string recipe = state.texts.translate(item.type().name);
        if (isEnglish) return recipe + ": " + noun + ", " + alloy;
        return (isSpanish ? recipe + " " + alloy : alloy + "-" + recipe) + ": " + noun;
    }
    if (isEnglish) return (grade.empty() ? "" : grade + " ") + alloy + " " + noun;
    if (itemClass == ItemClass::Consumable || itemClass == ItemClass::Material) return noun + " (" + alloy + ")";
    // What English calls "Heavy Iron Helmet" is put together as "Helmet Iron, Heavy" for Spanish
    // and as "Iron-Helmet, Heavy" for the rest, in translated words.
    return (isSpanish ? noun + " " + alloy : alloy + "-" + noun) + (grade.empty() ? "" : ", " + grade);
}

std::string getItemShortName(const GameState& state, const Item& item) {
    const Texts& texts = state.texts;
    // Tested before the class, so a consumable without a subtype still gets its type's name and
    // not the empty text.
    if (!item.subType()) return texts.translate(item.type().name);
    std::string subType = texts.translate(item.subType()->name);
    switch (item.type().itemClass) {
        case ItemClass::Armour: return subType + " " + texts.translate(item.type().name);
        case ItemClass::Recipe: return subType + ", " + texts.translate(alloyWordOf(item));
        case ItemClass::Consumable:
        case ItemClass::Material: return "";
        default: return subType;
    }
}

}  // namespace drunvald
