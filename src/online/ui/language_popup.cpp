#include "online/ui/language_popup.h"

#include "engine/stage/image.h"
#include "frame/ui/loading_scene.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.6;
/// The bars' height, as a share of the background's width.
constexpr double kBarShare = 0.12;
constexpr double kTextShare = 0.045;
constexpr double kHeadingScale = 1.5;

}  // namespace

LanguagePopup::LanguagePopup(Group& parent, Frame& frame)
    : Popup(parent, frame.screen, frame.popups),
      frame_(frame),
      startLanguage_(frame.state.databox["language"].stringOr("english")) {
    const Size size{kWidthShare * frame.screen.width(), frame.screen.height()};
    addFrame(size);
    addLanguageButtons(size);
    markStored();
}

void LanguagePopup::addFrame(Size size) {
    add<Image>("images/background/townBG_down.png", size);
    const double bar = kBarShare * size.width;
    const double textSize = kTextShare * size.width;
    add<Image>("images/background/bottomBarBackground.png", Size{size.width, bar}, Vec2{0, (bar - size.height) / 2});
    add<Text>({.text = frame_.translate("Language"),
               .position = {0, (bar - size.height) / 2},
               .font = kButtonFont,
               .fontSize = kHeadingScale * textSize,
               .color = kFontColor,
               .align = TextAlign::Center});
    add<Image>("images/background/bottomBarBackground.png", Size{size.width, bar}, Vec2{0, (size.height - bar) / 2});
    add<Button>(frame_, {.position = {0, (size.height - bar) / 2},
                         .size = {0.3 * size.width, 0.6 * bar},
                         .defaultFile = "images/buttons/play2.png",
                         .overFile = "images/buttons/play2-over.png",
                         .label = frame_.translate("Close"),
                         .fontSize = textSize,
                         .onRelease = [this] { close(); }});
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
    if (!changed || !scene) return;
    Value params = Value::object({{"delay", kReloadDelay}, {"newScene", std::string(scene->name())}});
    if (const std::optional<int> adventure = scene->adventureID()) params.set("adventureID", *adventure);
    engine.scenes.gotoScene(LoadingScene::kName, {.params = std::move(params)});
}

}  // namespace drunvald
