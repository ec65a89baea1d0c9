/*
 * Makes the sprites and keeps the sheets they draw from. `make` finds the kind's row, whose family
 * says which maker, frame data and sequences apply, gets the shared sheet from `sheet` or
 * `explosionSheet`, and passes both to `newCustomSprite` or `makePlain`. Their sizing uses the
 * same arithmetic as `scaleFor`, which lets a pool rescale a used sprite to match a new one.
 * Sheets lie behind unique pointers and are not dropped before the catalogue goes, so references
 * to them stay good while the containers grow.
 */
#include "combat/sprites/sprite_catalogue.h"

#include <algorithm>

#include "combat/sprites/catalogue_rows.h"

namespace drunvald {
namespace {

constexpr std::string_view kDefaultShout = "images/animations/taunting_shout_sprite.png";
constexpr double kCrossFactor = 1.2;
constexpr double kCrossDrop = 0.15;

bool isShout(SpriteKind kind) {
    return kind == SpriteKind::TauntingShout || kind == SpriteKind::BattleShout || kind == SpriteKind::CarnageShout ||
           kind == SpriteKind::AggressionAura;
}

ImageSheet sheetOf(std::string_view path, const SheetOption& option) {
    return {.path = std::string(path),
            .frameSize = {static_cast<double>(option.width), static_cast<double>(option.height)},
            .frameCount = option.numFrames};
}

/// How much larger than asked a plain sprite is drawn.
double sizeFactor(SpriteMaker maker, const SpriteParams& params) {
    // The custom maker does not get its factor here: `scaleFor` and `figureTop` branch off before
    // this and use the family's `sizeMulti` and `yOffset`.
    switch (maker) {
        case SpriteMaker::PlainDouble: return 2;
        case SpriteMaker::Cross: return kCrossFactor;
        case SpriteMaker::Aura: return params.sizeMultiplier.value_or(1);
        default: return 1;
    }
}

/// Markers sit a little low, and a larger aura grows downwards from the same top edge.
double drop(SpriteMaker maker, double size, double factor) {
    // At size 100 a cross is drawn 120 high and lowered by 0.15 * 120 = 18.
    if (maker == SpriteMaker::Cross) return kCrossDrop * size * factor;
    // At size 100 and factor 1.5 an aura is 150 high. Moving its centre down by 25, half of the
    // growth, leaves the top edge 50 above the asked position.
    if (maker == SpriteMaker::Aura) return 0.5 * size * (factor - 1);
    return 0;
}

// At size 60, a frame height of 120 and a `sizeMulti` of 1.5 the scale is 0.75, so the whole frame
// shows 90 high.
double customScale(const SheetOption& option, double size) {
    return size / option.height * option.sizeMulti;
}

bool takesFactoryNameAsId(SpriteMaker maker) {
    return maker == SpriteMaker::Aura || maker == SpriteMaker::Icon || maker == SpriteMaker::Cross;
}

}  // namespace

SpriteCatalogue::SpriteCatalogue() {
    sheet(SpriteKind::Lavablob);
    sheet(SpriteKind::Construction);
}

SpriteCatalogue::~SpriteCatalogue() = default;

// The first call for a path settles its frames and whether it is registered; later calls get the
// same sheet whatever option they pass. `register_` stores the option's address, so a registered
// option must live as long as the catalogue.
const ImageSheet& SpriteCatalogue::keep(const std::string& path, const SheetOption& option, bool registers) {
    auto [entry, isNew] = sheets_.try_emplace(path);
    if (isNew) {
        entry->second.sheet = std::make_unique<ImageSheet>(sheetOf(path, option));
        if (registers) register_.emplace_back(entry->second.sheet.get(), &option);
    }
    return *entry->second.sheet;
}

const ImageSheet& SpriteCatalogue::sheet(SpriteKind kind) {
    const SpriteRow& row = spriteRow(kind);
    if (isShout(kind)) return explosionSheet(row.path);
    // Bypasses `keep`, so each call makes another sheet, and `sheetOption` returns null for it.
    if (kind == SpriteKind::Progressring) {
        return *ringSheets_.emplace_back(std::make_unique<ImageSheet>(sheetOf(row.path, row.family->option)));
    }
    return keep(std::string(row.path), row.family->option, row.family->registers);
}

const ImageSheet& SpriteCatalogue::explosionSheet(std::string_view path) {
    // Whatever the path, the sheet is cut into the taunting shout's frames.
    const Family& shout = *spriteRow(SpriteKind::TauntingShout).family;
    return keep(std::string(path.empty() ? kDefaultShout : path), shout.option, shout.registers);
}

const SheetOption* SpriteCatalogue::sheetOption(const ImageSheet* sheet) const {
    // Compares addresses, so only a sheet handed out by this catalogue is found, not an equal
    // copy.
    const auto found = std::ranges::find(register_, sheet, &std::pair<const ImageSheet*, const SheetOption*>::first);
    return sheet && found != register_.end() ? found->second : nullptr;
}

double SpriteCatalogue::scaleFor(SpriteKind kind, const SpriteParams& params) const {
    const Family& family = *spriteRow(kind).family;
    // Without a size the family's factor and the caller's `sizeMultiplier` have no effect either.
    if (!params.size) return 1;
    if (family.maker == SpriteMaker::Custom) return customScale(family.option, *params.size);
    // A `PlainDouble` sprite of size 80 on a frame 160 high gets 80 * 2 / 160 = 1.
    return *params.size * sizeFactor(family.maker, params) / family.option.height;
}

double SpriteCatalogue::figureTop(SpriteKind kind, double size) const {
    const Family& family = *spriteRow(kind).family;
    const double frameHeight = family.option.height * scaleFor(kind, {.size = size});
    const double lowered = family.maker == SpriteMaker::Custom
                               ? family.option.yOffset * frameHeight
                               : drop(family.maker, size, sizeFactor(family.maker, {.size = size}));
    // Half the frame lies above the centre; the empty share over the head and the lowering come
    // off that. A frame shown 100 high with a headroom of 0.1, lowered by 5, gives 40 - 5 = 35.
    return frameHeight * (0.5 - family.headroom) - lowered;
}

CatalogueSprite& SpriteCatalogue::make(SpriteKind kind, Group& parent, const SpriteParams& params) {
    const SpriteRow& row = spriteRow(kind);
    const Family& family = *row.family;
    if (isShout(kind)) {
        CatalogueSprite& shout =
            newCustomSprite(parent, params, explosionSheet(params.sheetName.empty() ? row.path : params.sheetName),
                            family.option, family.sequences);
        shout.hideOnComplete = true;
        return shout;
    }
    if (family.maker != SpriteMaker::Custom) return makePlain(parent, params, sheet(kind), family, kind);

    CatalogueSprite& made = newCustomSprite(parent, params, sheet(kind), family.option, family.sequences);
    // This kind goes through the custom maker, which copies the caller's id as it is, so the
    // factory name is filled in here.
    if (kind == SpriteKind::HealingAura) {
        made.timeScale = kHealingAuraTimeScale;
        if (made.id.empty()) made.id = row.factory;
    }
    return made;
}

CatalogueSprite& SpriteCatalogue::newCustomSprite(Group& parent, const SpriteParams& params, const ImageSheet& sheet,
                                                  const SheetOption& option,
                                                  const std::vector<SpriteSequence>& sequences) {
    CatalogueSprite& sprite = parent.add<CatalogueSprite>(sheet, sequences);
    if (params.fillColor) sprite.fillColor = *params.fillColor;
    sprite.setPosition(params.position);
    if (params.size) sprite.setScale(customScale(option, *params.size));
    // Must follow `setScale`, since the shift is a share of the displayed height: an offset of
    // -0.1 on a frame 200 high at scale 0.5 raises the sprite by 10.
    if (option.yOffset != 0) sprite.y += option.yOffset * option.height * sprite.yScale;
    sprite.setSequence("_WALK");
    sprite.play();
    sprite.id = params.id;
    return sprite;
}

CatalogueSprite& SpriteCatalogue::makePlain(Group& parent, const SpriteParams& params, const ImageSheet& sheet,
                                            const Family& family, SpriteKind kind) {
    CatalogueSprite& sprite = parent.add<CatalogueSprite>(sheet, family.sequences);
    sprite.setPosition(params.position);
    // Without a size the sprite is neither scaled nor lowered. The tint in `params` is not applied
    // by this maker.
    if (params.size) {
        sprite.setScale(scaleFor(kind, params));
        sprite.y += drop(family.maker, *params.size, sizeFactor(family.maker, params));
    }
    if (family.maker != SpriteMaker::PlainUnstarted) sprite.play();
    if (takesFactoryNameAsId(family.maker)) sprite.id = params.id.empty() ? std::string(factoryName(kind)) : params.id;
    return sprite;
}

}  // namespace drunvald
