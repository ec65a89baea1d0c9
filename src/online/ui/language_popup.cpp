#include "online/ui/language_popup.h"

#include "engine/stage/image.h"
#include "frame/ui/loading_scene.h"
#include "online/ui/info_popups.h"

namespace drunvald {
namespace {

constexpr double kTextShare = 0.045;

}  // namespace

LanguagePopup::LanguagePopup(Group& parent, Frame& frame)
    : Popup(parent, frame.screen, frame.popups),
      frame_(frame),
      startLanguage_(frame.state.databox["language"].stringOr("english")) {
    const Size size = addInfoFrame(*this, frame, frame.translate("Language"), [this] { close(); });
    addLanguageButtons(size);
    markStored();
}

void LanguagePopup::addLanguageButtons(Size size) {
    const Size button{0.36 * size.width, 0.18 * size.width};
    const double textSize = kTextShare * size.width;
    for (std::size_t index = 0; index < kLanguages.size(); ++index) {
        const Language& language = kLanguages[index];
        const Vec2 place{(index % 2 == 0 ? -1 : 1) * 0.22 * size.width, (index < 2 ? -0.6 : 0.6) * button.height};
        add<Button>(frame_, {.position = place,
                             .size = button,
                             .defaultFile = "images/buttons/play2.png",
                             .overFile = "images/buttons/play2-over.png",
                             .label = std::string(language.label),
                             .fontSize = textSize,
                             .onRelease = [this, value = language.value] { choose(value); }});
        // The mark lies over its button and takes its touches, so the stored language cannot be chosen again.
        marks_[index] = &add<Button>(frame_, {.position = place,
                                              .size = button,
                                              .defaultFile = "images/buttons/play2-selected.png",
                                              .label = std::string(language.label),
                                              .fontSize = textSize});
    }
}

void LanguagePopup::choose(std::string_view value) {
    if (frame_.state.databox["language"].stringOr("") != value) {
        frame_.state.databox.set("language", std::string(value));
        frame_.state.texts.initializeLanguage();
    }
    markStored();
}

void LanguagePopup::markStored() {
    const std::string stored = frame_.state.databox["language"].stringOr("");
    for (std::size_t index = 0; index < kLanguages.size(); ++index) {
        marks_[index]->isVisible = kLanguages[index].value == stored;
    }
}

void LanguagePopup::close() {
    Engine& engine = frame_.engine;
    const bool changed = frame_.state.databox["language"].stringOr("english") != startLanguage_;
    auto* scene = dynamic_cast<GameScene*>(engine.scenes.current());
    hide();
    if (changed && scene) reenterScene(*scene, kReloadDelay);
}

}  // namespace drunvald
