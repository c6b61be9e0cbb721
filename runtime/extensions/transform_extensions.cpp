/*
 * Collects the direct children of a transform as engine references, either in a new vector or in
 * storage the caller supplies. Grandchildren are not visited.
 */
#include "runtime/extensions/transform_extensions.h"

#include <stdexcept>
#include <string>

namespace Vantrel::Runtime::Extensions {

std::vector<engine::Ref<engine::Transform>> TransformExtensions::GetAllChildren(
    const engine::Transform& parent) {
    // The result is a separate list, so reparenting children while looping over it does not
    // disturb the loop.
    std::vector<engine::Ref<engine::Transform>> children;
    children.reserve(parent.children().size());
    for (engine::Transform* child : parent.children()) children.emplace_back(child);
    return children;
}

std::span<engine::Ref<engine::Transform>> TransformExtensions::GetAllChildrenNonAlloc(
    const engine::Transform& parent, std::span<engine::Ref<engine::Transform>> results) {
    const auto& children = parent.children();
    // The sizes must match exactly; a longer buffer is refused too, so no stale entries remain
    // past the last child.
    if (results.size() != children.size())
        throw std::out_of_range("GetAllChildrenNonAlloc: the results array holds " +
                                std::to_string(results.size()) + " elements but the parent has " +
                                std::to_string(children.size()) + " children");
    for (std::size_t i = 0; i < children.size(); ++i)
        results[i] = engine::Ref<engine::Transform>(children[i]);
    return results;
}

}  // namespace Vantrel::Runtime::Extensions
