/*
 * Runs a FieldView inside a small scene and checks what it shows and how it answers keys. Frames
 * drive the view, which steps its own Field, writes the boids into a mesh and reflects its two
 * switches in a walls object and a status text. The drawing test compares the view with a second
 * Field that is seeded alike and stepped by hand.
 */
#include "game/experiments/field_view.h"

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class FieldViewTest : public testing_support::EngineTest {
protected:
    Ref<FieldView> view;
    Ref<MeshRenderer> boids;
    Ref<GameObject> walls;
    Ref<Text> status;

    // The view gets its size, count and references while the scene is being loaded, before the
    // first frame runs. The field it makes then has 25 boids in 400 by 300.
    void Build() {
        LoadScene([&](Scene&) {
            auto object = GameObject::Create("Field");
            view = object->AddComponent<FieldView>();
            view->width = 400;
            view->height = 300;
            view->boidCount = 25;
            boids = GameObject::Create("Boids", &object->transform())->AddComponent<MeshRenderer>();
            walls = GameObject::Create("Walls", &object->transform());
            status = GameObject::Create("Status")->AddComponent<Text>();
            view->boidsRenderer = boids;
            view->wallsMarker = walls;
            view->statusText = status;
        });
    }
    // The event only takes effect in a frame, so one is run before the caller looks at the result.
    // No release is sent, and a repeated press of the same key still counts.
    void Press(KeyCode key) {
        Input::Inject({RawInputEvent::Kind::Key, {}, key});
        Frames(1);
    }
};

// The seed is set right before Build, because the starting boids come from the shared random
// sequence and another draw in between would shift them.
TEST_F(FieldViewTest, StepsTheFieldOncePerFrameAndDrawsATrianglePointingAlongEachBoid) {
    Random::InitState(5);
    Build();
    Frames(1);
    ASSERT_TRUE(view->field());
    // The same seed, stepped by hand as often, is where the view's field is.
    Random::InitState(5);
    Field expected(400, 300, 25);
    // The first frame both creates the field and steps it, so this step stands for it. With the
    // nine below, both fields have taken ten.
    expected.Advance(true, true);
    for (int frame = 0; frame < 9; ++frame) expected.Advance(true, true);
    Frames(9);
    const Field& field = *view->field();
    ASSERT_EQ(field.Boids.size(), 25u);
    for (std::size_t i = 0; i < field.Boids.size(); ++i) {
        EXPECT_DOUBLE_EQ(field.Boids[i].X, expected.Boids[i].X);
        EXPECT_DOUBLE_EQ(field.Boids[i].Y, expected.Boids[i].Y);
    }
    ASSERT_TRUE(boids->mesh);
    const Mesh& mesh = *boids->mesh;
    // 25 boids take three vertices each, without sharing, and two triangles each so that they show
    // from both sides.
    ASSERT_EQ(mesh.vertexCount(), 75);
    ASSERT_EQ(mesh.triangleCount(), 50);  // both faces
    for (std::size_t i = 0; i < field.Boids.size(); ++i) {
        const Boid& b = field.Boids[i];
        const Vector3 nose = mesh.vertices[3 * i], left = mesh.vertices[3 * i + 1],
                      right = mesh.vertices[3 * i + 2];
        // Vertices come as nose, left, right. The boid's position lies halfway between the nose
        // and the middle of the tail edge, not at the average of the three corners.
        const Vector3 centre = (nose + (left + right) * 0.5f) * 0.5f;
        EXPECT_NEAR(centre.x, b.X, 1e-3);
        EXPECT_NEAR(centre.y, b.Y, 1e-3);
        const Vector3 heading = glm::normalize(nose - (left + right) * 0.5f);
        EXPECT_NEAR(heading.x, b.Xvel / b.GetSpeed(), 1e-4);
        EXPECT_NEAR(heading.y, b.Yvel / b.GetSpeed(), 1e-4);
    }
}

TEST_F(FieldViewTest, WAndESwitchWallsAndWrapAroundAndShowIt) {
    Build();
    Frames(1);
    EXPECT_TRUE(walls->activeSelf());
    EXPECT_EQ(status->text, "W walls ON   E wrap ON");
    Press(KeyCode::W);
    EXPECT_FALSE(view->bounceOffWalls);
    EXPECT_FALSE(walls->activeSelf());
    Press(KeyCode::E);
    EXPECT_FALSE(view->wrapAroundEdges);
    EXPECT_EQ(status->text, "W walls OFF   E wrap OFF");
    Press(KeyCode::W);
    EXPECT_TRUE(view->bounceOffWalls);
    EXPECT_TRUE(walls->activeSelf());
    // Without walls or wrap nothing holds the boids: they fly out of the field.
    Press(KeyCode::W);
    // At a speed of at least 1, a straight flight of 600 steps is longer than the field's diagonal
    // of 500.
    Frames(600);
    int outside = 0;
    // The whole condition is one bool, so each boid adds at most 1 even when it is out on two
    // sides.
    for (const Boid& b : view->field()->Boids) outside += b.X < 0 || b.X > 400 || b.Y < 0 || b.Y > 300;
    EXPECT_GT(outside, 0);
}

}  // namespace
