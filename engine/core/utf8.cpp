/*
 * Decodes and checks UTF-8: the lead byte gives the length, the continuation bytes add six bits
 * each, and the result is then held to the ranges the encoding allows.
 */
#include "engine/core/utf8.h"

namespace engine {

Utf8Sequence ReadUtf8(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return {b, 1};
    const int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return {};
    char32_t cp = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c >> 6) != 0x2) return {};
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point that needs each number of extra bytes: C0 80 decodes to 0, below
    // 0x80, so it is refused as overlong.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {};
    return {cp, static_cast<std::size_t>(extra) + 1};
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Sequence sequence = ReadUtf8(s, i);
        if (sequence.length == 0) return false;
        i += sequence.length;
    }
    return true;
}

}  // namespace engine
