#pragma once
// Live counts of the engine's bookkeeping records, for long runs that look for leaks: a record
// that outlives what it stood for (a handle kept after its object went, a subscription never
// ended) shows as a count that grows from one level to the next. A counted type holds a
// LiveCounted member; the counts are process-wide and cost one relaxed atomic add per record.
#include <cstddef>

namespace engine {

enum class LiveRecord {
    ObjectControl,  // Ref control blocks: one per object, and per event connection
    Disposable,     // subscription chains, timers and other things a Disposable ends
    Count
};

namespace detail {
void AddLiveRecords(LiveRecord kind, long delta) noexcept;
}

template <LiveRecord Kind>
struct LiveCounted {
    LiveCounted() noexcept { detail::AddLiveRecords(Kind, 1); }
    LiveCounted(const LiveCounted&) noexcept { detail::AddLiveRecords(Kind, 1); }
    LiveCounted& operator=(const LiveCounted&) noexcept { return *this; }
    ~LiveCounted() { detail::AddLiveRecords(Kind, -1); }
};

// Records of this kind alive in the process now.
std::size_t LiveRecordCount(LiveRecord kind);

}  // namespace engine
