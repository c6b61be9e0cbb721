#pragma once

namespace engine {

// Points of the frame where engine systems above the core (physics, tasks, tweens,
// animators, IK, cameras, rendering) hook in. Order is the frame order.
enum class FramePhase {
    PhysicsStep,     // once per fixed step, after fixed-step callbacks: simulate, then contacts
    Timers,          // after update callbacks: interval timers of streams
    Tasks,           // task continuations whose waits are over
    Tweens,          // tweens, in creation order
    Animators,       // animators, before after-animation callbacks
    AfterAnimation,  // after after-animation callbacks: limb IK
    CameraBrain,     // live virtual camera, blends
    Render,          // draw, if a render server is attached
    Count
};

}  // namespace engine
