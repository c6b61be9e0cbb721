#pragma once
// Reading UTF-8 one sequence at a time, the one rule for what is well formed: the text layout
// shows a malformed sequence as U+FFFD, the preferences store writes one through the JSON
// library's replacement.
#include <cstddef>
#include <string_view>

namespace engine {

struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0: malformed
};

// The sequence that starts at s[i] (i < s.size()); length 0 for a stray or cut sequence, an
// overlong form, a surrogate or a code point past U+10FFFF.
Utf8Sequence ReadUtf8(std::string_view s, std::size_t i);

bool IsValidUtf8(std::string_view s);

}  // namespace engine
