#pragma once
// Base of everything drawn from a scene object. A renderer has material slots; each slot
// holds either a shared material (from the library or another renderer) or this
// renderer's own instance. Reading material()/materials() turns the slots into instances
// on first use, as common engines do, so a change through them touches this renderer only;
// changing a shared material shows on every renderer that still uses it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/component_list.h"
#include "engine/render/material.h"

namespace engine {

class RenderServer;

class Renderer : public Component {
public:
    Renderer() = default;
    // A copy shares the original's materials; its first material() read makes its own.
    Renderer(const Renderer& other);

    // Slot 0, or null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own material in slot 0, made on first use from the shared one (or
    // from the library's default when the slot is empty). Afterwards sharedMaterial()
    // returns the instance too.
    std::shared_ptr<Material> material();
    // Makes `material` this renderer's own: no copy is made of it later.
    void SetMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    int materialCount() const { return static_cast<int>(slots_.size()); }
    // Whether slot `index` holds this renderer's own instance.
    bool HasInstance(int index = 0) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Hands this renderer's draws to the server; called only while active and enabled.
    virtual void Render(RenderServer& server) const = 0;
    // The material a draw of slot `index` uses; null when the slot is missing or empty.
    const Material* SlotMaterial(int index) const;

private:
    friend class RenderWorld;
    template <typename>
    friend class ComponentList;
    ComponentListSlot componentListSlot_;
    struct Slot {
        std::shared_ptr<Material> material;
        bool instance = false;
    };
    std::shared_ptr<Material>& Instance(Slot& slot);
    std::vector<Slot> slots_;
};

}  // namespace engine
