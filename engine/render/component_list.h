#pragma once
// The enabled components of one kind, in the order they were enabled. Safe to change while
// it is being walked: removals are skipped at once, additions wait for the next walk.
// Adding and removing are O(1): each component keeps its index (a ComponentListSlot named
// componentListSlot_, reachable by the list), and removal leaves a gap that the next walk, or
// enough gaps, close up, so unloading a scene of many components stays linear.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A component's place in its list. A copy is in no list.
struct ComponentListSlot {
    static constexpr std::size_t kNone = SIZE_MAX;
    std::size_t index = kNone;
    ComponentListSlot() = default;
    ComponentListSlot(const ComponentListSlot&) {}
    ComponentListSlot& operator=(const ComponentListSlot&) { return *this; }
};

template <typename T>
class ComponentList {
public:
    void Add(T& item) {
        ComponentListSlot& slot = item.componentListSlot_;
        if (slot.index < items_.size() && items_[slot.index].identity() == &item && items_[slot.index])
            return;
        slot.index = items_.size();
        items_.emplace_back(item);
        ++live_;
    }
    void Remove(T& item) {
        ComponentListSlot& slot = item.componentListSlot_;
        if (slot.index >= items_.size() || items_[slot.index].identity() != &item) return;
        items_[slot.index].Reset();
        slot.index = ComponentListSlot::kNone;
        --live_;
        // Closing up when gaps outnumber entries keeps removal O(1) over time.
        if (walking_ == 0 && items_.size() - live_ > live_ + 32) Compact();
    }

    template <typename F>
    void ForEach(F&& fn) {
        if (walking_ == 0 && items_.size() != live_) Compact();
        ++walking_;
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* item = items_[i].TryGet()) fn(*item);
        --walking_;
    }

    // Live entries (a component that died without leaving is not counted).
    std::size_t size() const {
        std::size_t n = 0;
        for (auto& r : items_) n += static_cast<bool>(r);
        return n;
    }

private:
    // Entries whose component died without leaving (its handle is dead) go too.
    void Compact() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            T* item = items_[i].TryGet();
            if (!item) continue;
            item->componentListSlot_.index = out;
            if (out != i) items_[out] = std::move(items_[i]);
            ++out;
        }
        items_.resize(out);
        live_ = out;
    }
    std::vector<Ref<T>> items_;
    std::size_t live_ = 0;
    int walking_ = 0;
};

}  // namespace engine
