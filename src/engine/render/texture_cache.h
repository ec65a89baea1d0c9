#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace drunvald {

class Folder;
class Log;
struct ImageFile;

/// Loads each picture when it is first drawn. Past a budget of memory it drops those not drawn for the longest time.
class TextureCache {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{384} << 20;

    TextureCache(const Folder& resources, Log& log, std::size_t budget = kDefaultBudget)
        : resources_(resources), log_(log), budget_(budget) {}

    /// Textures found earlier may be gone after this. `pixelsPerUnit` decides between plain and "@2x" files.
    void beginFrame(double pixelsPerUnit);

    /// Null for a damaged file, which is logged once.
    const Texture* find(const ImageFile& file);

    std::size_t byteCount() const { return byteCount_; }
    /// Grows with each picture loaded.
    std::uint64_t loadCount() const { return loadCount_; }

private:
    struct Entry {
        std::unique_ptr<Texture> texture;
        std::uint64_t lastDrawn = 0;
        bool isDamaged = false;
    };

    std::unique_ptr<Texture> load(const ImageFile& file) const;
    void drop(Entry& entry);
    void keepToBudget();

    const Folder& resources_;
    Log& log_;
    std::size_t budget_;
    std::size_t byteCount_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t loadCount_ = 0;
    bool prefersDoubleSize_ = false;
    std::vector<Entry> entries_;  ///< By `ImageFile::number`.
};

}  // namespace drunvald
