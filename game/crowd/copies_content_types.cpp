/*
 * Ties each component's name and field keys in content files to its C++ type and members. The
 * strings are the file side and the member pointers the code side, so a member can be renamed
 * without touching content as long as its string stays the same.
 */
#include "game/crowd/copies_content_types.h"

#include <mutex>

#include "engine/content/component_schema.h"
#include "game/crowd/arms_stretcher.h"
#include "game/crowd/bezier_smoother.h"
#include "game/crowd/colliders_copier.h"
#include "game/crowd/copy_and_obstacles_spawner.h"
#include "game/crowd/copy_orbs_list_with_random_delay_setter.h"
#include "game/crowd/custom_anim_loops_counter.h"
#include "game/crowd/delayed_copy_orb.h"
#include "game/crowd/fat_guy_copy_destroyer.h"
#include "game/crowd/orber.h"
#include "game/crowd/pelvis_clamper.h"
#include "game/dance/draggable_target.h"

void RegisterCopiesContentTypes() {
    static std::once_flag once;
    // Later calls return without registering again, and a concurrent caller waits for the first to
    // finish. If a registration throws, the flag stays unset and the next call runs the whole list
    // from the top.
    std::call_once(once, [] {
        using engine::content::Register;
        // No delay is listed here: CopyOrbsListWithRandomDelaySetter hands it over in its Start
        // through SetInitialDelay.
        Register<DelayedCopyOrb>("DelayedCopyOrb")
            .Field("mainOrb", &DelayedCopyOrb::mainOrb)
            .Field("shadowCollider", &DelayedCopyOrb::shadowCollider);
        // A content value for _initialDelay lasts only with isManualDelay true; otherwise a 0.5 in
        // the file gives way to a draw from 0.1 to 0.2.
        Register<CopyOrbsListWithRandomDelaySetter>("CopyOrbsListWithRandomDelaySetter")
            .Field("copyOrbsList", &CopyOrbsListWithRandomDelaySetter::copyOrbsList)
            .Field("isManualDelay", &CopyOrbsListWithRandomDelaySetter::isManualDelay)
            .Field("_initialDelay", &CopyOrbsListWithRandomDelaySetter::_initialDelay);
        // Needed on the same object as a CopyAndObstaclesSpawner, whose Start throws without it.
        Register<FatGuyCopyDestroyer>("FatGuyCopyDestroyer")
            .Field("copyFatGuy", &FatGuyCopyDestroyer::copyFatGuy);
        // copyFatGuySpawner must be set, because Start reads its position. The stored
        // copyFatGuySpawnerPosition is not a field here, as Start overwrites it.
        Register<CopyAndObstaclesSpawner>("CopyAndObstaclesSpawner")
            .Field("copyFatGuySpawner", &CopyAndObstaclesSpawner::copyFatGuySpawner)
            .Field("obstaclesSpawner", &CopyAndObstaclesSpawner::obstaclesSpawner)
            .Field("copyFatGuyTemplate", &CopyAndObstaclesSpawner::copyFatGuyTemplate)
            .Field("obstacleTemplate", &CopyAndObstaclesSpawner::obstacleTemplate);
        // The loop length comes from the animator at creation; nothing to set.
        Register<CustomAnimLoopsCounter>("CustomAnimLoopsCounter");
        // Left at its default of 1, maxStretchDelta caps the scale at 1, so content has to raise
        // it before an arm visibly lengthens.
        Register<ArmsStretcher>("ArmsStretcher")
            .Field("stretchRatioThreshold", &ArmsStretcher::stretchRatioThreshold)
            .Field("maxStretchDelta", &ArmsStretcher::maxStretchDelta)
            .Field("lArmOrbTransform", &ArmsStretcher::lArmOrbTransform)
            .Field("rArmOrbTransform", &ArmsStretcher::rArmOrbTransform)
            .Field("lUpperArmBoneTransform", &ArmsStretcher::lUpperArmBoneTransform)
            .Field("lForearmBoneTransform", &ArmsStretcher::lForearmBoneTransform)
            .Field("lHandBoneTransform", &ArmsStretcher::lHandBoneTransform)
            .Field("rUpperArmBoneTransform", &ArmsStretcher::rUpperArmBoneTransform)
            .Field("rForearmBoneTransform", &ArmsStretcher::rForearmBoneTransform)
            .Field("rHandBoneTransform", &ArmsStretcher::rHandBoneTransform);
        Register<PelvisClamper>("PelvisClamper")
            .Field("clampedRadius", &PelvisClamper::clampedRadius)
            .Field("_boneSpineTransform", &PelvisClamper::_boneSpineTransform)
            .Field("_orbSpineTransform", &PelvisClamper::_orbSpineTransform);
        // Start reads both main capsules and writes both of this dancer's, so all four references
        // are required.
        Register<CollidersCopier>("CollidersCopier")
            .Field("mainGreenCapsuleCollider", &CollidersCopier::mainGreenCapsuleCollider)
            .Field("mainRedCapsuleCollider", &CollidersCopier::mainRedCapsuleCollider)
            .Field("thisGreenCapsuleCollider", &CollidersCopier::thisGreenCapsuleCollider)
            .Field("thisRedCapsuleCollider", &CollidersCopier::thisRedCapsuleCollider);
        Register<Orber>("Orber").Field("_uglyMainOrb", &Orber::_uglyMainOrb);
        // interpolateAmount sets where the first pass begins: 0.25 starts the marker a quarter of
        // a second into the curve.
        Register<BezierSmoother>("BezierSmoother")
            .Field("pointA", &BezierSmoother::pointA)
            .Field("pointB", &BezierSmoother::pointB)
            .Field("pointC", &BezierSmoother::pointC)
            .Field("pointD", &BezierSmoother::pointD)
            .Field("pointABCD", &BezierSmoother::pointABCD)
            .Field("interpolateAmount", &BezierSmoother::interpolateAmount);
    });
}
