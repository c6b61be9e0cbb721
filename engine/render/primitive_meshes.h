#pragma once
// The built-in shapes, made once per process and shared (they never change). Sizes follow
// common engines: a unit cube; a sphere of radius 0.5; capsule and cylinder 2 high with
// radius 0.5 along Y; a 10 × 10 plane in XZ facing +Y; a unit quad in XY facing −Z.
#include <memory>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class PrimitiveMeshes {
public:
    static const std::shared_ptr<const Mesh>& Get(PrimitiveType type);
    // "Box" (or "Cube"), "Sphere", "Capsule", "Cylinder", "Plane", "Quad";
    // std::invalid_argument for any other name.
    static PrimitiveType TypeFromName(std::string_view name);
    static std::string_view Name(PrimitiveType type);
};

}  // namespace engine
