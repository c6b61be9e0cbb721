/*
 * Copies a material whole, then renames the copy; instancing an instance adds the suffix again.
 */
#include "engine/render/material.h"

namespace engine {

std::shared_ptr<Material> Material::MakeInstance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace engine
