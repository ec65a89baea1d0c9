#pragma once

#include <complex>
#include <string>
#include <string_view>
#include <vector>

#include <cairo.h>

namespace drunvald::bake {

/// x is the real part and y the imaginary one, so multiplying turns and scales.
using Spot = std::complex<double>;

/// An outline made of cubic curves, which can be measured as well as drawn.
class Shape {
public:
    static Shape fromPathData(std::string_view data);
    static Shape ellipse(Spot centre, Spot radii);
    static Shape polygon(const std::vector<Spot>& corners, double rounding, bool closed = true);
    static Shape roundedBox(Spot corner, Spot size, double radius);
    static Shape blob(const std::vector<Spot>& points);
    /// A smooth band through the points, as wide at each as its radius says, with round ends.
    static Shape limb(const std::vector<Spot>& points, const std::vector<double>& radii);

    void moveTo(Spot point);
    void lineTo(Spot point);
    void curveTo(Spot first, Spot second, Spot end);
    void bendTo(Spot control, Spot end);
    void arcTo(Spot radii, double degrees, bool large, bool clockwise, Spot end);
    void close();
    Spot pen() const;

    /// Adds another shape, wound so that an overlap is filled.
    void unite(Shape other);
    void transform(const cairo_matrix_t& matrix);

    std::string pathData(Spot shift = {}) const;
    /// Each contour as a chain of short straight lines.
    std::vector<std::vector<Spot>> flattened() const;
    /// A disc's diameter, and in proportion for other shapes: how much room there is for shading.
    double thickness() const;

private:
    struct Contour {
        std::vector<Spot> points;  ///< the start, then two control points and an end for each curve
        bool closed = false;
    };

    double signedArea() const;

    std::vector<Contour> contours_;
};

}  // namespace drunvald::bake
