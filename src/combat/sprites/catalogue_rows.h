#pragma once

#include "combat/sprites/sprite_catalogue.h"

namespace drunvald {

struct SpriteCatalogue::Family {
    SheetOption option;
    std::vector<SpriteSequence> sequences;
    SpriteMaker maker = SpriteMaker::Custom;
    /// Whether its sheets can be looked up by `sheetOption`.
    bool registers = false;
    /// The share of a frame above the figure's head while it walks or stands. The life bar sits on the head, which
    /// for a family drawn larger than its frame lies above half its size.
    double headroom = 0;
};

/// One kind of sprite: its family, its file, and the name of its factory.
struct SpriteRow {
    SpriteKind kind;
    const SpriteCatalogue::Family* family;
    std::string_view path;
    std::string_view factory;
};

const SpriteRow& spriteRow(SpriteKind kind);

/// The healing aura plays its frames slower than its family lists them.
inline constexpr double kHealingAuraTimeScale = 0.4;

}  // namespace drunvald
