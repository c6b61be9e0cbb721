#pragma once
// Uniform draws from a random engine that come out the same with every standard library. The
// engines (std::mt19937_64) are fully specified, but the distributions are each library's own:
// the browser build's libc++ draws other numbers than the desktop's libstdc++ from the same
// seed, and a seeded run would play differently. These are the algorithms libstdc++ uses, so
// desktop runs stay as they were and the browser's match them.
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

namespace detail {

__extension__ typedef unsigned __int128 Uint128;  // both compilers have it; ISO C++ does not

template <typename G>
concept FullRangeEngine = std::unsigned_integral<typename G::result_type> && G::min()
== 0 && (G::max() == std::numeric_limits<std::uint32_t>::max() ||
         G::max() == std::numeric_limits<std::uint64_t>::max());

// Lemire's nearly divisionless method: unbiased, in [0, range), from a word-wide engine.
template <typename Wide, typename Word, typename G>
Word LemireBelow(G& g, Word range) {
    Wide product = Wide(g()) * Wide(range);
    Word low = Word(product);
    if (low < range) {
        const Word threshold = Word(-range) % range;
        while (low < threshold) {
            product = Wide(g()) * Wide(range);
            low = Word(product);
        }
    }
    return Word(product >> std::numeric_limits<Word>::digits);
}

}  // namespace detail

// Uniform in [0, 1): one draw scaled by the engine's range, kept below 1.
template <detail::FullRangeEngine G>
float UniformUnitFloat(G& g) {
    const float range = static_cast<float>(static_cast<long double>(G::max()) + 1.0L);
    const float value = static_cast<float>(g()) / range;
    return value >= 1.f ? 0x1.fffffep-1f : value;
}

// Uniform in [min, max) (max itself may come out by rounding, as with the standard's).
template <detail::FullRangeEngine G>
float UniformFloat(G& g, float min, float max) {
    return UniformUnitFloat(g) * (max - min) + min;
}

// Uniform in the closed range [min, max]; min <= max.
template <std::integral T, detail::FullRangeEngine G>
requires(std::numeric_limits<std::make_unsigned_t<T>>::max() <= G::max()) T UniformInt(G& g, T min, T max) {
    using U = std::make_unsigned_t<T>;
    // The engine's words: std::mt19937's result type may be wider than the 32 bits it draws.
    using Word = std::conditional_t<G::max() == std::numeric_limits<std::uint32_t>::max(), std::uint32_t,
                                    std::uint64_t>;
    using Wide = std::conditional_t<std::is_same_v<Word, std::uint32_t>, std::uint64_t, detail::Uint128>;
    const Word span = Word(U(max) - U(min));
    if (span == G::max()) return T(U(min) + U(g()));
    return T(U(min) + U(detail::LemireBelow<Wide, Word>(g, Word(span + 1))));
}

}  // namespace engine
