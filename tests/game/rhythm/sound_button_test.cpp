// The HUD's sound button over the play area: a marker under it is still grabbed, where any
// other graphic in front of a marker hides it.
#include <gtest/gtest.h>

#include "game/dance/dance_fixture.h"
#include "game/rhythm/sound_toggle_button.h"

namespace dance_test {

TEST_F(DanceTest, TheSoundButtonOverAMarkerDoesNotBlockItsGrab) {
    for (bool soundButton : {false, true}) {
        SCOPED_TRACE(soundButton ? "sound button" : "plain graphic");
        LoadScene([&](Scene&) {
            stage_ = BuildStage(1.f);
            auto cover = CoverTheHud(stage_);
            if (soundButton) cover->AddComponent<SoundToggleButton>();
        });
        Frames(1);
        Press(Vector2(stage_.spriteOrb->transform().position()));
        Frames(2);
        EXPECT_EQ(stage_.orb->IsTargetMoving, soundButton);
        Release(Vector2(stage_.spriteOrb->transform().position()));
        Frames(1);
    }
}

}  // namespace dance_test
