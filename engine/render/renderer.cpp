/*
 * Keeps a renderer's material slots, each with a flag telling whether its material is this
 * renderer's own. The shared setters clear the flag and the own setters set it, while material()
 * and materials() go through Instance, which copies a material at most once per slot. Enabling and
 * disabling move the renderer in and out of the render world's list.
 */
#include "engine/render/renderer.h"

#include <stdexcept>

#include "engine/render/materials.h"
#include "engine/render/render_world.h"

namespace engine {

// The copied slots point at the same material objects, so a flag left set would let a change
// through the copy alter the original. The list slot is not copied, since list membership belongs
// to the original.
Renderer::Renderer(const Renderer& other) : Component(other), slots_(other.slots_) {
    for (auto& slot : slots_) slot.instance = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front().material;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) slots_.emplace_back();
    slots_.front() = {std::move(material), false};
}

std::vector<std::shared_ptr<Material>> Renderer::sharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& slot : slots_) out.push_back(slot.material);
    return out;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    for (auto& m : materials) slots_.push_back({std::move(m), false});
}

// The reference points into slots_ and lasts only until the slots are changed.
std::shared_ptr<Material>& Renderer::Instance(Slot& slot) {
    if (!slot.instance) {
        const std::shared_ptr<Material> source = slot.material ? slot.material : Materials::Default();
        slot.material = source->MakeInstance();
        slot.instance = true;
    }
    return slot.material;
}

std::shared_ptr<Material> Renderer::material() {
    if (slots_.empty()) slots_.emplace_back();
    return Instance(slots_.front());
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (!material) throw std::invalid_argument("a renderer's own material cannot be null");
    if (slots_.empty()) slots_.emplace_back();
    slots_.front() = {std::move(material), true};
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& slot : slots_) out.push_back(Instance(slot));
    return out;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // All entries are checked before the slots are cleared, so a throw leaves the renderer as it
    // was.
    for (auto& m : materials)
        if (!m) throw std::invalid_argument("a renderer's own materials cannot be null");
    slots_.clear();
    for (auto& m : materials) slots_.push_back({std::move(m), true});
}

bool Renderer::HasInstance(int index) const {
    return index >= 0 && index < materialCount() && slots_[static_cast<std::size_t>(index)].instance;
}

const Material* Renderer::SlotMaterial(int index) const {
    if (index < 0 || index >= materialCount()) return nullptr;
    return slots_[static_cast<std::size_t>(index)].material.get();
}

void Renderer::OnEnable() {
    RenderWorld::Current().renderers().Add(*this);
}
void Renderer::OnDisable() {
    // Uses Find, not Current, because a renderer may be disabled when no engine context or render
    // world exists.
    if (RenderWorld* world = RenderWorld::Find()) world->renderers().Remove(*this);
}

}  // namespace engine
