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
        static constexpr unsigned kEntries = 8;
        // Per thread, and trivially constructed so a lookup pays no guard.
        thread_local Entry entries[kEntries] = {};
        thread_local unsigned next = 0;
        const std::type_info* type = &typeid(*from);
        auto* bytes = reinterpret_cast<char*>(const_cast<std::remove_cv_t<U>*>(from));
        for (const Entry& e : entries)
            if (e.type == type) return e.offset == kNotA ? nullptr : reinterpret_cast<T*>(bytes + e.offset);
        T* cast = dynamic_cast<T*>(from);
        entries[next++ % kEntries] = {
            type, cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(bytes) : kNotA};
        return cast;
    }
}

}  // namespace engine
