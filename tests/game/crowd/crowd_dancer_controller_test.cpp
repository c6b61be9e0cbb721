/*
 * Takes a crowd animator through its built-in controller: it starts in the looping dance, a
 * trigger moves it to the cheer within one frame, and with no further trigger it is back in the
 * dance after another 0.6 s.
 */
#include "game/crowd/crowd_dancer_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controllers.h"
#include "game/game_content_types.h"

namespace {

using namespace engine;

TEST(CrowdDancerController, IsBuiltInOnceTheGameRegistersAndCheersBackIntoTheDance) {
    RegisterGameContentTypes();
    Engine context;  // made after registration: starts with the built-ins
    auto crowd = GameObject::Create("Crowd")->AddComponent<Animator>(AnimatorControllers::Get("CrowdDancer"));
    EXPECT_EQ(crowd->GetCurrentAnimatorStateInfo(0).name, "Dance");
    EXPECT_TRUE(crowd->GetCurrentAnimatorStateInfo(0).loop);
    crowd->SetTrigger("Cheer");
    context.StepFrames(1, 1.0 / 60.0);
    EXPECT_EQ(crowd->GetCurrentAnimatorStateInfo(0).name, "Cheer");
    context.StepSeconds(0.6, 1.0 / 60.0);
    EXPECT_EQ(crowd->GetCurrentAnimatorStateInfo(0).name, "Dance");
}

}  // namespace
