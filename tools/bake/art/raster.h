#pragma once

#include <string>
#include <vector>

namespace drunvald::bake {

/// Frames of one size in a grid, row by row. A still picture is a grid of one.
struct FrameGrid {
    int width = 0;
    int height = 0;
    int columns = 1;
    bool isJpeg = false;
    std::vector<std::string> frames;  ///< plain SVG documents; an empty text leaves its cell empty
};

/// The bytes of the grid's image file.
std::string renderGrid(const FrameGrid& grid);

/// A PNG that shows the given image files side by side, each shrunk to fit `cellSize` and with its name.
std::string contactSheet(const std::vector<std::string>& files, int cellSize);

}  // namespace drunvald::bake
