#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "items/item.h"

namespace drunvald {

class StorageBox;

/// The animated figure that wears the items: each of its parts shows one picture file of the figure's folder.
class PartSwapper {
public:
    virtual ~PartSwapper() = default;

    /// Every part that shows `file` shows `newFile` from now on, played by the animation `builder` when one is named.
    virtual void replaceParts(std::string_view file, std::string_view newFile, std::string_view builder) = 0;
};

/// Who wears the items, and what the figure shows where nothing is worn.
struct FigureLook {
    std::string_view standardHelmet, standardBody, standardShoulder, standardForearm, standardWeapon;
    std::string_view standardLeftLeg, standardRightLeg;
    std::string_view itemFileExtension;  ///< "_cloth" for a Magician, else empty.
    std::string_view genderExtension;    ///< "_male" or empty.
    GuardianPath path = GuardianPath::Fighter;
    Gender gender = Gender::Male;
};

/// The file last put on for each item type. A skin whose file does not follow the alloy naming is taken off again
/// through it, so it belongs to the figure and lives as long as the figure.
using RememberedParts = std::map<std::string, std::string, std::less<>>;

/// Puts a file on one body part of the figure, whichever alloy, cloth or gender variant that part shows now.
void replaceSpriteParts(PartSwapper& figure, std::string_view partName, std::string_view file,
                        std::string_view builder = {});

/// Puts the standard files back on, then dresses the figure in the worn items and the looks the adventure chose. A
/// showcase figure, which keeps its look, is not dressed.
void dressFigure(PartSwapper& figure, RememberedParts& remembered, const FigureLook& look, const StorageBox& adventure,
                 std::span<const Item> worn);

}  // namespace drunvald
