#pragma once
// The game's sound effects, one call each, played as General MIDI notes and percussion on
// the engine's effects synthesizer. Every call is safe without sound (headless runs without
// --audio-out): it then does nothing.
class GameSounds {
public:
    static void Grab();             // a marker is taken
    static void Release();          // a marker is let go
    static void TargetAreaGreen();  // a target area's marker turns green
    static void Praise();           // a sublevel ends well
    static void Blame();            // a sublevel ends badly
    // One tap of the finale; the pitch rises with the demolition bar (0 to 1).
    static void FinaleTap(float barFraction);
    static void Explosion();
    static void Victory();  // begins 0.4 s late, after the explosion it follows
};
