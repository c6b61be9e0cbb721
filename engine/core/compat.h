#pragma once
// The few C++20 library parts the browser build's standard library (libc++ 13, with clang 14)
// lacks, filled in one place so the code reads the same for both builds. Natively (libstdc++)
// this is the standard library itself; each fill-in goes once the browser's library has it.
// Only what the game uses is here: coroutines, and floating-point to_chars/from_chars.
// Ranges' concepts and std::ranges::size, the parts the game uses, are in libc++ 13.
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 has the coroutine library only as the Coroutines TS's, which clang 14 also accepts
// for C++20 coroutines when std has no coroutine_traits; its types under their C++20 names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace engine::compat {

namespace fallback {

// Without floating-point to_chars: the fewest significant digits that read back as `value`
// (the correctly rounded ones, which to_chars picks too), in scientific notation; but where
// to_chars would choose fixed notation for a whole number, its exact digits, as to_chars
// writes them. So the text may be written differently, but always reads back as the same
// double as to_chars' would.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
    char text[64];
    int length = 0;
    int digits = 1;
    for (; digits <= 9; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    if (const char* e = std::strchr(text, 'e')) {
        // to_chars' choice between the notations (the shorter, fixed on a tie), for a value
        // of `digits` digits times 10 to the power `exponent`.
        const int exponent = static_cast<int>(std::strtol(e + 1, nullptr, 10)) - (digits - 1);
        const int fixedUpTo = digits == 1 ? 4 : 5;
        if (exponent > 0 && exponent <= fixedUpTo)
            length = std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    }
    if (length <= 0 || length > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, std::errc()};
}

// Plain decimal or scientific text, as to_chars writes it; no leading '+' or spaces.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    char text[64];
    const std::ptrdiff_t length = last - first;
    if (length <= 0 || length >= static_cast<std::ptrdiff_t>(sizeof text) || *first == '+' || *first == ' ')
        return {first, std::errc::invalid_argument};
    for (std::ptrdiff_t i = 0; i < length; ++i) text[i] = first[i];
    text[length] = '\0';
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text) return {first, std::errc::invalid_argument};
    value = parsed;
    return {first + (end - text), std::errc()};
}

}  // namespace fallback

// The shortest text that reads back as `value`, and reading such text back.
#if defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
using fallback::FromChars;
using fallback::ToChars;
#endif

}  // namespace engine::compat
