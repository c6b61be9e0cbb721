/*
 * Checks how mesh renderers share materials, when they get an instance of their own, and how named
 * materials are kept per engine context. Reading material() is what creates an instance, while
 * sharedMaterial() just reports what the slot holds. Several tests therefore depend on the order
 * of these reads. Colours are checked both on the material objects and on what the headless server
 * drew in the latest frame.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/render/headless_render_server.h"
#include "engine/render/materials.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_world.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};

class MaterialTest : public testing_support::EngineTest {
protected:
    Ref<MeshRenderer> Cube(const std::string& name, std::shared_ptr<Material> shared) {
        auto r =
            GameObject::Create(name)->AddComponent<MeshRenderer>(PrimitiveMeshes::Get(PrimitiveType::Box));
        r->SetSharedMaterial(std::move(shared));
        return r;
    }
    // Colour each renderer was drawn with on the last frame, in draw order.
    std::vector<Color> DrawnColors() {
        // Each call steps the engine one frame first, so colour changes made since the last call
        // are included.
        Frames(1);
        std::vector<Color> out;
        for (auto& d : server_->lastFrameMeshes()) out.push_back(d.color);
        return out;
    }
    HeadlessRenderServer* server_ = &RenderWorld::Current().AttachServer<HeadlessRenderServer>();
};

TEST_F(MaterialTest, InstanceSeparatesOneRendererFromTheSharedMaterial) {
    auto shared = Materials::Create("Crowd", kGrey);
    auto a = Cube("A", shared);
    auto b = Cube("B", shared);

    // This read creates the instance and puts it in A's slot. B keeps pointing at the shared
    // material, which is why the next colour change shows on A alone.
    auto instance = a->material();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->name, "Crowd (Instance)");
    EXPECT_EQ(instance->color, kGrey);
    EXPECT_EQ(a->material(), instance) << "the instance is made once";
    EXPECT_EQ(a->sharedMaterial(), instance) << "after the first read the slot holds the instance";
    EXPECT_TRUE(a->HasInstance());
    EXPECT_FALSE(b->HasInstance());

    instance->color = kGreen;
    EXPECT_EQ(shared->color, kGrey);
    EXPECT_EQ(DrawnColors(), (std::vector<Color>{kGreen, kGrey}));

    // A change to the shared material reaches only the renderers still using it.
    shared->color = kRed;
    EXPECT_EQ(DrawnColors(), (std::vector<Color>{kGreen, kRed}));

    // Assigning a shared material again drops the instance.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasInstance());
    EXPECT_EQ(DrawnColors(), (std::vector<Color>{kRed, kRed}));
}

TEST_F(MaterialTest, EmptySlotGetsAnInstanceOfTheDefaultMaterial) {
    auto r =
        GameObject::Create("Bare")->AddComponent<MeshRenderer>(PrimitiveMeshes::Get(PrimitiveType::Sphere));
    // Has to be read before material(), which would fill the empty slot.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->material()->name, "Default (Instance)");
    // The second read returns the instance made by the first, so the red lands on it and the
    // default material stays white.
    r->material()->color = kRed;
    EXPECT_EQ(Materials::Default()->color, Color::White());
    EXPECT_THROW(r->SetMaterial(nullptr), std::invalid_argument);
}

TEST_F(MaterialTest, CopiesShareMaterialsButMakeTheirOwnInstances) {
    auto shared = Materials::Create("Team", kGrey);
    auto original = Cube("Dancer", shared);
    original->material()->color = kGreen;

    auto copy = Instantiate(original->gameObject())->GetComponent<MeshRenderer>();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->HasInstance());
    // The original's slot already holds its green instance, so the copy points at that same object
    // while HasInstance() is false for it. Its own first material() call then makes a separate
    // one, and painting that red leaves the original green.
    EXPECT_EQ(copy->sharedMaterial(), original->sharedMaterial());
    copy->material()->color = kRed;
    EXPECT_EQ(original->material()->color, kGreen);
}

TEST_F(MaterialTest, LibraryIsPerContextAndRefusesBadNames) {
    EXPECT_THROW(Materials::Get("Nope"), NotFoundError);
    EXPECT_EQ(Materials::Find("Nope"), nullptr);
    // "Red" is already in the built-in palette, and a name can be created once per context.
    EXPECT_THROW(Materials::Create("Red"), std::invalid_argument);
    EXPECT_THROW(Materials::Create(""), std::invalid_argument);
    Materials::Get("Red")->color = kGreen;
    {
        // While it lives, this engine is the current context for Materials. When the block ends
        // the outer context is current again, with its changed "Red" still green.
        Engine fresh;
        EXPECT_EQ(Materials::Get("Red")->color, kRed) << "a new context starts from the built-in palette";
    }
    EXPECT_EQ(Materials::Get("Red")->color, kGreen);
}

}  // namespace
