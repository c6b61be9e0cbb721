#pragma once

namespace engine {

// How a looping tween starts its next pass: from the beginning (Restart), backwards from
// where the last pass ended (Yoyo), or from where it ended with the same change added
// again (Incremental; sequences treat it as Restart).
enum class LoopType { Restart, Yoyo, Incremental };

}  // namespace engine
