#pragma once
// The components one lifecycle callback may reach, in the order the frame visits them: the
// persistent scene before the active one, objects in creation order, components in the order
// they were added. The frame walks these lists instead of every object, so a callback costs
// only the components whose type has it.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The per-frame callbacks that have lists, as bits of a mask.
enum class LifecycleHook : std::uint8_t { Update = 1, FixedUpdate = 2, LateUpdate = 4 };
constexpr std::uint8_t HookBit(LifecycleHook hook) {
    return static_cast<std::uint8_t>(hook);
}

// Where the frame's walk reaches a component. Objects get increasing creation numbers, so
// the order is that of the scenes' object lists.
struct WalkKey {
    std::uint64_t object = 0;  // the scene's rank in the top two bits, then the creation number
    std::uint32_t component = 0;
    auto operator<=>(const WalkKey&) const = default;

    static constexpr int kRankShift = 62;
    // Persistent scene 0, active scene 1; anything else is not walked.
    static constexpr std::uint64_t kNotWalked = 2;
    std::uint64_t rank() const { return object >> kRankShift; }
    std::uint64_t creation() const { return object & ((std::uint64_t{1} << kRankShift) - 1); }
    bool walked() const { return rank() < kNotWalked; }
};

struct WalkEntry {
    WalkKey key;
    Component* component = nullptr;
};

// Entries are raw pointers: the engine drops an entry (RemoveIf) before the memory of a
// destroyed component goes, and a walk skips destroyed ones by their flag.
class CallbackList {
public:
    void Add(Component& c, WalkKey key) { pending_.push_back({key, &c}); }

    // Entries added during a walk join the next one: anything added then has not started,
    // so no callback of this walk could reach it.
    template <typename Visit>
    void ForEach(Visit&& visit) {
        MergePending();
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) visit(entries_[i]);
    }

    template <typename Drop>
    void RemoveIf(Drop drop) {
        std::erase_if(entries_, drop);
        std::erase_if(pending_, drop);
    }

    // After objects changed scene: their keys are worked out again and the list re-sorted.
    template <typename KeyOf>
    void Rekey(KeyOf keyOf) {
        MergePending();
        for (WalkEntry& e : entries_) e.key = keyOf(*e.component);
        // Keys are unique (one entry per component), so a plain sort keeps the order a stable
        // one would, without its buffer.
        std::sort(entries_.begin(), entries_.end(), Earlier);
    }

    std::size_t size() const { return entries_.size() + pending_.size(); }

private:
    static bool Earlier(const WalkEntry& a, const WalkEntry& b) { return a.key < b.key; }
    void MergePending() {
        if (pending_.empty()) return;
        std::sort(pending_.begin(), pending_.end(), Earlier);
        const std::size_t old = entries_.size();
        entries_.insert(entries_.end(), pending_.begin(), pending_.end());
        pending_.clear();
        // Usually the new entries belong to new objects and sort last already.
        if (old > 0 && entries_[old].key < entries_[old - 1].key)
            std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(old),
                               entries_.end(), Earlier);
    }

    std::vector<WalkEntry> entries_;
    std::vector<WalkEntry> pending_;
};

}  // namespace engine
