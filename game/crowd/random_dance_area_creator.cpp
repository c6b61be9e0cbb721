/*
 * Awake hides the box's renderer and takes the area's size from its scale. Start then gives each
 * dancer a turn, a set of waypoints and an endless tween along them. A separate per-frame
 * subscription adds one degree of spin, while the tween supplies the movement.
 */
#include "game/crowd/random_dance_area_creator.h"

#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/path_tweens.h"
#include "runtime/math/random_f.h"

using Vantrel::Runtime::Math::RandomF;

void RandomDanceAreaCreator::Awake() {
    cubeToAlign->SetEnabled(false);
    const engine::Vector3 scale = cubeToAlign->transform().localScale();
    // The z scale feeds the range along a dancer's forward axis and x the one along its right: a
    // scale of (10, 1, 6) gives width 3 and length 5.
    width = scale.z / 2;
    length = scale.x / 2;
}

void RandomDanceAreaCreator::Start() {
    for (const auto& dancer : dancersList) {
        // The turn must come before the path, because the waypoints are laid out along the
        // dancer's axes as they stand at that moment.
        ApplyRandomInitialRotation(*dancer);
        const int count = RandomF::Int(kMinWaypoints, kMaxWaypoints);
        auto points = CreateRandomPathWithinArea(*dancer, transform(), length, width, count);
        engine::TweenLocalPath(*dancer, std::move(points), moveDuration,
                               {engine::PathType::CatmullRom, false, 10})
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::UpdateAsObservable(*this)
        .Subscribe([this] {
            for (const auto& dancer : dancersList) {
                if (!dancer) continue;
                // A turn about the dancer's own axis that points along its world up.
                dancer->SetLocalRotation(dancer->localRotation() * engine::AngleAxis(1.f, dancer->up()));
            }
        })
        .AddTo(*this);
}

void RandomDanceAreaCreator::ApplyRandomInitialRotation(engine::Transform& dancer) {
    const float angle = RandomF::Float(-90.f, 90.f);
    dancer.SetRotation(engine::AngleAxis(angle, dancer.up()));
}

std::vector<engine::Vector3> RandomDanceAreaCreator::CreateRandomPathWithinArea(engine::Transform& dancer,
                                                                                engine::Transform& areaOrigin,
                                                                                float arealength,
                                                                                float areaWidth,
                                                                                int waypointsAmount) {
    // Moving the dancer to the area's origin first makes the random offsets below spread around
    // the centre.
    dancer.SetPosition(areaOrigin.position());
    std::vector<engine::Vector3> points;
    // A negative count cast to an unsigned size would ask for a huge reservation; held at 0, it
    // yields an empty path.
    points.reserve(static_cast<std::size_t>(std::max(waypointsAmount, 0)));
    for (int i = 0; i < waypointsAmount; ++i) {
        const float a = RandomF::Float(-arealength, arealength);
        const float b = RandomF::Float(-areaWidth, areaWidth);
        points.push_back(dancer.localPosition() + a * dancer.right() + b * dancer.forward());
    }
    return points;
}
