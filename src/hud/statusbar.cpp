/*
 * Lays out a row of counters, keeps their numbers in one common font size and plays the coins that
 * fly from one counter to another. The host's items are moved into items_ at construction, and
 * from then on changes arrive through update(), which sets the value, may start a pulse or a gain,
 * and ends by rewriting all texts. The coins are a fixed pool of hidden pictures that successive
 * gains share. Everything is built in units of the bar's first width, and a new screen size only
 * changes the scale.
 */
#include "hud/statusbar.h"

#include <algorithm>
#include <cmath>

#include "combat/sprites/arc_flight.h"
#include "engine/core/numbers.h"
#include "frame/state/string_operations.h"

namespace drunvald {
namespace {

// Of the screen's width; the height follows from it, so a screen 1000 wide gives a bar of 430 by
// about 61.
constexpr double kWidthShare = 0.43;
constexpr double kHeightRatio = 0.14285;
constexpr double kMarginShare = 0.1;
/// Between a counter's number and the next counter's icon.
constexpr double kSlotGap = 10;
constexpr double kIconShare = 0.55;
constexpr double kCoinShare = 0.45;
constexpr double kFontShare = 0.3;
/// The number starts this far into the icon's width from its centre.
constexpr double kTextOffsetInIcons = 0.75;
/// The icon takes this many of its widths from a slot's room for the number.
constexpr double kIconRoomInIcons = 1.5;
constexpr double kLargestFontSize = 25;
/// Smaller differences of the shared font size are left alone, so that texts do not twitch on every update.
constexpr double kFontSizeSlack = 2;

constexpr double kPulseHalfCycle = 1000;
constexpr double kPulseFactor = 0.8;

constexpr double kGainShowTime = 1000;
constexpr double kGainFadeTime = 2000;
// One coin for every 4 gained, rounded up.
constexpr double kCoinsPerGain = 0.25;
constexpr double kCoinSpacing = 200;
/// Many coins leave closer together.
constexpr double kCoinSpacingPerCoin = 4;
constexpr double kCoinSpeed = 8;
constexpr double kCoinArc = 3;
/// Bows the flight along the bar's row below it.
constexpr double kCoinInverter = -1;

constexpr const char* kLastWave = "Last";

}  // namespace

Statusbar::Statusbar(Group& parent, Frame& frame, Params params)
    : Group(parent),
      frame_(frame),
      xOffset_(params.xOffset),
      width_(kWidthShare * frame.screen.width()),
      height_(width_ * kHeightRatio) {
    background_ = &add<Image>("images/statusbar.png", Size{width_, height_});
    // Made before the counters, so the flying coins pass beneath their icons.
    for (Image*& coin : coins_) {
        coin = &add<Image>("images/icons/single_coin.png", square(kCoinShare * height_));
        coin->isVisible = false;
    }
    gainText_ = &add<Text>({.font = kButtonFont,
                            .fontSize = kFontShare * height_,
                            .color = kNotificationColor,
                            .align = TextAlign::Center});
    gainText_->isVisible = false;

    const double margin = kMarginShare * width_;
    // The lower bound of 1 keeps an empty list from dividing by zero. With a width of 430 and four
    // counters a slot is (430 - 86) / 4 = 86 wide, of which 76 are usable.
    const double slotWidth = (width_ - 2 * margin) / std::max<std::size_t>(params.statusbar.size(), 1);
    usableWidth_ = slotWidth - kSlotGap;
    int slot = 0;
    for (StatusbarItem& item : params.statusbar) {
        addCounter(items_.emplace_back(std::move(item)), slot++, slotWidth, margin);
    }

    relayout();
    frame.screen.relayout.add(*this, [this] { relayout(); });
    // An empty change names no counter, so this only fits the texts.
    update({});
}

void Statusbar::addCounter(StatusbarCounter& counter, int slot, double slotWidth, double margin) {
    const double iconSize = kIconShare * height_;
    const Vec2 position{-width_ / 2 + margin + slot * slotWidth + iconSize / 2, 0};
    // Inserted before the icon is added, which keeps it beneath; updateTextSizes raises the icon
    // again each time.
    if (DisplayObject* background = counter.bgElement.get()) {
        insert(*background);
        background->setPosition(position);
    }
    counter.image = &add<Image>("images/" + counter.fileName + ".png", square(iconSize), position);
    if (counter.onButtonPress) counter.image->onTouch(counter.onButtonPress);
    counter.text = &add<Text>({.text = displayNumber(roundHalfUp(counter.value)),
                               .position = {position.x + kTextOffsetInIcons * iconSize, 0},
                               .font = kButtonFont,
                               .fontSize = kFontShare * height_,
                               .color = kFontColor});
    // Anchored at its left edge, the number grows away from the icon when it gets longer.
    counter.text->anchorX = 0;
}

// Null for no id or an unknown one; among items with the same id the first is found.
StatusbarCounter* Statusbar::findItemByID(std::optional<CounterId> id) {
    if (!id) return nullptr;
    const auto found = std::ranges::find(items_, *id, &StatusbarCounter::id);
    return found == items_.end() ? nullptr : &*found;
}

// The unrounded value is compared, and equality still counts as within: 10 of 10 reads "10/10",
// while 11 of 10 reads "Last".
std::string Statusbar::counterText(const StatusbarCounter& counter) const {
    std::string value = displayNumber(roundHalfUp(counter.value));
    if (!counter.maximum) return value;
    if (*counter.maximum < counter.value) return kLastWave;
    return value + "/" + displayNumber(*counter.maximum);
}

// Works in two passes, since the common size is known only after every text has been measured. A
// text 50 wide at size 18 with room for 25 proposes 9; one that fits proposes the size it has. The
// smallest proposal wins, so a font size can go down here but not up.
void Statusbar::updateTextSizes() {
    double size = kLargestFontSize;
    for (StatusbarCounter& counter : items_) {
        Text& text = *counter.text;
        text.setText(counterText(counter));
        const double room = usableWidth_ - kIconRoomInIcons * counter.image->width();
        const double scale = text.width() > room && text.width() > 0 ? room / text.width() : 1;
        size = std::min(size, text.fontSize() * scale);
        counter.image->toFront();
    }
    for (StatusbarCounter& counter : items_) {
        if (std::abs(counter.text->fontSize() - size) > kFontSizeSlack) counter.text->setFontSize(size);
    }
}

// A change for an unknown counter still refreshes the texts. The coins need a positive gain and a
// source that is known and is not the counter itself.
void Statusbar::update(const CounterUpdate& change) {
    if (StatusbarCounter* counter = findItemByID(change.id)) {
        if (change.value) counter->value = *change.value;
        if (change.pulse) counter->pulse.start(*counter->image, {.time = kPulseHalfCycle, .factor = kPulseFactor});
        StatusbarCounter* source = findItemByID(change.sourceId);
        if (change.gain > 0 && source && source != counter) {
            showGain(*counter, change.gain);
            sendCoins(*source, *counter, change.gain);
        }
    }
    updateTextSizes();
}

void Statusbar::showGain(const StatusbarCounter& counter, double gain) {
    // The fade of an earlier gain would otherwise go on lowering the alpha of the new text.
    gainFade_.cancel();
    gainText_->setText("+" + numberText(roundHalfUp(gain)));
    gainText_->setPosition({counter.text->x, counter.text->y + counter.text->height()});
    gainText_->alpha = 1;
    gainText_->isVisible = true;
    gainFade_ =
        gainText_->transitionTo({.time = kGainFadeTime, .delay = kGainShowTime, .alpha = 0, .onComplete = [this] {
                                     gainText_->isVisible = false;
                                 }});
}

// A gain of 10 sends 3 coins, 188 ms apart; a gain of 100 would make 25 but is held to the pool's
// 15, which leave 140 ms apart. Since the gain is above zero, there is at least one.
void Statusbar::sendCoins(const StatusbarCounter& source, const StatusbarCounter& target, double gain) {
    const int count = std::min(kCoinCount, static_cast<int>(std::ceil(gain * kCoinsPerGain)));
    const double spacing = kCoinSpacing - kCoinSpacingPerCoin * count;
    frame_.state.sounds.play("coins");
    // Taken by their place in the pool: a second gain puts coins that still fly back on its own source.
    for (int k = 0; k < count; ++k) {
        Image& coin = *coins_[k];
        // Delayed starts hold references to the counters, which stay valid because items_ is a
        // deque that does not grow after construction. The source's position is read when the coin
        // leaves.
        const auto start = [this, &coin, &source, &target] { sendCoin(coin, source.image->position(), target); };
        if (k == 0) {
            start();
        } else {
            engine().timers.after(*this, spacing * k, start);
        }
    }
}

void Statusbar::sendCoin(Image& coin, Vec2 from, const StatusbarCounter& target) {
    // The coin may still be flying for an earlier gain, and that flight would pull it off the new
    // path.
    coin.cancelTransitions();
    coin.setPosition(from);
    coin.isVisible = true;
    flyAlongArc(coin, {.target = target.image->position(),
                       .speed = kCoinSpeed,
                       .blocksize = target.image->height(),
                       .arcMultiplier = kCoinArc,
                       .inverter = kCoinInverter,
                       .onArrival = [&coin] { coin.isVisible = false; }});
}

void Statusbar::show() {
    updateTextSizes();
    toFront();
}

// Everything in the bar is measured by its width, a share of the screen's: scaled whole, it is the bar that the new
// screen would have been given.
void Statusbar::relayout() {
    // Measured against the width at construction, not the last one, so repeated calls do not add
    // up. A bar built at 430 on a screen now 1500 wide gets 645 / 430 = 1.5.
    const double scale = kWidthShare * frame_.screen.width() / width_;
    setScale(scale);
    // Half the scaled height puts the top edge on the screen's. The offset is in content units and
    // is not scaled.
    setPosition({frame_.screen.centre().x + xOffset_, scale * height_ / 2});
}

}  // namespace drunvald
