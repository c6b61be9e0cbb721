/*
 * Validates a mesh's arrays, then stamps its id and computes its bounds. Every check comes before
 * the first write, so a throw leaves the old id and bounds in place.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <stdexcept>

namespace engine {

std::uint64_t Mesh::Id::Next() {
    // Incrementing before returning makes the first id 1, and the atomic keeps ids distinct across
    // threads.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void Mesh::Finish() {
    const std::string who = "mesh '" + name + "': ";
    if (normals.size() != vertices.size())
        throw std::invalid_argument(who + "has " + std::to_string(normals.size()) + " normals for " +
                                    std::to_string(vertices.size()) + " vertices");
    if (!uv.empty() && uv.size() != vertices.size())
        throw std::invalid_argument(who + "has " + std::to_string(uv.size()) + " texture coordinates for " +
                                    std::to_string(vertices.size()) + " vertices");
    if (indices.size() % 3 != 0) throw std::invalid_argument(who + "index count is not a multiple of 3");
    for (std::uint32_t i : indices)
        if (i >= vertices.size())
            throw std::invalid_argument(who + "index " + std::to_string(i) + " is past the last vertex");
    id_.value = Id::Next();
    bounds_ = {};
    if (vertices.empty()) return;
    // Starting from a real vertex matters: from zero, a mesh spanning x 2 to 5 would get a minimum
    // of 0.
    bounds_.min = bounds_.max = vertices.front();
    for (const Vector3& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v);
        bounds_.max = glm::max(bounds_.max, v);
    }
}

}  // namespace engine
