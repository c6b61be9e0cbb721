#include "engine/core/engine_statistics.h"

#include <array>
#include <atomic>

namespace engine {
namespace {
// Constant-initialised, so records made during static initialisation count too.
std::array<std::atomic<long>, static_cast<std::size_t>(LiveRecord::Count)> liveRecordCounts{};
}  // namespace

namespace detail {
void AddLiveRecords(LiveRecord kind, long delta) noexcept {
    liveRecordCounts[static_cast<std::size_t>(kind)].fetch_add(delta, std::memory_order_relaxed);
}
}  // namespace detail

std::size_t LiveRecordCount(LiveRecord kind) {
    const long n = liveRecordCounts[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace engine
