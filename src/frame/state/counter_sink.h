#pragma once

#include <optional>

namespace drunvald {

/// The numbers that the status bar shows. A bar holds only some of them: the battle's lives, money and wave, or the
/// guardian's experience, level and diamonds.
enum class CounterId { Health, Money, Wave, Experience, Level, Diamonds };

struct CounterUpdate {
    /// None, or one that the bar does not hold, only refreshes the texts.
    std::optional<CounterId> id;
    /// None keeps the number shown.
    std::optional<double> value;
    /// Lets the counter's icon pulse until its host stops it.
    bool pulse = false;
    /// Above 0, coins fly from `sourceId`'s counter to this one and the gain is shown.
    double gain = 0;
    std::optional<CounterId> sourceId;
};

/// Whatever changes a shown number tells it here: the battle, the board, the town, the bag and the scenes, none of
/// which needs to know the bar behind it.
class CounterSink {
public:
    virtual ~CounterSink() = default;
    virtual void update(const CounterUpdate& change) = 0;
};

}  // namespace drunvald
