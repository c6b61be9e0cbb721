#pragma once

namespace engine {

// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
    Force,          // newtons, spread over the next physics step (mass matters)
    Acceleration,   // metres per second squared over the next step (mass ignored)
    Impulse,        // an immediate change of momentum, newton-seconds (mass matters)
    VelocityChange  // an immediate change of velocity (mass ignored)
};

}  // namespace engine
