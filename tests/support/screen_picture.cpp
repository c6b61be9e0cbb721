/*
 * Decodes an image file into RGBA bytes, top row first, and measures its colours.
 */
#include "support/screen_picture.h"

#include <cstdlib>
#include <set>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace testing_support {

std::array<int, 3> Picture::At(float x, float y) const {
    // Flips y, as rows are stored from the top: with height 100, y = 0 reads row 99. The point
    // must lie inside the picture.
    const int px = static_cast<int>(x), py = height - 1 - static_cast<int>(y);
    const std::size_t i =
        (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

std::size_t Picture::Colours() const {
    std::set<int> c;
    // Packs the three channels into one number; alpha is left out, so it makes no colour
    // different.
    for (std::size_t i = 0; i < rgba.size(); i += 4) c.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return c.size();
}

Picture LoadPicture(const std::string& file) {
    Picture p;
    int channels = 0;
    // Asks for four channels whatever the file holds, which the index steps of 4 rely on.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    stbi_image_free(data);
    return p;
}

int ChannelDistance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int d = 0;
    for (std::size_t i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

}  // namespace testing_support
