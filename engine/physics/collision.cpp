/*
 * Bounds-checked access to a collision's contacts; an exit has none, so every index throws there.
 */
#include "engine/physics/collision.h"

#include <stdexcept>
#include <string>

namespace engine {

const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount())
        throw std::out_of_range("contact " + std::to_string(index) + " of a collision with " +
                                std::to_string(contactCount()) + " contacts");
    // The check above keeps negatives from becoming huge indexes here.
    return contacts[static_cast<std::size_t>(index)];
}

}  // namespace engine
