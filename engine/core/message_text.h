#pragma once
// Quoting outside text in a message: a name from a damaged file may be megabytes long, and a
// log line or an error should show its start, not all of it.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMessageQuoteLength = 80;

// The text, or its first kMessageQuoteLength bytes and "... (N bytes)".
inline std::string ShortForMessage(std::string_view text) {
    if (text.size() <= kMessageQuoteLength) return std::string(text);
    std::size_t cut = kMessageQuoteLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a UTF-8 letter
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
