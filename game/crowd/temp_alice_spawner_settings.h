#pragma once
// The crowd spawner's tuning, set in the editor.
#include "engine/core/component.h"

class TempAliceSpawnerSettings : public engine::Component {
public:
    float AliceRotationSpeed = 0;  // degrees per physics step
    int AliceCopiesNumber = 0;     // the most dancers one spawner creates
    float AliceSpawnProbability = 0;
};
