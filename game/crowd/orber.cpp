/*
 * Start measures one ratio from the starting positions, and a per-frame update reuses it to place
 * and scale the element as the camera and orb move.
 */
#include "game/crowd/orber.h"

#include <glm/geometric.hpp>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

void Orber::Awake() {
    _currentRectTransform = GetComponent<engine::RectTransform>();
    auto camera = engine::Camera::main();
    if (!camera) throw engine::MissingReferenceError("Orber needs a main camera");
    _mainCameraTransform = camera->transform();
}

void Orber::Start() {
    const engine::Vector3 self = transform().position();
    const engine::Vector3 camera = _mainCameraTransform->position();
    const float toCamera = glm::distance(self, camera);
    engine::Log::Info("{}", toCamera);
    engine::Log::Info("{}", glm::distance(camera, _uglyMainOrb->position()));
    // An element 10 units from the camera and 5 from the orb gives 2; the update multiplies that
    // by 0.1 and lands at 0.2 of the way to the orb.
    distanceCoef = toCamera / glm::distance(self, _uglyMainOrb->position());
    engine::UpdateAsObservable(*this)
        .Subscribe([this](const engine::Unit&) {
            transform().SetLocalScale(_uglyMainOrb->localScale() * 0.01f);
            const engine::Vector3 from = _mainCameraTransform->position();
            transform().SetPosition(from + (distanceCoef * 0.1f) * (_uglyMainOrb->position() - from));
        })
        .AddTo(*this);
}
