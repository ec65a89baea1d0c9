#include "frame/state/terms_of_use.h"

namespace drunvald {

// The paragraphs are the texts "termsOfUse1", "termsOfUse2" and so on, up to the first number that has none.
std::vector<std::string> termsOfUse(const Texts& texts) {
    std::vector<std::string> paragraphs;
    for (int number = 1;; ++number) {
        auto paragraph = texts.find("termsOfUse" + std::to_string(number));
        if (!paragraph) return paragraphs;
        paragraphs.push_back(std::move(*paragraph));
    }
}

}  // namespace drunvald
