#pragma once
// The enabled canvases, raycasters and event systems of one engine context, in the order
// they were enabled. Their components keep it up to date; hit tests and drawing read it.
#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

class Canvas;
class GraphicRaycaster;
class EventSystem;

class UIRegistry final : public EngineSystem {
public:
    explicit UIRegistry(Engine&) {}
    static UIRegistry& Current() { return Engine::Current().GetSystem<UIRegistry>(); }

    template <typename T>
    class List {
    public:
        void Add(T& item) {
            Remove(item);
            items_.emplace_back(item);
        }
        void Remove(T& item) {
            std::erase_if(items_, [&](const Ref<T>& r) { return r.identity() == &item || !r; });
        }
        // The oldest live entry that passes `accept`, without copying the list.
        template <typename Accept>
        Ref<T> First(Accept accept) const {
            for (auto& r : items_)
                if (r && accept(*r)) return r;
            return {};
        }
        // Each live entry, oldest first, without copying the list (the visit must not add or
        // remove entries).
        template <typename Visit>
        void ForEach(Visit&& visit) const {
            for (auto& r : items_)
                if (r) visit(*r);
        }
        // Live entries, oldest first.
        std::vector<Ref<T>> Snapshot() const {
            std::vector<Ref<T>> out;
            for (auto& r : items_)
                if (r) out.push_back(r);
            return out;
        }

    private:
        std::vector<Ref<T>> items_;
    };

    List<Canvas> canvases;
    List<GraphicRaycaster> raycasters;
    List<EventSystem> eventSystems;
};

}  // namespace engine
