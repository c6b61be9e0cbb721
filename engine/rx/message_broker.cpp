/*
 * Hands out 0, 1, 2 and so on; the atomic keeps concurrent callers distinct.
 */
#include "engine/rx/message_broker.h"

#include <atomic>

namespace engine::detail {

std::size_t NextBrokerChannelIndex() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
