/*
 * Draws the same children several times over: in regular steps, mirrored across a vertical line,
 * or scattered by chance. Each copy gets its own Context with its own matrix, and its drawing goes
 * into a group on body_ that is closed before the next one opens. Scattering first settles where
 * things go, using the region or line given by the element, and then rolls the look of each thing
 * from the seed and the index of its place.
 */
#include <algorithm>

#include "bake/art/composer.h"
#include "bake/art/expression.h"
#include "bake/text.h"

namespace drunvald::bake {
namespace {

constexpr int kTriesPerPlace = 40;

// Keeps the rolls for one thing apart from each other. Formulas reach the same chance() through
// rand(a), with a as the channel, so starting at 100 leaves small numbers such as rand(1) to the
// pictures. A new value in the middle shifts the later ones and so changes pictures.
enum Channel { kAcross = 100, kDown, kChoice, kSize, kSpin, kFlip };

struct Place {
    Spot spot;
    int index = 0;
};

/// A region to scatter things in, or a line to string them along.
class Field {
public:
    explicit Field(const Element& scatter) {
        const std::string* data = scatter.find(scatter.find("along") ? "along" : "inside");
        chains_ = (data ? Shape::fromPathData(*data) : scatter.box()).flattened();
        if (chains_.empty()) throw BakeError("<scatter> has no room");
        least_ = most_ = chains_[0][0];
        for (const auto& chain : chains_) {
            for (std::size_t i = 0; i < chain.size(); ++i) {
                least_ = {std::min(least_.real(), chain[i].real()), std::min(least_.imag(), chain[i].imag())};
                most_ = {std::max(most_.real(), chain[i].real()), std::max(most_.imag(), chain[i].imag())};
                // The gap from a chain's last point back to its first is not counted, so along()
                // does not place anything on it.
                if (i > 0) length_ += std::abs(chain[i] - chain[i - 1]);
            }
        }
    }

    Spot size() const { return most_ - least_; }
    Spot within(double across, double down) const {
        return least_ + Spot{across * size().real(), down * size().imag()};
    }

    /// Whether something at `spot` may reach into the bounds.
    bool isNear(Spot spot) const {
        // Measured from the centre, so copies up to half a size outside the bounds pass. With
        // bounds from 0 to 100, a spot at 30 keeps its copy at 130 but not the one at -70.
        const Spot offset = spot - within(0.5, 0.5);
        return std::abs(offset.real()) < size().real() && std::abs(offset.imag()) < size().imag();
    }

    bool contains(Spot spot) const {
        bool inside = false;
        for (const auto& chain : chains_) {
            for (std::size_t i = 0; i < chain.size(); ++i) {
                const Spot a = chain[i] - spot;
                const Spot b = chain[(i + 1) % chain.size()] - spot;
                // Only edges that cross the spot's height go on, which also keeps the division
                // below from being by zero. Each crossing to the right flips the answer, so a
                // chain within another cuts a hole.
                if ((a.imag() > 0) == (b.imag() > 0)) continue;
                if (std::lerp(a.real(), b.real(), a.imag() / (a.imag() - b.imag())) > 0) inside = !inside;
            }
        }
        return inside;
    }

    Spot along(double share) const {
        double left = share * length_;
        for (const auto& chain : chains_) {
            for (std::size_t i = 1; i < chain.size(); ++i) {
                const double step = std::abs(chain[i] - chain[i - 1]);
                if (left < step) return chain[i - 1] + (chain[i] - chain[i - 1]) * (left / step);
                left -= step;
            }
        }
        // Reached when rounding leaves a little length over after the last step.
        return chains_.back().back();
    }

private:
    std::vector<std::vector<Spot>> chains_;
    Spot least_;
    Spot most_;
    double length_ = 0;
};

std::vector<Place> choosePlaces(const Element& scatter, double seed) {
    const Field field(scatter);
    const int count = static_cast<int>(scatter.number("n", 1));
    const double gap = scatter.number("gap", 0);
    const int reach = scatter.number("wrap", 0) != 0 ? 1 : 0;
    const bool isLine = scatter.find("along");
    std::vector<Place> places;
    // Rejected spots use up attempts but no index, so a crowded region ends with fewer than n
    // things instead of looping forever. On a line nothing is rejected: n=4 gives the shares
    // 0.125, 0.375, 0.625 and 0.875.
    for (int attempt = 0, index = 0; index < count && attempt < count * kTriesPerPlace; ++attempt) {
        const Spot spot = isLine ? field.along((index + 0.5) / count)
                                 : field.within(chance(seed, attempt, kAcross), chance(seed, attempt, kDown));
        // Compares squared distances. Wrapped copies are in the list too, so the gap also holds
        // across the seam.
        const auto crowds = [&](const Place& other) { return std::norm(other.spot - spot) < gap * gap; };
        if (!isLine && (!field.contains(spot) || std::ranges::any_of(places, crowds))) continue;
        for (int row = -reach; row <= reach; ++row) {
            for (int column = -reach; column <= reach; ++column) {
                const Spot copy = spot + Spot{column * field.size().real(), row * field.size().imag()};
                // Copies share their index, so drawScatter rolls them with the same arguments as
                // the original.
                if (reach == 0 || field.isNear(copy)) places.push_back({copy, index});
            }
        }
        ++index;
    }
    // Things further down are drawn later and so overlap those above them.
    std::ranges::stable_sort(places, {}, [](const Place& place) { return place.spot.imag(); });
    return places;
}

}  // namespace

void Composer::drawRepeat(const Element& element, const Context& context) {
    const Spot step = element.pair("step");
    const Spot centre = element.pair("c");
    const std::string* counter = element.find("var");
    for (int i = 0; i < element.number("n", 1); ++i) {
        cairo_matrix_t matrix;
        // Cairo applies the last call first: a copy is turned about the centre, then shifted. Copy
        // 0 stays where it is.
        cairo_matrix_init_translate(&matrix, step.real() * i + centre.real(), step.imag() * i + centre.imag());
        cairo_matrix_rotate(&matrix, element.number("turn", 0) * i * kDegree);
        cairo_matrix_translate(&matrix, -centre.real(), -centre.imag());
        Context inside = context;
        // A repeat inside another needs a `var` of its own if its children are to read both
        // counters.
        inside.scope.set(counter ? *counter : "i", std::to_string(i));
        openTransform(matrix, inside);
        drawChildren(element.node(), inside);
        body_ += "</g>";
    }
}

void Composer::drawMirror(const Element& element, const Context& context) {
    drawChildren(element.node(), context);
    Context mirrored = context;
    // Maps x to 2 * axis - x: with the axis at 50, a point at 30 lands at 70.
    openTransform({-1, 0, 0, 1, 2 * element.number("x", 0), 0}, mirrored);
    drawChildren(element.node(), mirrored);
    body_ += "</g>";
}

void Composer::drawScatter(const Element& element, const Context& context) {
    const std::vector<pugi::xml_node> choices(element.node().begin(), element.node().end());
    if (choices.empty()) throw BakeError("<scatter> has nothing to scatter");
    const double seed = element.number("seed", 0);
    const Spot sizes = element.pair("size", {1, 1});
    for (const Place& place : choosePlaces(element, seed)) {
        const auto roll = [&](Channel channel) { return chance(seed, place.index, channel); };
        const double size = std::lerp(sizes.real(), sizes.imag(), roll(kSize));
        const bool isFlipped = element.number("flip", 0) != 0 && roll(kFlip) < 0.5;
        cairo_matrix_t matrix;
        cairo_matrix_init_translate(&matrix, place.spot.real(), place.spot.imag());
        // Spreads the roll evenly to both sides: spin=30 and a roll of 0.25 give -15 degrees.
        cairo_matrix_rotate(&matrix, element.number("spin", 0) * (2 * roll(kSpin) - 1) * kDegree);
        cairo_matrix_scale(&matrix, isFlipped ? -size : size, size);
        Context inside = context;
        // These two are what rand() reads, so formulas in the children differ from thing to thing.
        inside.scope.set("seed", shortNumber(seed));
        inside.scope.set("i", std::to_string(place.index));
        openTransform(matrix, inside);
        // The cast rounds down, so a roll of 0.7 among three choices takes the last. It relies on
        // rolls staying below 1.
        draw(choices[static_cast<std::size_t>(roll(kChoice) * static_cast<double>(choices.size()))], inside);
        body_ += "</g>";
    }
}

}  // namespace drunvald::bake
