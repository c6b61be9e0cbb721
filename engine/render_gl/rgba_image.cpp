/*
 * Reads single pixels of an RGBA picture and writes whole pictures as PNG files, both relying on
 * rows stored from the top with four bytes per pixel.
 */
#include "engine/render_gl/rgba_image.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/file_write.h"

namespace engine::gl {

std::array<std::uint8_t, 4> RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside a " +
                                std::to_string(width) + "x" + std::to_string(height) + " picture");
    // Storage starts at the top while y counts from the bottom: in a picture 100 high, y = 0 reads
    // row 99.
    const std::size_t row = static_cast<std::size_t>(height - 1 - y);
    const std::size_t i = (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void WritePng(const std::filesystem::path& file, const RgbaImage& image) {
    // The encoder is given only a pointer and the sizes, so a short pixel buffer would be read
    // past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        throw std::invalid_argument("cannot write " + file.string() + ": the picture is empty or malformed");
    // Encoded in memory and written whole, as every output: a FIFO or a full disk is an error.
    std::string png;
    // The encoder hands its output to this callback with the string as context; appending keeps
    // the result right however many pieces arrive.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The last argument is the row length in bytes, with no padding between rows.
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4))
        throw std::runtime_error("cannot write the picture " + file.string() + ": it cannot be encoded");
    if (auto problem = WriteWholeFile(file, png))
        throw std::runtime_error("cannot write the picture " + file.string() + ": " + *problem);
}

}  // namespace engine::gl
