#pragma once
// Shows a boid Field on the stage: one step per frame, every boid a small triangle heading
// where it flies, in the object's local XY plane (one field unit is one local unit, so the
// object's scale sizes the field). W switches the soft walls, E the wrap-around edges.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/experiments/field.h"

class FieldView : public engine::Component {
public:
    float width = 600;
    float height = 900;
    int boidCount = 100;
    bool bounceOffWalls = true;
    bool wrapAroundEdges = true;
    float boidSize = 12;  // field units, nose to tail
    // Draws the boids; its mesh is rebuilt every frame.
    engine::Ref<engine::MeshRenderer> boidsRenderer;
    // Optional: shown while the walls are on (the margin lines the boids turn at).
    engine::Ref<engine::GameObject> wallsMarker;
    // Optional: tells which modes are on and which keys switch them.
    engine::Ref<engine::Text> statusText;

    // Made at start.
    const Field* field() const { return _field ? &*_field : nullptr; }
    // One triangle per boid (front and back faces) in field units.
    static std::shared_ptr<engine::Mesh> MakeBoidsMesh(const Field& field, float size);

protected:
    void Start() override;

private:
    void ShowModes();

    std::optional<Field> _field;
};
