#pragma once
// Who is delivering right now, so that a failing subscriber is logged against the object or
// the bus whose stream called it. Sources open a DeliveryScope around delivery; every call
// into game code goes through GuardedCall, which is engine::Guarded with that context.
#include <string_view>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace engine {

struct DeliveryContext {
    const Object* object = nullptr;  // preferred: named as the guard names objects
    std::string_view where;          // else this text (must outlive the scope)
};

namespace detail {
// Inline, so that a delivery to each of many receivers costs no call to find its context.
inline const DeliveryContext outsideDelivery{nullptr, "a stream"};
inline const DeliveryContext* currentDelivery = &outsideDelivery;
}  // namespace detail

inline const DeliveryContext& CurrentDelivery() {
    return *detail::currentDelivery;
}

class DeliveryScope {
public:
    explicit DeliveryScope(const Object* object) : DeliveryScope(object, {}) {}
    explicit DeliveryScope(std::string_view where) : DeliveryScope(nullptr, where) {}
    // The object if there is one, else the text.
    DeliveryScope(const Object* object, std::string_view where)
        : context_{object, where}, previous_(detail::currentDelivery) {
        detail::currentDelivery = &context_;
    }
    ~DeliveryScope() { detail::currentDelivery = previous_; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    DeliveryContext context_;
    const DeliveryContext* previous_;
};

template <typename F>
bool GuardedCall(std::string_view step, F&& fn) noexcept {
    const DeliveryContext& context = CurrentDelivery();
    if (context.object) return Guarded(context.object, step, std::forward<F>(fn));
    return Guarded(context.where, step, std::forward<F>(fn));
}

}  // namespace engine
