/*
 * Tracks who is delivering through one pointer to the innermost scope's context, falling back to
 * "a stream" when no scope is open.
 */
#include "engine/rx/delivery_context.h"

namespace engine {
namespace {

const DeliveryContext outside{nullptr, "a stream"};
const DeliveryContext* current = &outside;

}  // namespace

const DeliveryContext& CurrentDelivery() {
    return *current;
}

DeliveryScope::DeliveryScope(const Object* object) : context_{object, {}}, previous_(current) {
    current = &context_;
}

DeliveryScope::DeliveryScope(std::string_view where) : context_{nullptr, where}, previous_(current) {
    current = &context_;
}

DeliveryScope::DeliveryScope(const Object* object, std::string_view where)
    : context_{object, where}, previous_(current) {
    current = &context_;
}

DeliveryScope::~DeliveryScope() {
    // Scopes must close in reverse order of opening, or the pointer would be left on a destroyed
    // context.
    current = previous_;
}

}  // namespace engine
