#include "runtime/destructible_building/debris_pool_object.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

namespace Code::Vantrel::DestructibleBuilding::Runtime {

void DebrisPoolObject::Awake() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    engine::UpdateAsObservable(*this)
        .Filter([this](const engine::Unit&) { return transform().position().y < DestructionHeight; })
        .Subscribe([this](const engine::Unit&) { TurnOff(); })
        .AddTo(*this);
}

engine::Ref<engine::Rigidbody> DebrisPoolObject::Rigidbody() const {
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
    return _rigidbody;
}

void DebrisPoolObject::Initialize(::Vantrel::Runtime::Pools::ObjectPool::AbstractPool& pool) {
    _pool = engine::Ref<::Vantrel::Runtime::Pools::ObjectPool::AbstractPool>(&pool);
}

void DebrisPoolObject::TurnOn() {
    _turnedOff = false;
    gameObject().SetActive(true);
    Rigidbody()->SetIsKinematic(false);
}

void DebrisPoolObject::TurnOff() {
    if (_turnedOff) return;
    _turnedOff = true;
    // A piece being destroyed is not handed back: the pool would later give out a dead one.
    if (gameObject().isBeingDestroyed()) return;
    // Kinematic also stops it, so a reused piece starts with only its new impulse.
    if (auto body = Rigidbody()) body->SetIsKinematic(true);
    gameObject().SetActive(false);
    if (_pool) _pool->ReturnToPool(*this);
}

void DebrisPoolObject::OnDisable() {
    TurnOff();
}

}  // namespace Code::Vantrel::DestructibleBuilding::Runtime
