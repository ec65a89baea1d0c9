#include "editor/timeline_edit.h"

#include <array>
#include <cmath>

#include "engine/core/numbers.h"

namespace drunvald {
namespace {

constexpr int kFirstEditableWave = 2;
constexpr int kTypeCount = 5;
constexpr double kQuarterTurn = 90;
constexpr double kFullTurn = 360;

}  // namespace

int steppedWave(int index, int step, int waveCount) {
    // Without a second wave (the town has none) there is no later state to step to, and a state moved past the
    // last wave would be lost when the level is written.
    if (waveCount < kFirstEditableWave) return index;
    const int next = index + step;
    if (step > 0 && next > waveCount) return kFirstEditableWave;
    if (step < 0 && next < kFirstEditableWave) return waveCount;
    return next;
}

void moveEntry(Timeline& timeline, int from, int to) {
    const auto source = timeline.find(from);
    if (from == to || source == timeline.end()) return;
    if (timeline.contains(to)) {
        // The state in the way is the one pushed on: "-" on the first editable wave jumps to the last, and the
        // states between stay where they are.
        if (from < to) {
            moveEntry(timeline, to, to + 1);
        } else {
            timeline.erase(to);
        }
    }
    timeline[to] = timeline.at(from);
    if (from == kBaseTimelineIndex) {
        timeline[from] = CellState{.id = kDarknessId};
    } else {
        timeline.erase(from);
    }
}

bool deleteEntry(Timeline& timeline, int wave) {
    return wave > kBaseTimelineIndex && timeline.erase(wave) > 0;
}

std::optional<int> cycleType(Timeline& timeline, int wave) {
    const auto entry = timeline.find(wave);
    if (entry == timeline.end()) return std::nullopt;
    std::optional<int>& type = entry->second.type;
    type = (type.value_or(0) + 1) % kTypeCount;
    return type;
}

std::optional<bool> flipLayer(Timeline& timeline, int wave, DrawLayer layer) {
    const auto entry = timeline.find(wave);
    if (entry == timeline.end()) return std::nullopt;
    bool& flag = layer == DrawLayer::Main ? entry->second.mIsUnit : entry->second.sIsUnit;
    flag = !flag;
    return flag;
}

double turned(double rotation, Turn turn) {
    const double step = turn == Turn::Counterclockwise ? -kQuarterTurn : kQuarterTurn;
    const double quarters = roundHalfUp((rotation + step) / kQuarterTurn) * kQuarterTurn;
    const double wrapped = std::fmod(quarters, kFullTurn);
    return wrapped < 0 ? wrapped + kFullTurn : wrapped;
}

std::optional<Placement> tryPositioning(Vec2 point, std::optional<Vec2> start, double blockSize,
                                        const std::function<bool(Vec2)>& taken) {
    const double b = blockSize;
    const auto near = [&](double reach) {
        return start && std::abs(start->x - point.x) < reach && std::abs(start->y - point.y) < reach;
    };
    if (near(b / 2)) return Placement{*start, true};
    const Vec2 inCell{point.x - b * std::floor(point.x / b), point.y - b * std::floor(point.y / b)};
    Vec2 snapped{point.x - inCell.x + b / 2, point.y - inCell.y + b / 2};
    if (taken(snapped)) {
        // One other row and one other column: the nearer neighbour along the axis the point leans towards first.
        const Vec2 otherRow{snapped.x, inCell.y > b / 2 ? snapped.y - b : snapped.y};
        const Vec2 otherColumn{inCell.x > b / 2 ? snapped.x - b : snapped.x, snapped.y};
        const bool rowFirst = std::abs(inCell.x - b / 2) > std::abs(inCell.y - b / 2);
        for (const Vec2 candidate : rowFirst ? std::array{otherRow, otherColumn} : std::array{otherColumn, otherRow}) {
            if (!taken(candidate)) {
                snapped = candidate;
                break;
            }
        }
    }
    if (taken(snapped)) {
        if (near(b)) return Placement{*start, true};
        return std::nullopt;
    }
    return Placement{{roundHalfUp(snapped.x), roundHalfUp(snapped.y)}};
}

}  // namespace drunvald
