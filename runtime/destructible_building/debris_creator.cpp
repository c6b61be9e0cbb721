/*
 * Start turns the building's scale and settings into a grid, a piece size, a piece mass and one
 * push strength per cell. BreakBuilding walks that grid and CreateSingleDebris throws loose
 * pieces; both take pieces from the pool through SpawnDebris, then place them and apply an
 * impulse. SetPool and Start must both have run before a building is broken.
 */
#include "runtime/destructible_building/debris_creator.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "runtime/extensions/vector3_extensions.h"
#include "runtime/math/random_f.h"

namespace Vantrel::Runtime::DestructibleBuilding::Messages {

using engine::Vector3;
using Extensions::Vector3Extensions;
using Pools::ObjectPool::PoolObject;

void DebrisCreator::Start() {
    // The first component implementing the interface wins. It is kept twice: as a Ref that can be
    // tested later and as the raw interface pointer that is called.
    for (auto& component : gameObject().components())
        if (auto* settings = dynamic_cast<const IDestructibleBuildingSettings*>(component.get())) {
            _settingsComponent = component;
            _destructibleBuildingSettings = settings;
            break;
        }
    if (!_settingsComponent)
        throw engine::MissingReferenceError(
            "DebrisCreator needs an IDestructibleBuildingSettings on its object");
    const Vector3 scale = transform().localScale();
    const Vector3 cube = _destructibleBuildingSettings->CubeSize();
    _cubesNumber = Vector3Extensions::Round(scale / cube);
    // The piece size is stretched to fit the rounded count: a scale of 3.2 with cubes of 1 gives 3
    // pieces of about 1.067 on that axis.
    _cubesResultingSize = scale / _cubesNumber;
    // Centred on the building with the pieces' actual size, so the grid fills the box also
    // when the scale is not a whole number of nominal cubes.
    _cubesPivotDistance = _cubesResultingSize * (_cubesNumber - Vector3(1, 1, 1)) * 0.5f;
    _cubesMass = GetComponent<engine::Rigidbody>()->mass() / Vector3Extensions::AxisSum(_cubesNumber) * 0.5f;
    const auto cells = static_cast<std::size_t>(Vector3Extensions::AxisProduct(_cubesNumber));
    const Utility::FloatRange push = _destructibleBuildingSettings->PushForce();
    _fullDestructionPushForces.clear();
    _fullDestructionPushForces.reserve(cells);
    // Odd cells get a strength too, although BreakBuilding skips them, so the running cell number
    // can index this list directly.
    for (std::size_t k = 0; k < cells; ++k) _fullDestructionPushForces.push_back(push.RandomFromRange());
}

void DebrisCreator::SetPool(Pools::ObjectPool::AbstractPool& pool) {
    _pool = engine::Ref<Pools::ObjectPool::AbstractPool>(&pool);
}

// Callers check the pool first and set the position afterwards. TurnOn comes before any force
// because a piece waits in the pool inactive and kinematic, and an impulse would not move it in
// that state.
PoolObject& DebrisCreator::SpawnDebris() {
    PoolObject& debris = *_pool->Get();
    debris.TurnOn();
    debris.transform().SetLocalScale(_cubesResultingSize);
    debris.Rigidbody()->SetMass(_cubesMass);
    return debris;
}

void DebrisCreator::SetDebrisPosition(PoolObject& debris, const Vector3& positionIndex) const {
    // With 3 cells of size 2 on an axis the pivot distance is 2, so indices 0, 1 and 2 land at -2,
    // 0 and 2 from the building's position.
    debris.transform().SetPosition(_position + _cubesResultingSize * positionIndex - _cubesPivotDistance);
}

void DebrisCreator::BreakBuilding(const Vector3& pushDirection) {
    // Checked first, so a break without a pool leaves the building standing.
    if (!_pool) throw engine::MissingReferenceError("DebrisCreator has no pool: call SetPool first");
    // SetDebrisPosition reads this member, so it must be set before the loop.
    _position = transform().position();
    gameObject().SetActive(false);
    std::size_t cell = 0;
    for (float x = 0; x < _cubesNumber.x; ++x)
        for (float y = 0; y < _cubesNumber.y; ++y)
            for (float z = 0; z < _cubesNumber.z; ++z, ++cell) {
                // Only even cells get a piece, so a 3 by 3 by 3 grid of 27 cells spawns 14. The
                // counter advances in the loop header, which keeps it in step when a cell is
                // skipped.
                if (cell % 2 != 0) continue;
                PoolObject& debris = SpawnDebris();
                SetDebrisPosition(debris, {x, y, z});
                debris.Rigidbody()->AddForce(pushDirection * _fullDestructionPushForces[cell],
                                             engine::ForceMode::Impulse);
            }
}

void DebrisCreator::CreateSingleDebris(int number) {
    if (number > 0 && !_pool)
        throw engine::MissingReferenceError("DebrisCreator has no pool: call SetPool first");
    // The Ref is tested because the raw settings pointer would not show that its component is
    // gone. It is also empty until Start has found the settings.
    if (number > 0 && !_settingsComponent)
        throw engine::MissingReferenceError("DebrisCreator lost its IDestructibleBuildingSettings");
    for (int i = 0; i < number; ++i) {
        PoolObject& debris = SpawnDebris();
        debris.transform().SetPosition(transform().position());
        Vector3 direction;
        // Points outside the unit ball are drawn again, which avoids favouring the cube's corners.
        // The vector is not normalised, so its length scales the impulse: length 0.5 with strength
        // 4 gives 2.
        do {
            direction = {Math::RandomF::Float(-1, 1), Math::RandomF::Float(-1, 1),
                         Math::RandomF::Float(-1, 1)};
        } while (glm::dot(direction, direction) > 1.f);
        // Mirrors the lower half of the ball onto the upper one, so no piece is thrown downwards.
        direction.y = std::abs(direction.y);
        const float strength = _destructibleBuildingSettings->SinglePushForce().RandomFromRange();
        debris.Rigidbody()->AddForce(direction * strength, engine::ForceMode::Impulse);
    }
}

}  // namespace Vantrel::Runtime::DestructibleBuilding::Messages
