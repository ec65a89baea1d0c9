/*
 * Lets the player pick a language and applies the pick in two stages. `choose` stores it, reloads
 * the texts and relabels this popup; `close` compares the stored language with the one noted at
 * construction and rebuilds the scene only if they differ. The databox entry is what counts
 * throughout, and `markStored` reads it back to decide which button carries the mark.
 */
#include "online/ui/language_popup.h"

#include "engine/stage/image.h"
#include "frame/state/texts.h"
#include "frame/ui/loading_scene.h"
#include "online/ui/info_popups.h"

namespace drunvald {
namespace {

constexpr double kTextShare = 0.045;
constexpr std::size_t kColumns = 2;
/// From the middle of one row of buttons to the next, in button heights.
constexpr double kRowStep = 1.2;

}  // namespace

// An unset language is noted as "english", the same fallback that `close` uses, so opening and
// closing without a choice does not count as a change.
LanguagePopup::LanguagePopup(Group& parent, Frame& frame)
    : Popup(parent, frame.screen, frame.popups),
      frame_(frame),
      startLanguage_(frame.state.databox["language"].stringOr("english")) {
    const InfoFrame parchment = addInfoFrame(*this, frame, frame.translate("Language"), [this] { close(); });
    heading_ = &parchment.heading;
    closeButton_ = &parchment.close;
    addLanguageButtons(parchment.size);
    // Must follow `addLanguageButtons`, which fills the `marks_` pointers that are dereferenced
    // here.
    markStored();
}

void LanguagePopup::addLanguageButtons(Size size) {
    const Size button{0.36 * size.width, 0.18 * size.width};
    const double textSize = kTextShare * size.width;
    // Counted from 0: five or six languages give 2, so the rows take the offsets -1, 0 and 1 and
    // the block is centred on the popup.
    const std::size_t lastRow = (kLanguages.size() - 1) / kColumns;
    for (std::size_t index = 0; index < kLanguages.size(); ++index) {
        const Language& language = kLanguages[index];
        const std::size_t rowIndex = index / kColumns;
        const double row = static_cast<double>(rowIndex) - static_cast<double>(lastRow) / 2;
        const Vec2 place{(index % kColumns == 0 ? -1 : 1) * 0.22 * size.width, row * kRowStep * button.height};
        add<Button>(frame_, {.position = place,
                             .size = button,
                             .defaultFile = "images/buttons/play2.png",
                             .overFile = "images/buttons/play2-over.png",
                             .label = std::string(language.ownName),
                             .fontSize = textSize,
                             .onRelease = [this, value = language.value] { choose(value); }});
        // The mark lies over its button and takes its touches, so the stored language cannot be chosen again.
        marks_[index] = &add<Button>(frame_, {.position = place,
                                              .size = button,
                                              .defaultFile = "images/buttons/play2-selected.png",
                                              .label = std::string(language.ownName),
                                              .fontSize = textSize});
    }
}

void LanguagePopup::choose(std::string_view value) {
    // The fallback is empty here, unlike in `close`, so a first choice of English is stored too,
    // though it causes no rebuild.
    if (frame_.state.databox["language"].stringOr("") != value) {
        frame_.state.databox.set("language", std::string(value));
        frame_.state.texts.initializeLanguage();
        // The scene is built anew on closing; the popup itself speaks the choice at once.
        heading_->setText(frame_.translate("Language"));
        closeButton_->setLabel(frame_.translate("Close"));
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
    // The scene and the change are both settled before `hide`, and only locals are used after it.
    // The cast gives null when the current scene is no `GameScene`, and then nothing is rebuilt.
    // Choosing another language and then the first one again also leaves the scene alone.
    auto* scene = dynamic_cast<GameScene*>(engine.scenes.current());
    hide();
    if (changed && scene) reenterScene(*scene, kReloadDelay);
}

}  // namespace drunvald
