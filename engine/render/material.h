#pragma once
// How a surface looks: a name and a few colours. Renderers share materials by pointer; a
// renderer that changes its own look works on a copy (see Renderer::material()).
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string materialName, Color mainColor = Color::White())
        : name(std::move(materialName)), color(mainColor) {}

    std::string name = "Default";
    Color color = Color::White();
    Color emission = Color::Black();
    // 0 matte .. 1 mirror-like highlight.
    float shininess = 0.2f;

    // A renderer's own copy, named "<name> (Instance)" as common engines do.
    std::shared_ptr<Material> MakeInstance() const;
};

}  // namespace engine
