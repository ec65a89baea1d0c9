#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/stage/image.h"
#include "engine/stage/text.h"
#include "frame/state/counter_sink.h"
#include "frame/ui/frame.h"
#include "frame/ui/pulse.h"

namespace drunvald {

/// One counter of the status bar, as its host describes it.
struct StatusbarItem {
    CounterId id = CounterId::Money;
    double value = 0;
    /// Below "images/", without the extension: "icons/coin".
    std::string fileName;
    /// Shown as "value/maximum"; "Last" once the value has passed it.
    std::optional<double> maximum;
    /// Placed at the icon, beneath it: the battle's countdown ring.
    Ref<DisplayObject> bgElement;
    /// Hears every phase of a touch on the icon.
    std::function<bool(const TouchEvent&)> onButtonPress;
};

/// A counter as the bar keeps it, where the host may hold on to it for as long as the bar lives.
struct StatusbarCounter : StatusbarItem {
    explicit StatusbarCounter(StatusbarItem item) : StatusbarItem(std::move(item)) {}

    Image* image = nullptr;
    Text* text = nullptr;
    /// Runs while the host wants the player to look here; the host stops it.
    Pulse pulse;
};

/// The strip of counters at the top edge of the screen.
class Statusbar final : public Group, public CounterSink {
public:
    static constexpr int kCoinCount = 15;

    struct Params {
        /// Left to right.
        std::vector<StatusbarItem> statusbar;
        /// In content units, from the screen's centre.
        double xOffset = 0;
    };

    Statusbar(Group& parent, Frame& frame, Params params);

    void update(const CounterUpdate& change) override;
    StatusbarCounter* findItemByID(std::optional<CounterId> id);
    /// Rewrites every counter's text and gives them all one font size that fits.
    void updateTextSizes();
    void show();
    /// Sends the bar behind what else its parent holds; it stays visible.
    void hide() { toBack(); }
    void relayout();

    /// As built, in the bar's own space; the bar is scaled with the screen's width.
    double barHeight() const { return height_; }
    double barWidth() const { return width_; }
    /// Where the bar's picture lies on the screen now.
    Bounds barBounds() const { return background_->contentBounds(); }
    const std::deque<StatusbarCounter>& items() const { return items_; }
    const std::array<Image*, kCoinCount>& coins() const { return coins_; }
    const Text& gainText() const { return *gainText_; }

private:
    void addCounter(StatusbarCounter& counter, int slot, double slotWidth, double margin);
    std::string counterText(const StatusbarCounter& counter) const;
    void showGain(const StatusbarCounter& counter, double gain);
    void sendCoins(const StatusbarCounter& source, const StatusbarCounter& target, double gain);
    void sendCoin(Image& coin, Vec2 from, const StatusbarCounter& target);

    Frame& frame_;
    double xOffset_;
    double width_;
    double height_;
    double usableWidth_ = 0;
    Image* background_ = nullptr;
    /// Stable addresses, which hosts keep.
    std::deque<StatusbarCounter> items_;
    std::array<Image*, kCoinCount> coins_{};
    Text* gainText_ = nullptr;
    Transition gainFade_;
};

}  // namespace drunvald
