/*
 * Runs a boid field and redraws it each frame. Start builds the field from the public sizes, then
 * every update reads the keys, advances one step and replaces the renderer's mesh. The two mode
 * flags serve both as starting values and as live switches. A step is not scaled by elapsed time,
 * so the boids' pace follows the frame rate.
 */
#include "game/experiments/field_view.h"

#include <cmath>
#include <string>

#include "engine/core/input.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

std::shared_ptr<engine::Mesh> FieldView::MakeBoidsMesh(const Field& field, float size) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Boids";
    mesh->vertices.reserve(field.Boids.size() * 3);
    for (const Boid& boid : field.Boids) {
        const float speed = boid.GetSpeed();
        // A boid at rest points along +X.
        const engine::Vector2 ahead = speed > 0 ? engine::Vector2(static_cast<float>(boid.Xvel) / speed,
                                                                  static_cast<float>(boid.Yvel) / speed)
                                                : engine::Vector2(1, 0);
        // This is the heading turned by 90 degrees. A boid of size 12 at (100, 100) heading along
        // +X gets its nose at (106, 100) and its tail corners at (94, 103.6) and (94, 96.4).
        const engine::Vector2 side(-ahead.y, ahead.x);
        const engine::Vector2 at(static_cast<float>(boid.X), static_cast<float>(boid.Y));
        const engine::Vector2 nose = at + ahead * (size * 0.5f);
        const engine::Vector2 left = at - ahead * (size * 0.5f) + side * (size * 0.3f);
        const engine::Vector2 right = at - ahead * (size * 0.5f) - side * (size * 0.3f);
        // Taken before this boid's three vertices are added, so its indices start at the right
        // place: 6 for the third boid.
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (const engine::Vector2& p : {nose, left, right}) {
            mesh->vertices.emplace_back(p.x, p.y, 0);
            mesh->normals.emplace_back(0, 0, -1);
        }
        // Both windings, so the triangle shows from either side of the plane.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 1u}) mesh->indices.push_back(base + i);
    }
    mesh->Finish();
    return mesh;
}

void FieldView::Start() {
    // The update below dereferences the field, so it must exist before the subscription.
    _field.emplace(width, height, boidCount);
    ShowModes();
    engine::UpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            // Keys are read ahead of the step, so a switched mode already applies in the same
            // frame.
            if (engine::Input::GetKeyDown(engine::KeyCode::W)) {
                bounceOffWalls = !bounceOffWalls;
                ShowModes();
            }
            if (engine::Input::GetKeyDown(engine::KeyCode::E)) {
                wrapAroundEdges = !wrapAroundEdges;
                ShowModes();
            }
            _field->Advance(bounceOffWalls, wrapAroundEdges);
            // Without a renderer the simulation still advances.
            if (boidsRenderer) boidsRenderer->mesh = MakeBoidsMesh(*_field, boidSize);
        })
        .AddTo(*this);
}

void FieldView::ShowModes() {
    if (wallsMarker) wallsMarker->SetActive(bounceOffWalls);
    if (statusText)
        statusText->text = std::string("W walls ") + (bounceOffWalls ? "ON" : "OFF") + "   E wrap " +
                           (wrapAroundEdges ? "ON" : "OFF");
}
