#pragma once
// A box-shaped dance floor: each listed dancer gets a random starting turn and a random
// looping path inside the box, and spins slowly while it dances along it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

class RandomDanceAreaCreator : public engine::Component {
public:
    static constexpr int kMinWaypoints = 2;
    static constexpr int kMaxWaypoints = 9;

    engine::Ref<engine::Renderer> cubeToAlign;
    float moveDuration = 1;
    std::vector<engine::Ref<engine::Transform>> dancersList;
    // Half-extents of the area, from the box's local scale at creation.
    float width = 0;
    float length = 0;

    void ApplyRandomInitialRotation(engine::Transform& dancer);
    std::vector<engine::Vector3> CreateRandomPathWithinArea(engine::Transform& dancer,
                                                            engine::Transform& areaOrigin, float arealength,
                                                            float areaWidth, int waypointsAmount);

protected:
    void Awake() override;
    void Start() override;
};
