#pragma once

#include <string>
#include <vector>

#include "engine/stage/display_object.h"

namespace drunvald {

/// A picture that is cut into frames, counted from 1: equal ones in reading order, or the listed rectangles.
struct ImageSheet {
    std::string path;
    Size frameSize;
    int frameCount = 0;
    /// In the picture's pixels. When there are any, they are the frames.
    std::vector<Bounds> frames;
};

/// A picture from the resource folder, or one frame of a sheet. A missing file is logged and draws nothing;
/// an empty path only draws nothing.
class Image : public DisplayObject {
public:
    /// Without a size it is as large as its file or frame.
    Image(Group& parent, std::string_view path, std::optional<Size> size = {}, Vec2 position = {});
    Image(Group& parent, const ImageSheet& sheet, int frame, std::optional<Size> size = {}, Vec2 position = {});

    /// Shows something else at the same size.
    void setImage(std::string_view path);
    void setImage(const ImageSheet& sheet, int frame);
    void setImage(const ImageFile* file);

    const ImageFile* file() const { return file_; }
    /// The part of the file that is shown, in its pixels.
    const Bounds& source() const { return source_; }

    Bounds localBounds() const override { return Bounds::around({}, size_); }
    void setSize(Size size) override { size_ = size; }

protected:
    void showFrame(const ImageSheet& sheet, int frame);

private:
    const ImageFile* file_ = nullptr;
    Bounds source_;
    Size size_;
};

}  // namespace drunvald
