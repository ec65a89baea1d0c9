/*
 * Gathers a frame's quads, cuts them to the current clips on the processor, and sends them to
 * OpenGL in one buffer. A frame runs from `begin` through `pushClip`, `add` and `popClip` to
 * `finish`; `add` stores what is left of a quad as vertices, and extends the last run or starts a
 * new one. `finish` also keeps a copy of the frame, against which `matchesLastDrawn` and
 * `changedArea` compare the next one, so both have to be asked before it.
 */
#include "engine/render/batch.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <epoxy/gl.h>

namespace drunvald {
namespace {

constexpr std::size_t kEdgesPerClip = 4;
// Two triangles that share the diagonal from corner 0 to corner 2. When corner 3 repeats corner 2,
// the second has no area and draws nothing.
constexpr std::array<GLuint, 6> kQuadIndices = {0, 1, 2, 0, 2, 3};

/// The inputs of the vertex shader.
enum Attribute : GLuint { Position, TexturePosition, VertexColor, ScreenSize };

/// The vertex attribute calls take the offset into the bound buffer in the place of a pointer.
const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

void describe(Attribute attribute, int floatCount, std::size_t offset) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, floatCount, GL_FLOAT, GL_FALSE, sizeof(Vertex), bufferOffset(offset));
}

Vertex between(const Vertex& from, const Vertex& to, float share) {
    const auto mix = [share](float a, float b) { return a + (b - a) * share; };
    Vertex vertex{mix(from.x, to.x), mix(from.y, to.y), mix(from.u, to.u), mix(from.v, to.v)};
    std::ranges::transform(from.tint, to.tint, vertex.tint.begin(), mix);
    return vertex;
}

}  // namespace

Batch::Batch() {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array remembers this binding, so `upload` can fill the index buffer after binding
    // the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    describe(Position, 2, offsetof(Vertex, x));
    describe(TexturePosition, 2, offsetof(Vertex, u));
    describe(VertexColor, 4, offsetof(Vertex, tint));
}

Batch::~Batch() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void Batch::begin(int width, int height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    runs_.clear();
    edges_ = {{1, 0, 0}, {0, 1, 0}, {-1, 0, static_cast<double>(width)}, {0, -1, static_cast<double>(height)}};
}

void Batch::pushClip(const std::array<Vec2, 4>& corners) {
    const Vec2 centre = (corners[0] + corners[2]) / 2;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 along = corners[(i + 1) % corners.size()] - corners[i];
        // The normal is the side turned by a right angle, not scaled to length 1, as only the
        // signs and ratios of depths are used. The side from (0, 0) to (10, 0) gives the point (5,
        // 5) a depth of 50.
        const Edge edge{-along.y, along.x, along.y * corners[i].x - along.x * corners[i].y};
        const double depth = edge.depthOf(centre.x, centre.y);
        if (depth > 0) {
            edges_.push_back(edge);
        } else if (depth < 0) {  // Mirrored.
            edges_.push_back({-edge.normalX, -edge.normalY, -edge.offset});
        } else {  // A clip with no area lets nothing through.
            edges_.push_back({0, 0, -1});
        }
    }
}

void Batch::popClip() {
    edges_.resize(edges_.size() - kEdgesPerClip);
}

std::span<const Batch::Edge> Batch::clipEdges() const {
    return std::span(edges_).subspan(kEdgesPerClip);  // The graphics card cuts at the screen's edges by itself.
}

// False only when all four corners lie on or beyond one and the same edge. A shape just past a
// clip's corner can still pass, which costs work but loses nothing.
bool Batch::isVisible(const std::array<Vec2, 4>& corners) const {
    return std::ranges::all_of(edges_, [&](const Edge& edge) {
        return std::ranges::any_of(corners, [&](Vec2 corner) { return edge.depthOf(corner.x, corner.y) > 0; });
    });
}

void Batch::add(const Material& material, const Quad& quad) {
    const bool isWhole = std::ranges::all_of(clipEdges(), [&](const Edge& edge) {
        return std::ranges::all_of(quad, [&](const Vertex& corner) { return edge.depthOf(corner.x, corner.y) >= 0; });
    });
    isWhole ? append(material, quad) : appendClipped(material, quad);
}

void Batch::append(const Material& material, const Quad& quad) {
    // Has to come before the insertion, while `quadCount` is still the index of the new quad.
    if (runs_.empty() || runs_.back().material != material) runs_.push_back({material, quadCount()});
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
}

/// Cuts the outline at one edge after another, and adds what is left as a fan.
void Batch::appendClipped(const Material& material, const Quad& quad) {
    cut_.assign(quad.begin(), quad.end());
    for (const Edge& edge : clipEdges()) {
        uncut_.swap(cut_);
        cut_.clear();
        for (std::size_t i = 0; i < uncut_.size(); ++i) {
            const Vertex& from = uncut_[i];
            const Vertex& to = uncut_[(i + 1) % uncut_.size()];
            const double fromDepth = edge.depthOf(from.x, from.y);
            const double toDepth = edge.depthOf(to.x, to.y);
            if (fromDepth >= 0) cut_.push_back(from);
            // A corner exactly on the edge has depth 0 and is kept above, so it makes no crossing.
            // Depths of 3 and -1 put the new corner at a share of 3 / 4.
            if (fromDepth * toDepth < 0) {
                cut_.push_back(between(from, to, static_cast<float>(fromDepth / (fromDepth - toDepth))));
            }
        }
    }
    // Five corners give the quads 0, 1, 2, 3 and 0, 3, 4, 4. With fewer than three left, nothing
    // is added.
    for (std::size_t i = 1; i + 1 < cut_.size(); i += 2) {
        append(material, {cut_[0], cut_[i], cut_[i + 1], cut_[std::min(i + 2, cut_.size() - 1)]});
    }
}

void Batch::upload() {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(vertices_) * sizeof(Vertex), vertices_.data(), GL_STREAM_DRAW);
    if (quadCount() <= indexedQuads_) return;

    // The indices depend only on a quad's place in the buffer, so they are rebuilt only to grow: 5
    // quads make room for 8, and later frames of up to 8 reuse them.
    indexedQuads_ = std::bit_ceil(quadCount());
    std::vector<GLuint> indices;
    for (GLuint quad = 0; quad < indexedQuads_; ++quad) {
        for (const GLuint corner : kQuadIndices) indices.push_back(quad * 4 + corner);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(indices) * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
}

bool Batch::matchesLastDrawn() const {
    return width_ == drawnWidth_ && height_ == drawnHeight_ && runs_ == drawnRuns_ && vertices_ == drawnVertices_;
}

std::optional<Bounds> Batch::changedArea() const {
    // Equal runs and counts mean that one index names a quad of the same material in both frames,
    // which the loop below relies on.
    if (width_ != drawnWidth_ || height_ != drawnHeight_ || runs_ != drawnRuns_ ||
        vertices_.size() != drawnVertices_.size()) {
        return std::nullopt;
    }
    std::optional<Bounds> area;
    const auto include = [&area](const Vertex& corner) {
        if (!area) area = Bounds{corner.x, corner.y, corner.x, corner.y};
        area = Bounds{std::min<double>(area->xMin, corner.x), std::min<double>(area->yMin, corner.y),
                      std::max<double>(area->xMax, corner.x), std::max<double>(area->yMax, corner.y)};
    };
    constexpr std::size_t kCorners = std::tuple_size_v<Quad>;
    for (std::size_t first = 0; first < vertices_.size(); first += kCorners) {
        const auto now = std::span(vertices_).subspan(first, kCorners);
        const auto before = std::span(drawnVertices_).subspan(first, kCorners);
        if (std::ranges::equal(now, before)) continue;
        std::ranges::for_each(now, include);
        std::ranges::for_each(before, include);
    }
    // An unchanged frame still gives an area, because `finish` takes the absence of one as the
    // whole screen.
    return area.value_or(Bounds{});
}

void Batch::finish(const Tint& background, const std::optional<Bounds>& area) {
    // Kept in place, so that a steady frame allocates nothing.
    drawnVertices_.assign(vertices_.begin(), vertices_.end());
    drawnRuns_.assign(runs_.begin(), runs_.end());
    drawnWidth_ = width_;
    drawnHeight_ = height_;
    glViewport(0, 0, width_, height_);
    if (area) {
        // Whole pixels round the area, one more on each side for the filtering at a quad's edge. The scissor counts
        // its rows from the bottom.
        const int left = static_cast<int>(std::floor(area->xMin)) - 1;
        const int top = static_cast<int>(std::floor(area->yMin)) - 1;
        const int right = static_cast<int>(std::ceil(area->xMax)) + 1;
        const int bottom = static_cast<int>(std::ceil(area->yMax)) + 1;
        glEnable(GL_SCISSOR_TEST);
        // With a height of 600, an area from 50.2 down to 99.5 has its top at 49 and its bottom at
        // 101: 52 rows, counted from row 499.
        glScissor(left, height_ - bottom, std::max(right - left, 0), std::max(bottom - top, 0));
    }
    glClearColor(background[0], background[1], background[2], background[3]);
    // The scissor limits the clear as well, so it has to be on by now for the pixels outside to
    // survive.
    glClear(GL_COLOR_BUFFER_BIT);
    // Tints are already multiplied by their opacity, so the source is added as it is.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    upload();
    // No array is enabled for this input, so every vertex reads the same value.
    glVertexAttrib2f(ScreenSize, static_cast<float>(width_), static_cast<float>(height_));

    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::size_t first = runs_[i].firstQuad;
        const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].firstQuad : quadCount();
        shaders_.use(runs_[i].material);
        // Six indices a quad, of 4 bytes each: a run that begins at quad 3 starts at byte 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * kQuadIndices.size()), GL_UNSIGNED_INT,
                       bufferOffset(first * sizeof(kQuadIndices)));
    }
    if (area) glDisable(GL_SCISSOR_TEST);
}

}  // namespace drunvald
