#pragma once
// A picture in memory, 8-bit RGBA, rows from the top; what a screenshot reads back.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::gl {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4, first row at the top

    // The pixel at (x, y) counted in screen pixels from the bottom-left, like the engine's
    // screen points; std::out_of_range outside the picture.
    std::array<std::uint8_t, 4> At(int x, int y) const;
};

// Writes a PNG; std::runtime_error naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace engine::gl
