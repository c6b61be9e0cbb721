#pragma once
// Sits on a collider of the main dancer or of a shadow dancer and judges its contacts with
// crowd dancers (layer 9). The main dancer touching one is a bad hit, and the crowd dancer
// stops dancing; a shadow dancer touching one tints it red while they touch, green after.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/physics/collision.h"

class AliceStriker : public engine::Component {
public:
    static constexpr int kCrowdLayer = 9;
    static constexpr const char* kMainDancerName = "FatGuy";
    static constexpr const char* kShadowMarkerName = "ShadowFatGuy";

    // Raised once per contact start between the main dancer and a crowd dancer.
    engine::Event<> OnBadHit;

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    bool IsOnShadowDancer();
    static void TintCrowdDancer(engine::GameObject& crowdCollider, bool isRed, const engine::Color& color);
};
