/*
 * Chooses which file and which rectangle of it an image shows, apart from the size at which it is
 * shown. The constructors set the source first, because the default size is read from it; later
 * changes of picture leave size_ alone.
 */
#include "engine/stage/image.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/stage/engine.h"

namespace drunvald {

Image::Image(Group& parent, std::string_view path, std::optional<Size> size, Vec2 position)
    : DisplayObject(parent, DisplayKind::Image) {
    setImage(path);
    size_ = size.value_or(source_.size());
    setPosition(position);
}

Image::Image(Group& parent, const ImageSheet& sheet, int frame, std::optional<Size> size, Vec2 position)
    : DisplayObject(parent, DisplayKind::Image) {
    setImage(sheet, frame);
    size_ = size.value_or(source_.size());
    setPosition(position);
}

void Image::setImage(std::string_view path) {
    setImage(path.empty() ? nullptr : engine().images.find(path));
}

void Image::setImage(const ImageFile* file) {
    file_ = file;
    source_ = file ? Bounds{0, 0, file->size.width, file->size.height} : Bounds{};
}

void Image::setImage(const ImageSheet& sheet, int frame) {
    // The file must be set before the frame, since showFrame counts the columns from its width.
    setImage(sheet.path);
    showFrame(sheet, frame);
}

void Image::showFrame(const ImageSheet& sheet, int frame) {
    const int count = sheet.frames.empty() ? sheet.frameCount : static_cast<int>(sheet.frames.size());
    if (frame < 1 || frame > count) {
        engine().system.log.error("The sheet {} has no frame {}", sheet.path, frame);
        frame = 1;
    }
    if (!sheet.frames.empty()) {
        source_ = sheet.frames[static_cast<std::size_t>(frame - 1)];
        return;
    }
    const auto [width, height] = sheet.frameSize;
    // At least one column, even without a file or with a frame wider than the picture, so that the
    // divisions below never divide by zero.
    const int columns = file_ && width > 0 ? std::max(1, toInt(file_->size.width / width)) : 1;
    // In a file 100 wide with frames of 25 by 30 there are 4 columns. Frame 6 has index 5, so
    // column 1 and row 1, and covers x 25 to 50 and y 30 to 60.
    const int column = (frame - 1) % columns;
    const int row = (frame - 1) / columns;
    source_ = {column * width, row * height, (column + 1) * width, (row + 1) * height};
}

}  // namespace drunvald
