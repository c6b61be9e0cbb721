#pragma once
#include "engine/core/component.h"

// Restarts the whole game from the boot scene, which resumes the stored level.
class RestartButton final : public engine::Component {
public:
    void RestartLevel();
};
