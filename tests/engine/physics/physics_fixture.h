/*
 * Builds collider objects and steps the PhysicsWorld directly, so a test decides exactly how many
 * fixed steps pass. A typical test makes a collider with Box or Ball, hands it to Body and Record
 * to add components to the same object, calls Step and compares events_ with the expected lines.
 * Layer names are static, so they are reset both before and after each test.
 */
#pragma once
// Physics tests: a fresh engine and world, helpers that make collider objects, and a
// component that writes every trigger and contact callback it gets into a shared log.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_names.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/engine_fixture.h"

namespace physics_test {

using engine::Vector3;

// Writes lines such as "box: contact exit floor": its own object, what happened, then the other
// object. The log is borrowed, so several recorders can share one and their lines stand in the
// order of the callbacks.
class Recorder final : public engine::Component {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    engine::Collision lastEnter;

protected:
    void OnTriggerEnter(engine::Collider& other) override { Write("trigger enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Write("trigger exit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        // Copied so that a test can look at the contact after the step has ended; the next enter
        // overwrites it.
        lastEnter = c;
        Write("contact enter", *c.collider);
    }
    void OnCollisionExit(const engine::Collision& c) override {
        // By the time of an exit the two no longer touch, so there are no contact points to
        // report.
        EXPECT_TRUE(c.contacts.empty());
        Write("contact exit", *c.collider);
    }

private:
    void Write(const char* what, engine::Collider& other) {
        log_->push_back(gameObject().name + ": " + what + " " + other.gameObject().name);
    }
    std::vector<std::string>* log_;
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() { engine::LayerNames::Reset(); }
    ~PhysicsTest() override { engine::LayerNames::Reset(); }

    engine::PhysicsWorld& world() { return engine_.GetSystem<engine::PhysicsWorld>(); }
    // Each step is 0.02 s, so Step(30) simulates 0.6 s.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world().Simulate(kStep);
    }

    engine::GameObject& Object(const std::string& name, const Vector3& position, int layer = 0,
                               engine::Transform* parent = nullptr) {
        engine::GameObject& g = *engine::GameObject::Create(name, parent);
        g.transform().SetPosition(position);
        g.SetLayer(layer);
        return g;
    }
    engine::BoxCollider& Box(const std::string& name, const Vector3& position,
                             const Vector3& size = {1, 1, 1}, int layer = 0) {
        auto box = Object(name, position, layer).AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return *box;
    }
    engine::SphereCollider& Ball(const std::string& name, const Vector3& position, float radius = 0.5f,
                                 int layer = 0) {
        auto ball = Object(name, position, layer).AddComponent<engine::SphereCollider>();
        ball->SetRadius(radius);
        return *ball;
    }
    // Takes any component and adds the body to that component's object, so the result of Box or
    // Ball can be passed straight in.
    static engine::Rigidbody& Body(engine::Component& on, bool kinematic = false) {
        auto body = on.gameObject().AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(kinematic);
        return *body;
    }
    Recorder& Record(engine::Component& on) { return *on.gameObject().AddComponent<Recorder>(&events_); }

    std::vector<std::string> events_;
};

}  // namespace physics_test
