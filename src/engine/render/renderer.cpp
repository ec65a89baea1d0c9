/*
 * Turns the display tree into textured quads and draws them only as far as the frame differs from
 * the last. Each frame is first collected: the tree is walked with a brush that gathers transform,
 * colour and effects on the way down, and the leaves add quads to the current batch. That batch is
 * the screen's, or a surface's while a snapshot is walked. The collected quads are then compared
 * with those last drawn, and submitting them draws the surfaces first and the screen after.
 * Submitting also records the counts that the next comparison relies on.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <epoxy/gl.h>

#include "engine/core/numbers.h"
#include "engine/stage/engine.h"
#include "engine/stage/image.h"
#include "engine/stage/shape.h"
#include "engine/stage/text.h"

namespace drunvald {
namespace {

constexpr double kBloomReach = 6;  ///< In the picture's pixels.
/// Larger letters are stretched from this size, so that one glyph never fills a page of the atlas.
constexpr double kLargestGlyphSize = 256;
/// A snapshot's texture never has a side longer than this many pixels, however large it is drawn.
constexpr int kLargestSurface = 8192;
/// Beyond this share of the screen, drawing it all straight away is cheaper than drawing the part and copying.
constexpr double kLargestPartDrawn = 0.5;

float narrow(double number) {
    return static_cast<float>(number);
}

Quad texturedQuad(const std::array<Vec2, 4>& corners, const Bounds& region, const Tint& tint) {
    const auto vertex = [&](Vec2 at, double u, double v) {
        return Vertex{narrow(at.x), narrow(at.y), narrow(u), narrow(v), tint};
    };
    return {vertex(corners[0], region.xMin, region.yMin), vertex(corners[1], region.xMax, region.yMin),
            vertex(corners[2], region.xMax, region.yMax), vertex(corners[3], region.xMin, region.yMax)};
}

/// In fractions of the file. A frame stops half a pixel short of its edges, or its neighbours would bleed into it.
Bounds regionOf(const Image& image, const Texture& texture) {
    // The fractions are of the file, but the inset is half a pixel of the texture, whose size may
    // differ. A frame from 50 to 100 in a file and texture 200 wide runs from 0.2525 to 0.4975. An
    // axis that the source covers whole has no neighbour and gets no inset.
    const Size whole = image.file()->size;
    const Bounds& source = image.source();
    const double insetX = source.width() < whole.width ? 0.5 / texture.width() : 0;
    const double insetY = source.height() < whole.height ? 0.5 / texture.height() : 0;
    return {source.xMin / whole.width + insetX, source.yMin / whole.height + insetY, source.xMax / whole.width - insetX,
            source.yMax / whole.height - insetY};
}

// True for a map that only moves and scales alike on both axes, with no turn, slant or flip.
bool isUprightAndEven(const Transform& map) {
    return map.b == 0 && map.c == 0 && map.a > 0 && map.a == map.d;
}

}  // namespace

Renderer::Renderer(const Engine& engine) : engine_(engine), textures_(engine.system.resources, engine.system.log) {
    // This asks the current context, so one must be current before a renderer is constructed.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSurface_);
    largestSurface_ = std::clamp(largestSurface_, 1, kLargestSurface);
}

void Renderer::draw() {
    collect();
    submit();
    // This frame bypassed the canvas, which now holds an older one or none.
    isCanvasCurrent_ = false;
}

bool Renderer::drawIfChanged() {
    collect();
    // The comparison needs the quads of this frame, so the tree is walked even when nothing is
    // drawn in the end.
    if (!hasChanged()) return false;
    const std::optional<Bounds> area = changedArea();
    if (!area) {
        submit();
        isCanvasCurrent_ = false;
        return true;
    }
    const bool isKept = canvas_.bind(toInt(engine_.window.pixelSize().width), toInt(engine_.window.pixelSize().height));
    // Drawing a part is right only over the last frame. After a frame that bypassed the canvas, or
    // at a new size, the first small change therefore draws everything onto the canvas, and the
    // changes after it draw just their area.
    submit(isKept && isCanvasCurrent_ ? area : std::nullopt);
    canvas_.show();
    isCanvasCurrent_ = true;
    return true;
}

std::optional<Bounds> Renderer::changedArea() const {
    if (hasChangedBeyondQuads()) return std::nullopt;
    const std::optional<Bounds> area = screen_.changedArea();
    const Size screen = engine_.window.pixelSize();
    // On a screen of 1000 by 800 pixels, an area above 400,000 pixels has the whole screen drawn.
    if (!area || area->width() * area->height() > kLargestPartDrawn * screen.width * screen.height) return std::nullopt;
    return area;
}

void Renderer::collect() {
    const Size pixels = engine_.window.pixelSize();
    const double scale = engine_.window.pixelsPerUnit();
    // Both caches may drop what they hold here, so this comes before the walk, which stores their
    // pointers in the quads.
    textures_.beginFrame(scale);
    glyphs_.beginFrame();
    surfacesInUse_ = 0;
    surfaceOrder_.clear();
    screen_.begin(toInt(pixels.width), toInt(pixels.height));
    drawChildren(engine_.tree(), {.toPixels = {.a = scale, .d = scale}});
    // The walk adds surfaces as it needs them, so this only frees those left over from a frame
    // with more snapshots.
    surfaces_.resize(surfacesInUse_);
}

bool Renderer::hasChanged() const {
    return hasChangedBeyondQuads() || !screen_.matchesLastDrawn();
}

bool Renderer::hasChangedBeyondQuads() const {
    // The number of snapshots is compared too, because one that has vanished is not among those
    // asked whether they match.
    return mustRedraw_ || textures_.loadCount() != drawnTextureLoads_ || glyphs_.renderCount() != drawnGlyphRenders_ ||
           surfaceOrder_.size() != drawnSurfaces_ || !std::ranges::all_of(surfaceOrder_, &Surface::matchesLastDrawn);
}

void Renderer::submit(const std::optional<Bounds>& area) {
    // The inner snapshots come first in this list, so each texture is complete before something is
    // drawn from it.
    for (Surface* surface : surfaceOrder_) surface->draw();
    screen_.finish({0, 0, 0, 1}, area);
    drawnSurfaces_ = surfaceOrder_.size();
    drawnTextureLoads_ = textures_.loadCount();
    drawnGlyphRenders_ = glyphs_.renderCount();
    mustRedraw_ = false;
}

void Renderer::drawObject(const DisplayObject& object, const Brush& inherited) {
    if (!object.isVisible || object.alpha <= 0) return;
    Brush brush = inherited;
    brush.toPixels = inherited.toPixels * object.localTransform();
    // Opacities multiply and hues add up on the way down: two nested groups at half opacity leave
    // a quarter. An exposure of 1 doubles the brightness and one of -1 halves it.
    brush.color.a *= std::min(object.alpha, 1.0);
    brush.bloom |= object.bloom;
    brush.material.hueRadians += narrow(object.hue * std::numbers::pi / 180);
    if (object.exposure != 0) brush.brightness *= std::exp2(object.exposure);
    if (object.isGroup()) brush.color = brush.tinted(object.fillColor);
    // The mask is placed in the object's own coordinates, so `toPixels` must already include its
    // transform.
    applyMask(object, brush);

    switch (object.kind()) {
        case DisplayKind::Group: return drawChildren(static_cast<const Group&>(object), brush);
        case DisplayKind::Container: return drawContainer(static_cast<const Group&>(object), brush);
        case DisplayKind::Snapshot: return drawSnapshot(static_cast<const Group&>(object), brush);
        case DisplayKind::Image: return drawImage(static_cast<const Image&>(object), brush);
        case DisplayKind::Text: return drawText(static_cast<const Text&>(object), brush);
        case DisplayKind::Rect: return shapes_.paint(static_cast<const Rect&>(object), brush);
        case DisplayKind::Circle: return shapes_.paint(static_cast<const Circle&>(object), brush);
        case DisplayKind::Line: return shapes_.paint(static_cast<const Line&>(object), brush);
        case DisplayKind::Polygon: return shapes_.paint(static_cast<const Polygon&>(object), brush);
        case DisplayKind::Nothing: return;
    }
}

/// A mask takes the place of an ancestor's.
void Renderer::applyMask(const DisplayObject& object, Brush& brush) {
    const Mask* mask = object.mask();
    if (!mask || !mask->file) return;
    const Bounds& area = mask->area;
    // The product takes the unit square to the mask's area and on to the screen; its inverse takes
    // a pixel back to a fraction of the mask. For an area from 100 to 300, a pixel that shows 150
    // gives 0.25. A map squashed flat has no inverse, and the brush then keeps the mask it had.
    const auto map = (brush.toPixels * Transform{area.width(), 0, 0, area.height(), area.xMin, area.yMin}).inverse();
    if (!map) return;
    brush.material.mask = textures_.find(*mask->file);
    brush.material.pixelsToMask = {narrow(map->a), narrow(map->b),  narrow(map->c),
                                   narrow(map->d), narrow(map->tx), narrow(map->ty)};
}

void Renderer::drawChildren(const Group& group, const Brush& brush) {
    for (const DisplayObject& child : group) drawObject(child, brush);
}

void Renderer::drawContainer(const Group& container, const Brush& brush) {
    const auto corners = brush.corners(container.localBounds());
    if (!batch_->isVisible(corners)) return;
    // Each push needs its pop, or the clip would also cut the siblings that follow.
    batch_->pushClip(corners);
    drawChildren(container, brush);
    batch_->popClip();
}

/// The children are drawn at the snapshot's own resolution on the screen, and the snapshot's effects are laid over them
/// all at once.
void Renderer::drawSnapshot(const Group& snapshot, const Brush& brush) {
    const Bounds box = snapshot.localBounds();
    const auto corners = brush.corners(box);
    // An empty box must leave here, as the scale is found by dividing by its sides.
    if (box.width() <= 0 || box.height() <= 0 || !batch_->isVisible(corners)) return;
    // One scale for both axes, so that upright text inside still lands on whole pixels.
    const double scale = std::min({brush.scale(), largestSurface_ / box.width(), largestSurface_ / box.height()});
    // Rounding up keeps the last partial pixel: a width of 100.5 takes 101 pixels, of which the
    // quad below shows 100.5.
    const int width = std::max(toInt(std::ceil(box.width() * scale)), 1);
    const int height = std::max(toInt(std::ceil(box.height() * scale)), 1);

    if (surfacesInUse_ == surfaces_.size()) surfaces_.push_back(std::make_unique<Surface>());
    // Surfaces are held by pointer, so this reference survives when a nested snapshot makes the
    // list grow.
    Surface& surface = *surfaces_[surfacesInUse_++];
    Batch& outer = *std::exchange(batch_, &surface.begin(width, height));
    shapes_.setBatch(*batch_);
    // The children start from a fresh brush, with the corner of the box at pixel 0, 0. The
    // inherited opacity, hue and mask are applied once, to the finished picture.
    drawChildren(snapshot, {.toPixels = {.a = scale, .d = scale, .tx = -box.xMin * scale, .ty = -box.yMin * scale}});
    // Added only after its children, which puts nested snapshots ahead of this one.
    surfaceOrder_.push_back(&surface);
    Material material = brush.material;
    material.texture = &surface.texture();
    // The outer batch must be back before the quad is added, or the snapshot would be drawn into
    // itself.
    batch_ = &outer;
    shapes_.setBatch(outer);
    // The texture's rows run from the bottom up, and its last column and row may be only partly used.
    const Bounds used{0, 1, box.width() * scale / width, 1 - box.height() * scale / height};
    batch_->add(material, texturedQuad(corners, used, brush.tint(kWhite)));
}

void Renderer::drawImage(const Image& image, const Brush& brush) {
    const auto corners = brush.corners(image.localBounds());
    if (!image.file() || !batch_->isVisible(corners)) return;
    Material material = brush.material;
    material.texture = textures_.find(*image.file());
    if (!material.texture) return;

    const Tint tint = brush.tint(image.fillColor);
    const Bounds region = regionOf(image, *material.texture);
    // An opaque quad is drawn without blending, so a see-through tint or a mask rules it out.
    material.isOpaque = material.texture->isOpaque() && tint[3] >= 1 && !material.mask;
    if (brush.bloom) {
        const Size whole = image.file()->size;
        material.bloomReach = {narrow(kBloomReach / whole.width), narrow(kBloomReach / whole.height)};
        // The glow is held within the frame's own region, so that it gathers no light from
        // neighbouring frames.
        material.bloomRegion = {narrow(region.xMin), narrow(region.yMin), narrow(region.xMax), narrow(region.yMax)};
    }
    batch_->add(material, texturedQuad(corners, region, tint));
}

/// Upright text is put on whole pixels, glyph for glyph, which keeps it sharp; any other is mapped like a picture.
void Renderer::drawText(const Text& text, const Brush& brush) {
    const Bounds box = text.localBounds();
    if (!batch_->isVisible(brush.corners(box))) return;
    const TextLayout& layout = text.layout();
    const double pixelSize = layout.fontSize * brush.scale();
    const int quarterPixels = toInt(std::min(pixelSize, kLargestGlyphSize) * 4 + 0.5);
    if (quarterPixels <= 0) return;
    const bool snaps = isUprightAndEven(brush.toPixels) && pixelSize <= kLargestGlyphSize;
    // A letter 512 pixels high uses the glyph of 256, each pixel of which then covers about two on
    // the screen.
    const double unitsPerPixel = layout.fontSize * 4 / quarterPixels;
    const Tint tint = brush.tint(text.fillColor);

    Brush pen = brush;
    for (const PlacedGlyph& placed : layout.glyphs) {
        const Vec2 origin = placed.origin + Vec2{box.xMin, box.yMin};
        int phase = 0;
        if (snaps) {
            const Vec2 at = brush.toPixels.apply(origin);
            // An origin at 10.7, 20.4 goes to pixel 10, 20. The 0.7 left over in x gives phase 2,
            // a glyph rendered two thirds of a pixel further right; y is rounded to the nearest
            // pixel and has no phase.
            pen.toPixels = {.tx = std::floor(at.x), .ty = std::floor(at.y + 0.5)};
            phase = toInt(std::floor((at.x - pen.toPixels.tx) * GlyphAtlas::kPhases));
        } else {
            pen.toPixels = brush.toPixels * Transform{unitsPerPixel, 0, 0, unitsPerPixel, origin.x, origin.y};
        }
        const GlyphAtlas::Glyph& glyph = glyphs_.find({placed.typeface, placed.index, quarterPixels, phase});
        // Spaces and other glyphs without ink have no page and need no quad.
        if (!glyph.page) continue;
        pen.material.texture = glyph.page;
        batch_->add(pen.material, texturedQuad(pen.corners(glyph.pixels), glyph.region, tint));
    }
}

}  // namespace drunvald
