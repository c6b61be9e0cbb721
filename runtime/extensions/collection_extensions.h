#pragma once
#include <iterator>
#include <limits>
#include <ranges>
#include <stdexcept>

#include "runtime/math/random_f.h"

namespace Vantrel::Runtime::Extensions {

struct CollectionExtensions {
    // A uniform random index into the collection, from 0 to its count − 1.
    // std::invalid_argument for an empty collection.
    template <std::ranges::sized_range C>
    static int Random(const C& collection) {
        const auto count = std::ranges::size(collection);
        if (count == 0) throw std::invalid_argument("CollectionExtensions.Random: the collection is empty");
        if (count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw std::out_of_range(
                "CollectionExtensions.Random: the collection is too large for an int32 index");
        return Math::RandomF::IntFromZero(static_cast<int>(count) - 1);
    }
};

}  // namespace Vantrel::Runtime::Extensions
