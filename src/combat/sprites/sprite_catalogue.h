#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/grid/sprite_kind.h"
#include "engine/stage/group.h"
#include "engine/stage/sprite.h"

namespace drunvald {

/// What one family of sheets has in common. A figure that fills only part of its frame is drawn `sizeMulti` times
/// larger than asked; `yOffset` raises or lowers a sprite by a share of its displayed height.
struct SheetOption {
    int width = 0;
    int height = 0;
    int numFrames = 0;
    double sizeMulti = 1;
    double yOffset = 0;
};

/// How a family's sprites are scaled, placed and started.
enum class SpriteMaker {
    Custom,          ///< tinted, sized by the family's factor, started on "_WALK" where it has one
    Plain,           ///< sized as asked, started on its first sequence
    PlainDouble,     ///< twice the asked size
    PlainUnstarted,  ///< the caller starts it
    Aura,            ///< grows downwards from its top edge by the caller's factor
    Icon,
    Cross,  ///< a little larger, and a little lower
};

/// A sprite of the catalogue. Pools find their overlays by `id`.
class CatalogueSprite : public Sprite {
public:
    using Sprite::Sprite;

    std::string id;
    /// The sprite's owner hides it when its sequence has ended.
    bool hideOnComplete = false;
};

struct SpriteParams {
    Vec2 position;
    /// The displayed frame height before the family's factor. Without it the sprite keeps the sheet's pixel size.
    std::optional<double> size;
    std::optional<Color> fillColor;
    std::string id;
    std::optional<double> sizeMultiplier;
    /// For the shouts: which sheet to play. Empty is the taunting shout.
    std::string sheetName;
};

/// Every frame-sheet animation of the game: which file holds which frames, how large a frame is, which sequences a
/// sheet plays and how fast. It makes new sprites only; callers that make many keep pools of their own. A sheet is
/// made once for each file and kept for the whole run, so rows and buttons may hold it.
class SpriteCatalogue {
public:
    SpriteCatalogue();
    SpriteCatalogue(const SpriteCatalogue&) = delete;
    ~SpriteCatalogue();

    /// A new sprite on top of `parent`.
    CatalogueSprite& make(SpriteKind kind, Group& parent, const SpriteParams& params = {});
    /// The sheet that every sprite of this kind shares; the countdown ring makes a new one for each ring.
    const ImageSheet& sheet(SpriteKind kind);
    /// The shouts' sheet for a path, one for each path.
    const ImageSheet& explosionSheet(std::string_view path = {});
    /// The scale at which `make` draws a sprite of this kind, so that a sprite taken from a pool can look new.
    double scaleFor(SpriteKind kind, const SpriteParams& params) const;
    /// How far above its position the head of a figure of this kind, made at `size`, reaches.
    double figureTop(SpriteKind kind, double size) const;
    /// Null for a sheet that its family does not register, and for none.
    const SheetOption* sheetOption(const ImageSheet* sheet) const;

    CatalogueSprite& newCustomSprite(Group& parent, const SpriteParams& params, const ImageSheet& sheet,
                                     const SheetOption& option, const std::vector<SpriteSequence>& sequences);

    struct Family;

private:
    struct KeptSheet {
        std::unique_ptr<ImageSheet> sheet;
        bool isRegistered = false;
    };

    const ImageSheet& keep(const std::string& path, const SheetOption& option, bool registers);
    CatalogueSprite& makePlain(Group& parent, const SpriteParams& params, const ImageSheet& sheet, const Family& family,
                               SpriteKind kind);

    std::map<std::string, KeptSheet, std::less<>> sheets_;
    std::vector<std::pair<const ImageSheet*, const SheetOption*>> register_;
    std::vector<std::unique_ptr<ImageSheet>> ringSheets_;
};

/// The name of a kind's factory, which a sprite of an aura, icon or cross maker takes as its id when given none.
std::string_view factoryName(SpriteKind kind);
/// The first kind made by the factory of that name, such as a weapon look's animation named by the skins table; none
/// for a name that no kind has.
std::optional<SpriteKind> spriteKindOfFactory(std::string_view factory);

}  // namespace drunvald
