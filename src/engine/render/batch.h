#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/shaders.h"

namespace drunvald {

/// A colour multiplied by its opacity. Exposure may take red, green and blue above 1.
using Tint = std::array<float, 4>;

struct Vertex {
    float x = 0;  ///< In pixels from the top left.
    float y = 0;
    float u = 0;
    float v = 0;
    Tint tint{};

    bool operator==(const Vertex&) const = default;
};

/// Four corners in order round the outline. A triangle repeats its last one.
using Quad = std::array<Vertex, 4>;

/// Collects a frame's quads and draws them with one upload and one call for each run of equal material.
/// Clipping cuts the quads themselves: it costs no extra call, nests freely and works at any angle.
class Batch {
public:
    Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch();

    void begin(int width, int height);
    void add(const Material& material, const Quad& quad);
    /// Clears the screen to `background` and draws what was added; only within `area`, in pixels from the top left,
    /// when one is given, so that the pixels outside keep what they hold.
    void finish(const Tint& background = {0, 0, 0, 1}, const std::optional<Bounds>& area = std::nullopt);
    /// Whether what was added since `begin` is, quad for quad, what the last `finish` drew: then drawing it again would
    /// change no pixel.
    bool matchesLastDrawn() const;
    /// Where the pixels can differ from the last frame drawn: around each quad that changed, where it was and where it
    /// is now. Nothing when any pixel can, because quads came, went or changed their material.
    std::optional<Bounds> changedArea() const;

    /// Until the matching `popClip`, only what lies inside these corners of a parallelogram is drawn.
    void pushClip(const std::array<Vec2, 4>& corners);
    void popClip();

    /// Whether anything within these corners could show. Asked before a texture is loaded or a text is walked.
    bool isVisible(const std::array<Vec2, 4>& corners) const;

    std::size_t quadCount() const { return vertices_.size() / 4; }
    std::size_t callCount() const { return runs_.size(); }

private:
    struct Edge {
        double normalX;
        double normalY;
        double offset;

        /// Positive on the side that shows.
        double depthOf(double x, double y) const { return normalX * x + normalY * y + offset; }
    };

    struct Run {
        Material material;
        std::size_t firstQuad;

        bool operator==(const Run&) const = default;
    };

    std::span<const Edge> clipEdges() const;
    void append(const Material& material, const Quad& quad);
    void appendClipped(const Material& material, const Quad& quad);
    void upload();

    int width_ = 0;
    int height_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Edge> edges_;  ///< Four for the screen, then four for each clip.
    std::vector<Vertex> uncut_;
    std::vector<Vertex> cut_;
    /// What the last `finish` drew, and at which size.
    std::vector<Vertex> drawnVertices_;
    std::vector<Run> drawnRuns_;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;

    Shaders shaders_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t indexedQuads_ = 0;
};

}  // namespace drunvald
