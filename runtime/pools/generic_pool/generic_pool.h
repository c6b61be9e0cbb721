#pragma once
// A last-in-first-out pool of copies of a component's object, kept by whoever owns the pool
// (it is not a component). The pool itself deactivates what comes back; the caller activates
// what it takes. Copies are named after the engine's copy name and a running number.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Vantrel::Runtime::Pools::GenericPool {

template <typename T>
class GenericPool {
public:
    // Copies made here do not depend on `refillCount`, which only governs later refills.
    GenericPool(std::int32_t startingSize, engine::Ref<T> poolTemplate, engine::Transform* parent = nullptr,
                std::int32_t refillCount = 10)
        : _template(std::move(poolTemplate)), _parent(parent) {
        FillPool(startingSize);
        emptyPoolRefillCount = refillCount;
    }

    std::int32_t emptyPoolRefillCount = 0;

    // The last returned idle copy, still inactive. std::logic_error when the stack is empty and
    // `emptyPoolRefillCount` makes nothing.
    engine::Ref<T> GetFromPool() {
        if (_pool.empty()) FillPool(emptyPoolRefillCount);
        if (_pool.empty())
            throw std::logic_error(
                "GenericPool.GetFromPool: the stack is empty and emptyPoolRefillCount is " +
                std::to_string(emptyPoolRefillCount));
        engine::Ref<T> top = _pool.back();
        _pool.pop_back();
        return top;
    }

    // An object already idle in the pool is not pushed twice.
    void ReturnToPool(const engine::Ref<T>& poolObject) {
        if (std::find(_pool.begin(), _pool.end(), poolObject) != _pool.end()) return;
        poolObject->gameObject().SetActive(false);
        _pool.push_back(poolObject);
    }

    // The idle copies, from the top of the stack.
    auto begin() const { return _pool.rbegin(); }
    auto end() const { return _pool.rend(); }
    std::size_t size() const { return _pool.size(); }

private:
    void FillPool(std::int32_t startingSize) {
        for (std::int32_t i = 0; i < startingSize; ++i) CreatePoolObject();
    }

    void CreatePoolObject() {
        const engine::Transform& source = _template->transform();
        auto copy =
            engine::Instantiate(_template->gameObject(), _parent, source.position(), source.rotation());
        copy->name = copy->name + ": " + std::to_string(_index);
        ++_index;
        copy->SetActive(false);
        _pool.push_back(copy->template GetComponent<T>());
    }

    std::vector<engine::Ref<T>> _pool;
    engine::Ref<T> _template;
    engine::Transform* _parent = nullptr;
    std::int32_t _index = 0;
};

}  // namespace Vantrel::Runtime::Pools::GenericPool
