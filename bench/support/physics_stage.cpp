/*
 * Builds the floor, then the dancers, then the debris, asking the stage's function pointers for
 * each position. Those pointers default to null and are called without a check, so a caller must
 * set each one whose count is above zero.
 */
#include "support/physics_stage.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

void orbdance_bench::BuildPhysicsStage(const PhysicsStage& stage) {
    engine::GameObject& floor = *engine::GameObject::Create("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>()->SetSize({stage.floorSize, 1, stage.floorSize});
    for (int d = 0; d < stage.dancers; ++d) {
        engine::GameObject& dancer = *engine::GameObject::Create("dancer");
        dancer.transform().SetPosition(stage.dancerAt(d));
        dancer.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // Each bone becomes the parent of the next, so the local offsets add up: 0.2 m above the
        // root for the first, 1.8 m for the ninth.
        engine::Transform* parent = &dancer.transform();
        for (int b = 0; b < kStageBones; ++b) {
            engine::GameObject& bone = *engine::GameObject::Create("bone", parent);
            bone.SetLayer(kStageBoneLayer);
            bone.transform().SetLocalPosition({0, kStageBoneStep, 0});
            bone.AddComponent<engine::SphereCollider>()->SetRadius(kStageBoneRadius);
            parent = &bone.transform();
        }
    }
    for (int p = 0; p < stage.pieces; ++p) {
        engine::GameObject& piece = *engine::GameObject::Create("piece");
        piece.transform().SetPosition(stage.pieceAt(p));
        piece.AddComponent<engine::BoxCollider>();
        piece.AddComponent<engine::Rigidbody>();
    }
}
