/*
 * Shows the damage range and attack rate of whatever has the focus, a board element or another
 * subject. Both update overloads remember a focus test for what they show and pass its figures to
 * showFigures, which fills the two slots and fits their font. When told of something unfocused,
 * the bar asks that remembered test before it goes to the back.
 */
#include "hud/infobar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "board/stage/tower.h"

namespace drunvald {
namespace {

constexpr double kWidthShare = 0.3;
constexpr double kUsableShare = 0.8;
constexpr double kIconShare = 0.75;
constexpr double kFontSize = 15;
constexpr double kLargestFitSize = 20;
/// Between a text and the end of its slot.
constexpr double kTextMargin = 10;
/// Smaller changes of the fitted size are left alone, so that the texts are not drawn anew for every width.
constexpr double kFontSlack = 5;

// The order matters: attack() reads slot 0 and attackSpeed() slot 1. The texts are placeholders
// until the first figures arrive.
constexpr std::array<std::pair<const char*, const char*>, 2> kFields = {std::pair{"1", "images/icons/sword.png"},
                                                                        std::pair{"0", "images/icons/attackSpeed.png"}};

// An element that is not a tower yields no figures, which blanks both texts and hides both icons.
InfobarFigures figuresOf(const BoardElement& element) {
    const Tower* tower = dynamic_cast<const Tower*>(&element);
    if (!tower) return {};
    const TowerStats& stats = tower->stats();
    return {.minDamage = stats.minDamage, .maxDamage = stats.maxDamage, .attackInterval = stats.Attackspeed};
}

}  // namespace

Infobar::Infobar(Group& g, Frame& frame, const PauseState& pause, Params params)
    : Group(g), frame_(frame), pause_(pause), height_(params.height) {
    const Size screen = frame.screen.size();
    const double width = kWidthShare * screen.width;
    setPosition({params.x.value_or(screen.width / 2), params.y.value_or(screen.height - height_ / 2)});
    add<Image>("images/statusbar.png", Size{width, height_});

    slotWidth_ = kUsableShare * width / kFields.size();
    const double iconSide = kIconShare * height_;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const double start = -kUsableShare / 2 * width + i * slotWidth_;
        Field& field = fields_[i];
        field.icon = &add<Image>(kFields[i].second, square(iconSide), Vec2{start + iconSide / 2, 0});
        // Centres the text between the icon's end and the margin: in a slot of 120 with an icon of
        // 37.5, that is 73.75 from the slot's start.
        field.text = &add<Text>({.text = kFields[i].first,
                                 .position = {start + (iconSide + slotWidth_ - kTextMargin) / 2, 0},
                                 .font = kButtonFont,
                                 .fontSize = kFontSize,
                                 .color = kFontColor,
                                 .align = TextAlign::Center});
    }
    hide();
}

void Infobar::update(const BoardElement* element) {
    if (!element || !element->isFocused) {
        loseFocus();
        return;
    }
    // The test holds a Ref and checks for null, so an element that is gone counts as unfocused.
    lastFocused_ = [shown = Ref<const BoardElement>(element)] {
        const BoardElement* last = shown.get();
        return last && last->isFocused;
    };
    showFigures(figuresOf(*element));
}

void Infobar::update(const InfobarSubject& subject, const Mortal& keeper) {
    if (!subject.isFocused()) {
        loseFocus();
        return;
    }
    lastFocused_ = [shown = Ref<const InfobarSubject>(subject, keeper)] {
        const InfobarSubject* last = shown.get();
        return last && last->isFocused();
    };
    showFigures(subject.infobarFigures());
}

void Infobar::loseFocus() {
    // News that one thing lost the focus must not hide the bar while the thing shown last still
    // has it, as when the selection moves from one to another.
    if (!lastFocused_ || !lastFocused_()) hide();
}

void Infobar::show() {
    if (!pause_.isPaused()) toFront();
}

void Infobar::showFigures(const InfobarFigures& figures) {
    show();
    const bool hasDamage = figures.minDamage && figures.maxDamage;
    attack().text->setText(hasDamage ? fmt::format("{:.1f}-{:.1f}", *figures.minDamage, *figures.maxDamage) : "");
    attack().icon->isVisible = hasDamage;
    const bool hasSpeed = figures.attackInterval.has_value();
    attackSpeed().text->setText(hasSpeed ? fmt::format("{:.2f}", 1 / *figures.attackInterval) : "");
    attackSpeed().icon->isVisible = hasSpeed;
    fitFonts();
}

void Infobar::fitFonts() {
    double size = kLargestFitSize;
    for (const Field& field : fields_) {
        const double room = slotWidth_ - field.icon->width();
        // Scales each text to its room and keeps the smallest result for both. At size 15, a width
        // of 140 in a room of 82.5 gives 15 * 82.5 / 150 = 8.25, which is applied; a width of 100
        // gives 11.25, within the slack, so 15 stays.
        size = std::min(size, field.text->fontSize() * room / (field.text->width() + kTextMargin));
    }
    for (const Field& field : fields_) {
        if (std::abs(field.text->fontSize() - size) > kFontSlack) field.text->setFontSize(size);
    }
}

}  // namespace drunvald
