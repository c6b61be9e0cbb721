#pragma once
// The row of dots under the level label: one per sublevel of the level's chain and one for
// the finale, made at start from the chain on "FatGuy". A dot is a dim ring until its
// stretch completes; then a praise fills it with a round disc and a blame puts a small square
// in it, so the two differ in shape as well as colour. A scene without a chain (the
// playground) shows no dots.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class ProgressDots : public engine::Component {
public:
    float dotSize = 40.f;  // canvas units
    float spacing = 80.f;  // centre to centre
    bool withFinale = true;
    engine::Color pendingColor{1.f, 1.f, 1.f, 0.35f};
    engine::Color praiseColor{1.f, 0.82f, 0.25f, 1.f};
    engine::Color blameColor{0.93f, 0.26f, 0.4f, 1.f};

    // Dot i (0-based; the finale's is the last) shows a praise or a blame. An index outside
    // the row is ignored: a chain longer than the row at start has nowhere to show it.
    void Complete(int index, bool praised);
    int dotCount() const { return static_cast<int>(dots_.size()); }

protected:
    void Start() override;

private:
    void MakeDot(const char* name, int index, int count, float size);

    std::vector<engine::Ref<engine::GameObject>> dots_;
};
