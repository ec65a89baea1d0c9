/*
 * Tries the cases in order: single characters and function keys are put in upper case, number pad
 * keys get a translated prefix, and other names are looked up in the texts.
 */
#include "frame/state/key_captions.h"

#include <cctype>

namespace drunvald {
namespace {

constexpr std::string_view kNumPad = "numPad";

bool isFunctionKey(std::string_view name) {
    // Accepts "f" with one or two digits, so the letter "f" alone and "f100" are refused. The
    // casts matter because isdigit is undefined for negative values.
    return name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
           std::isdigit(static_cast<unsigned char>(name[1])) &&
           (name.size() == 2 || std::isdigit(static_cast<unsigned char>(name[2])));
}

std::string upper(std::string_view name) {
    std::string text(name);
    for (char& letter : text) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return text;
}

}  // namespace

std::string keyCaption(const Texts& texts, std::string_view keyName) {
    if (keyName.size() == 1 || isFunctionKey(keyName)) return upper(keyName);
    // A bare "numPad" has no rest to append and goes on to the lookup below.
    if (keyName.starts_with(kNumPad) && keyName.size() > kNumPad.size()) {
        return texts.translate("Key_numPad") + " " + std::string(keyName.substr(kNumPad.size()));
    }
    if (keyName.empty()) return {};
    return texts.find("Key_" + std::string(keyName)).value_or(std::string(keyName));
}

}  // namespace drunvald
