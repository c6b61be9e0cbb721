/*
 * Checks transform arithmetic against poses worked out by hand: composing through parents,
 * reparenting, aiming, orbiting and Euler conversion. The last test covers lifetime, where a
 * destroyed parent must refuse new children and handles to its children must go false.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "support/vector_expectations.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

class TransformTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        LoadScene([](Scene&) {});
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto parent = GameObject::Create("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(AngleAxis(90, kUp));
    parent->transform().SetLocalScale({2, 2, 2});
    auto child = GameObject::Create("C", &parent->transform());
    // Scale, then turn, then move: (0,0,1) doubles to (0,0,2), turns to (2,0,0) and lands at
    // (12,0,0).
    child->transform().SetLocalPosition({0, 0, 1});
    // +Z of the parent points along world +X after a 90° turn about Y.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    child->transform().SetPosition({10, 4, 0});
    // The world offset (0,4,0) lies on the turn axis, so only the scale of 2 is undone, giving
    // (0,2,0).
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsOrKeepsNotTheWorldPose) {
    auto a = GameObject::Create("A");
    a->transform().SetPosition({1, 2, 3});
    auto b = GameObject::Create("B");
    b->transform().SetPosition({5, 5, 5});
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {5, 5, 5});
    // Keeping the world pose rewrites the local one: (5,5,5) - (1,2,3) = (4,3,2).
    ExpectNear(b->transform().localPosition(), {4, 3, 2});
    auto c = GameObject::Create("C");
    c->transform().SetPosition({1, 0, 0});
    // With false the local (1,0,0) is kept instead, so the object jumps to (2,2,3) in the world.
    c->transform().SetParent(&a->transform(), false);
    ExpectNear(c->transform().position(), {2, 2, 3});
    // Children are indexed in the order they were attached: b is 0, c is 1.
    EXPECT_EQ(&a->transform().GetChild(1), &c->transform());
    EXPECT_THROW(a->transform().GetChild(2), std::out_of_range);
    // b is already below a, so this would close a loop in the hierarchy.
    EXPECT_THROW(a->transform().SetParent(&b->transform()), std::invalid_argument);
}

TEST_F(TransformTest, LookAtAndRotateAround) {
    auto go = GameObject::Create("Eye");
    go->transform().LookAt(Vector3(0, 0, -5));
    ExpectNear(go->transform().forward(), {0, 0, -1});
    ExpectNear(go->transform().up(), {0, 1, 0});
    go->transform().LookAt(Vector3(3, 0, 0), kUp);
    ExpectNear(go->transform().forward(), {1, 0, 0});
    ExpectNear(go->transform().right(), {0, 0, -1});

    auto orbit = GameObject::Create("Orbit");
    orbit->transform().SetPosition({2, 0, 0});
    orbit->transform().RotateAround({1, 0, 0}, kUp, 90);
    // The offset from the pivot, (1,0,0), turns to (0,0,-1); adding the pivot gives (1,0,-1). The
    // object's own facing turns by the same 90 degrees.
    ExpectNear(orbit->transform().position(), {1, 0, -1});
    ExpectNear(orbit->transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, EulerRoundTrip) {
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(45, 0, 90)}) {
        Quaternion q = QuaternionFromEuler(e);
        Quaternion back = QuaternionFromEuler(EulerFromQuaternion(q));
        // Compares rotations, not angles, since different Euler triples can describe one rotation.
        // q and -q are also the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

}  // namespace

TEST_F(TransformTest, ADestroyedParentIsAMissingReferenceAndFoundChildrenAreHandles) {
    auto parent = GameObject::Create("P");
    auto child = GameObject::Create("C", &parent->transform());
    Ref<Transform> found = parent->transform().Find("C");
    ASSERT_TRUE(found);
    EXPECT_EQ(found.get(), &child->transform());
    // Taken before the destroy, and used only before the next frame runs.
    Transform& dying = parent->transform();
    DestroyImmediate(*parent);
    // Joining a destroyed hierarchy would leave the newcomer pointing at freed memory.
    EXPECT_THROW(GameObject::Create("Late", &dying), MissingReferenceError);
    auto other = GameObject::Create("O");
    EXPECT_THROW(other->transform().SetParent(&dying), MissingReferenceError);
    // Destroying the parent took the child with it, and the handle notices without being reset.
    EXPECT_FALSE(found) << "a kept lookup tests false once its object is gone";
    // Runs on past the destruction to show that the refused calls left no link to the dead parent
    // and no stray object.
    Frames(2);
    EXPECT_EQ(other->transform().parent(), nullptr);
    EXPECT_FALSE(GameObject::Find("Late"));
}
