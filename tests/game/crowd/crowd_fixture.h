#pragma once
// Crowd tests: a small main dancer, a shadow dancer and crowd dancers built in code, laid
// out as the crowd prefab is: a root whose child 0 holds the touchable collider (layer 9)
// and whose child 1 carries the animator and the renderers.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/crowd/alice_striker.h"
#include "game/crowd/ass_collision_observable.h"
#include "game/crowd/crowd_dancer_controller.h"
#include "game/crowd/renderers_aggregator.h"
#include "support/engine_fixture.h"

namespace crowd_test {

using engine::Ref;
using engine::Vector3;

constexpr int kLimbLayer = 4;
constexpr int kCrowdLayer = 9;
constexpr double kStep = 0.02;  // one physics step per frame

struct CrowdDancer {
    Ref<engine::GameObject> root;
    Ref<engine::GameObject> hips;  // the touchable collider
    Ref<engine::Animator> animator;
    Ref<RenderersAggregator> renderers;
    Ref<engine::MeshRenderer> skin;
};

class CrowdTest : public testing_support::EngineTest {
protected:
    // A root named `rootName` with a kinematic limb collider (layer 4) carrying a striker.
    Ref<AliceStriker> MakeStriker(const std::string& rootName, const Vector3& at, bool shadow = false,
                                  const std::string& colliderName = "RedCollider (1)") {
        auto root = engine::GameObject::Create(rootName);
        root->transform().SetPosition(at);
        if (shadow) engine::GameObject::Create("ShadowFatGuy", &root->transform());
        auto limb = engine::GameObject::Create(colliderName, &root->transform());
        limb->SetLayer(kLimbLayer);
        limb->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        limb->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return limb->AddComponent<AliceStriker>();
    }

    CrowdDancer MakeCrowdDancer(const std::string& name, const Vector3& at, int layer = kCrowdLayer) {
        CrowdDancer d;
        d.root = engine::GameObject::Create(name);
        d.root->transform().SetPosition(at);
        d.hips = engine::GameObject::Create("Hips", &d.root->transform());
        d.hips->SetLayer(layer);
        d.hips->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        auto body = engine::GameObject::Create("Body", &d.root->transform());
        d.animator = body->AddComponent<engine::Animator>(MakeCrowdDancerController());
        d.skin = body->AddComponent<engine::MeshRenderer>();
        d.skin->SetSharedMaterial(std::make_shared<engine::Material>("Skin", engine::Color{1, 1, 1, 1}));
        d.renderers = body->AddComponent<RenderersAggregator>();
        d.renderers->simpleRenderersList = {d.skin};
        return d;
    }

    // Hearts on the crowd dancer's hip collider, with its two bursts as children.
    Ref<AssCollisionObservable> AddHearts(CrowdDancer& d) {
        auto hearts = d.hips->AddComponent<AssCollisionObservable>();
        hearts->heartParticleSystem = Burst("Hearts", *d.hips);
        hearts->brokenHeartParticleSystem = Burst("BrokenHearts", *d.hips);
        return hearts;
    }
    static Ref<engine::ParticleSystem> Burst(const std::string& name, engine::GameObject& parent) {
        auto burst =
            engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::ParticleSystem>();
        burst->main.playOnAwake = false;
        return burst;
    }

    // Moves an object into or out of touch and runs one physics step.
    void MoveTo(engine::Component& c, const Vector3& at) {
        c.transform().SetPosition(at);
        Frames(1, kStep);
    }
};

}  // namespace crowd_test
