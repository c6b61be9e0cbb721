#pragma once
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Vantrel::Runtime::Extensions {

struct TransformExtensions {
    // The direct children, in child order.
    static std::vector<engine::Ref<engine::Transform>> GetAllChildren(const engine::Transform& parent);
    // Writes the direct children into `results` and returns it. Its length must equal the
    // child count, otherwise std::out_of_range is thrown before anything is written.
    static std::span<engine::Ref<engine::Transform>> GetAllChildrenNonAlloc(
        const engine::Transform& parent, std::span<engine::Ref<engine::Transform>> results);
};

}  // namespace Vantrel::Runtime::Extensions
