/*
 * Builds an item's picture as a group with one image for each layer from itemIconLayers, added in
 * the order given. Layer sizes and offsets are shares of `size`, so the same layers serve pictures
 * of different sizes.
 */
#include "items/pictures/item_picture.h"

#include "engine/stage/image.h"
#include "items/item_icon.h"

namespace drunvald {
namespace {

// Every alloy sheet holds its frames in a grid of equal squares.
constexpr int kAlloySheetFrames = 60;
constexpr Size kAlloyFrameSize{100, 100};

}  // namespace

Group& addItemPicture(Group& parent, const Item& item, double size, Vec2 position) {
    Group& picture = parent.add<Group>(position);
    for (const ItemIconLayer& layer : itemIconLayers(item)) {
        const Size edge = square(layer.size * size);
        const Vec2 at{layer.x * size, layer.y * size};
        // Above 0, the frame number picks a frame of a sheet; otherwise the layer's image is used
        // whole.
        if (layer.frame > 0) {
            const ImageSheet sheet{
                .path = std::string(layer.image), .frameSize = kAlloyFrameSize, .frameCount = kAlloySheetFrames};
            picture.add<Image>(sheet, layer.frame, edge, at);
        } else {
            picture.add<Image>(layer.image, edge, at);
        }
    }
    return picture;
}

}  // namespace drunvald
