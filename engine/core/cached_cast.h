#pragma once
// dynamic_cast with the answer remembered per dynamic type. Component lookups by type run
// many times a frame (UI layout, screen reading, game code's GetComponent), and a failing
// dynamic_cast walks the class tree comparing type names as strings. The subobject offset of
// a base within one most-derived type is fixed, so one real cast per (source type, target)
// answers every later one with a pointer compare.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

template <typename T, typename U>
T* CachedCast(U* from) {
    static_assert(std::is_polymorphic_v<U>);
    using Target = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Target, std::remove_cv_t<U>>) {
        return from;
    } else {
        if (!from) return nullptr;
        struct Entry {
            const std::type_info* type;
            std::ptrdiff_t offset;
        };
        static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        // Four ways of 16 sets: a UI walk asks one base of a dozen component types in turn,
        // more than a short list kept round-robin would hold, and with two ways three of them
        // landing in one set (which depends on where the linker put their type infos) made
        // every walk cast again.
        static constexpr int kWays = 4;
        static constexpr std::uintptr_t kSets = 16;
        // Per thread, and trivially constructed so a lookup pays no guard.
        thread_local Entry entries[kSets * kWays] = {};
        const std::type_info* type = &typeid(*from);
        const auto key = reinterpret_cast<std::uintptr_t>(type);
        Entry* set = entries + kWays * ((key >> 4 ^ key >> 9) % kSets);
        auto* bytes = reinterpret_cast<char*>(const_cast<std::remove_cv_t<U>*>(from));
        for (int way = 0; way < kWays; ++way)
            if (set[way].type == type)
                return set[way].offset == kNotA ? nullptr : reinterpret_cast<T*>(bytes + set[way].offset);
        T* cast = dynamic_cast<T*>(from);
        // The newer answer takes the first way; the older ones move down, the oldest drops.
        for (int way = kWays - 1; way > 0; --way) set[way] = set[way - 1];
        set[0] = {type,
                  cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(bytes) : kNotA};
        return cast;
    }
}

}  // namespace engine
