#include "engine/tasks/cancellation_token_source.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/recycled_blocks.h"

namespace engine {

// Recycled: a routine that starts a cool-down every few steps makes a source each time.
CancellationTokenSource::CancellationTokenSource()
    : state_(
          std::allocate_shared<detail::CancellationState>(RecyclingAllocator<detail::CancellationState>())) {}

void CancellationTokenSource::Reserve(std::size_t count) {
    // Made and dropped: their blocks wait on the free list.
    std::vector<CancellationTokenSource> made(count);
}

void CancellationTokenSource::Cancel() {
    // Tested before the flag is set, so even a repeated Cancel throws once disposed.
    if (state_->disposed) throw std::logic_error("Cancel called on a disposed cancellation source");
    state_->cancelled = true;
}

CancellationToken CancellationTokenSource::token() const {
    if (state_->disposed) throw std::logic_error("token requested from a disposed cancellation source");
    return CancellationToken(state_);
}

}  // namespace engine
