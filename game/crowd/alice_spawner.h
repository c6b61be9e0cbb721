#pragma once
// Creates crowd dancers from a template on a timer, up to a count, and keeps them circling
// an axis point while facing a target. A dancer whose animator is switched off (knocked
// over, hit) stops circling for good. Its dancers are copied while the level loads and
// handed out as they arrive, so an arrival copies nothing in play.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/instance_pool.h"
#include "engine/core/transform.h"
#include "game/crowd/temp_alice_spawner_settings.h"

class AliceSpawner : public engine::Component {
public:
    engine::Ref<TempAliceSpawnerSettings> _tempAliceSpawnerSettings;
    engine::Ref<engine::Transform> _axisPoint;
    engine::Ref<engine::Transform> _lookAtTarget;
    engine::Ref<engine::GameObject> _aliceSample;
    float _spawnIntervalInSeconds = 1;

    // In creation order; destroyed dancers stay as dead handles.
    const std::vector<engine::Ref<engine::GameObject>>& aliceCopiesList() const { return _aliceCopiesList; }
    int spawnCounter() const { return _spawnCounter; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TrySpawn();
    void CircleAll();
    static bool IsDancing(const engine::GameObject& alice);

    std::vector<engine::Ref<engine::GameObject>> _aliceCopiesList;
    int _spawnCounter = 0;
    engine::InstancePool _pool;
};
