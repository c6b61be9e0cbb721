#include "game/crowd/alice_spawner.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/animator.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/interval.h"
#include "runtime/math/random_f.h"

void AliceSpawner::Awake() {
    // A missing template or settings show at the first spawn, as before.
    if (!_aliceSample || !_tempAliceSpawnerSettings) return;
    _pool.Fill(*_aliceSample, _tempAliceSpawnerSettings->AliceCopiesNumber);
    _aliceCopiesList.reserve(
        static_cast<std::size_t>(std::max(0, _tempAliceSpawnerSettings->AliceCopiesNumber)));
}

void AliceSpawner::OnDestroy() {
    _pool.Clear();
}

void AliceSpawner::Start() {
    engine::Interval(_spawnIntervalInSeconds).Subscribe([this](long long) { TrySpawn(); }).AddTo(*this);
    engine::FixedUpdateAsObservable(*this).Subscribe([this] { CircleAll(); }).AddTo(*this);
}

void AliceSpawner::TrySpawn() {
    if (_spawnCounter >= _tempAliceSpawnerSettings->AliceCopiesNumber) return;
    if (Vantrel::Runtime::Math::RandomF::Float() >= _tempAliceSpawnerSettings->AliceSpawnProbability) return;
    ++_spawnCounter;
    _aliceCopiesList.push_back(_pool.Take(*_aliceSample, transform().position(), engine::IdentityRotation()));
}

bool AliceSpawner::IsDancing(const engine::GameObject& alice) {
    // The animator on the dancer's own object; a template that keeps it on a child (as
    // the crowd prefab does) counts that one, so a stopped dancer stops circling either way.
    auto animator = alice.GetComponentInChildren<engine::Animator>(true);
    return !animator || animator->enabled();
}

void AliceSpawner::CircleAll() {
    const engine::Vector3 axis = _axisPoint->position();
    const float degrees = axis.x < 0 ? _tempAliceSpawnerSettings->AliceRotationSpeed
                                     : -_tempAliceSpawnerSettings->AliceRotationSpeed;
    for (const auto& alice : _aliceCopiesList) {
        if (!alice || !IsDancing(*alice)) continue;
        engine::Transform& t = alice->transform();
        t.RotateAround(axis, engine::Vector3(0, 1, 0), degrees);
        t.LookAt(*_lookAtTarget);
    }
}
