#pragma once

#include <array>
#include <map>

namespace drunvald {

class Texture;

/// Everything that must be the same for quads to be drawn with one call. Tint, opacity and exposure are not among it:
/// they travel with the vertices.
struct Material {
    const Texture* texture = nullptr;  ///< Null for plain colour.
    /// Covers what lies under it entirely.
    bool isOpaque = false;
    float hueRadians = 0;
    /// How far the glow of a bloom reaches, in fractions of the texture; 0 for none.
    std::array<float, 2> bloomReach{};
    /// The part of the texture that a bloom may gather light from: left, top, right, bottom.
    std::array<float, 4> bloomRegion{};
    const Texture* mask = nullptr;
    /// From pixels to fractions of the mask: three columns of two.
    std::array<float, 6> pixelsToMask{};

    bool operator==(const Material&) const = default;
};

/// One small program for each combination of effects in use, built on demand from a single source. A software renderer
/// pays for every branch of a shader, taken or not, so the plain sprite gets a program that has none.
class Shaders {
public:
    Shaders() = default;
    Shaders(const Shaders&) = delete;
    Shaders& operator=(const Shaders&) = delete;
    ~Shaders();

    /// Sets the program, its values, the textures and the blending.
    void use(const Material& material);

private:
    struct Program {
        unsigned name = 0;
        int hue = -1;
        int bloomReach = -1;
        int bloomRegion = -1;
        int pixelsToMask = -1;
    };

    static Program build(const Material& material);

    std::map<std::array<bool, 4>, Program> programs_;
};

}  // namespace drunvald
