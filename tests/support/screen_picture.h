#pragma once
// A PNG written by the game's --screenshot, read back for pixel checks.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Screen pixels, from the bottom-left like the engine's screen points.
    std::array<int, 3> At(float x, float y) const;
    // How many different colours the picture holds.
    std::size_t Colours() const;
};

// An empty picture (width 0) when the file cannot be read.
Picture LoadPicture(const std::string& file);

// The largest difference of one colour channel.
int ChannelDistance(const std::array<int, 3>& a, const std::array<int, 3>& b);

}  // namespace testing_support
