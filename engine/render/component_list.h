#pragma once
// The enabled components of one kind, in the order they were enabled. Safe to change while
// it is being walked: removals are skipped at once, additions wait for the next walk.
#include <cstddef>
#include <vector>

#include "engine/core/object.h"

namespace engine {

template <typename T>
class ComponentList {
public:
    void Add(T& item) {
        for (auto& r : items_)
            if (r.identity() == &item && r) return;
        items_.emplace_back(item);
    }
    void Remove(T& item) {
        for (auto& r : items_)
            if (r.identity() == &item) r.Reset();
        Compact();
    }

    template <typename F>
    void ForEach(F&& fn) {
        ++walking_;
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* item = items_[i].TryGet()) fn(*item);
        --walking_;
        Compact();
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (auto& r : items_) n += static_cast<bool>(r);
        return n;
    }

private:
    void Compact() {
        if (walking_ == 0) std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }
    std::vector<Ref<T>> items_;
    int walking_ = 0;
};

}  // namespace engine
