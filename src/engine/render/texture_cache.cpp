/*
 * Keeps textures by image number, loading them on demand in `find` and letting them go in
 * `beginFrame`. A pointer from `find` therefore holds until the next `beginFrame`, even if
 * `entries_` grows in between, because an entry owns its texture through a pointer. `byteCount_`
 * follows every load and drop, and `lastDrawn` records the frame of the latest `find`.
 */
#include "engine/render/texture_cache.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/graphics/images.h"
#include "engine/render/bitmap.h"
#include "engine/system/folder.h"

namespace drunvald {
namespace {

constexpr double kDoubleSizeFrom = 1.1;

std::string doubleSizePath(std::string path) {
    return path.insert(std::min(path.rfind('.'), path.size()), "@2x");
}

}  // namespace

void TextureCache::beginFrame(double pixelsPerUnit) {
    if (const bool prefersDoubleSize = pixelsPerUnit >= kDoubleSizeFrom; prefersDoubleSize != prefersDoubleSize_) {
        prefersDoubleSize_ = prefersDoubleSize;
        for (Entry& entry : entries_) drop(entry);
    }
    // This must run before `frame_` moves on, so that textures drawn in the frame just ended still
    // count as on the screen.
    keepToBudget();
    ++frame_;
}

const Texture* TextureCache::find(const ImageFile& file) {
    if (file.number >= entries_.size()) entries_.resize(file.number + 1);
    Entry& entry = entries_[file.number];
    if (!entry.texture && !entry.isDamaged) {
        entry.texture = load(file);
        ++loadCount_;
        entry.isDamaged = !entry.texture;
        if (entry.texture) byteCount_ += entry.texture->byteCount();
    }
    entry.lastDrawn = frame_;
    return entry.texture.get();
}

std::unique_ptr<Texture> TextureCache::load(const ImageFile& file) const {
    std::string path = doubleSizePath(file.path);
    if (!prefersDoubleSize_ || !resources_.exists(path)) path = file.path;

    if (const auto bytes = resources_.read(path)) {
        if (auto bitmap = decodeBitmap(*bytes)) return std::make_unique<Texture>(std::move(*bitmap));
    }
    log_.error("The image \"{}\" is damaged", path);
    return nullptr;
}

void TextureCache::drop(Entry& entry) {
    if (entry.texture) byteCount_ -= entry.texture->byteCount();
    entry.texture.reset();
}

void TextureCache::keepToBudget() {
    while (byteCount_ > budget_) {
        // Entries without a texture rank as drawn just now, so they come up only when nothing
        // older is left to drop.
        Entry& oldest = *std::ranges::min_element(
            entries_, {}, [this](const Entry& entry) { return entry.texture ? entry.lastDrawn : frame_; });
        // What is on the screen stays, whatever it costs: it would only be loaded again at once.
        if (!oldest.texture || oldest.lastDrawn == frame_) return;
        drop(oldest);
    }
}

}  // namespace drunvald
