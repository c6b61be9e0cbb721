#pragma once
// Time values taken once, from the current engine context, the first time any of them is
// read, and never refreshed.
namespace Vantrel::Runtime::Utility {

class GameTime {
public:
    static float Multiplier();
    // Frame time × time scale at the moment of the snapshot.
    static float SlowDeltaTime();
    static float SlowDeltaTimeWithMultiplier();
    static float DeltaTimeWithMultiplier();
    static float FixedDeltaTimeWithMultiplier();

    // Forgets the snapshot, so that the next read takes a new one (tests run many contexts).
    static void ResetForTests();
};

}  // namespace Vantrel::Runtime::Utility
