#pragma once
// The checks a font file passes before stb_truetype reads it. stb_truetype trusts every
// offset and count in the file, so a damaged font would make it read far outside the data;
// here every table, every glyph and every character map the renderer may read is checked
// against the file's size first.
#include <cstddef>
#include <optional>
#include <string>

namespace engine::gl {

// What is wrong with the TrueType font at `offset` in the data, or nothing when every part
// that glyph drawing, metrics and kerning read lies inside it.
std::optional<std::string> CheckFontTables(const unsigned char* data, std::size_t size, std::size_t offset);

}  // namespace engine::gl
