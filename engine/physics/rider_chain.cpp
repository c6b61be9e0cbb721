/*
 * Flattens the transforms between a body and its riders into one array, so that world poses come
 * from a single forward pass. Build finds the links and reads their local values, Read refreshes
 * them after a change, and Place turns them into world poses. A pose is current only after Place
 * has run since the last read. Links keep raw transform pointers, so the chain must be rebuilt or
 * cleared before those transforms go away.
 */
#include "engine/physics/rider_chain.h"

#include "engine/core/transform.h"

namespace engine {

void RiderChain::Build(const Transform& body, const std::vector<const Transform*>& riders,
                       std::vector<int>& linkOfRider) {
    links_.clear();
    linkOfRider.clear();
    for (const Transform* rider : riders) {
        path_.clear();
        const Transform* t = rider;
        for (; t && t != &body; t = t->parent()) path_.push_back(t);
        if (!t) {
            linkOfRider.push_back(-1);
            continue;
        }
        // Parents first: a link's parent always comes before it.
        int parent = -1;
        for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
            int found = -1;
            // Riders share links: with C and D both under A, the links are A, C, D with parents
            // -1, 0, 0.
            for (std::size_t i = 0; i < links_.size(); ++i)
                if (links_[i].transform == *it) found = static_cast<int>(i);
            if (found < 0) {
                found = static_cast<int>(links_.size());
                Link& link = links_.emplace_back();
                link.transform = *it;
                link.parent = parent;
            }
            parent = found;
        }
        linkOfRider.push_back(parent);
    }
    ReadAll();
}

void RiderChain::ReadLink(Link& link) {
    link.local = link.transform->localMatrix();
    link.localRotation = link.transform->localRotation();
}

void RiderChain::ReadAll() {
    for (Link& link : links_) ReadLink(link);
}

void RiderChain::Read(const Transform& changed) {
    for (Link& link : links_)
        if (link.transform == &changed) {
            ReadLink(link);
            return;
        }
    ReadAll();
}

void RiderChain::Place(const Transform& body) {
    const Pose top{body.localToWorldMatrix(), body.rotation()};
    for (Link& link : links_) {
        // The parent's pose is already this pass's, since parents come earlier.
        const Pose& up = link.parent < 0 ? top : links_[static_cast<std::size_t>(link.parent)].world;
        link.world.matrix = up.matrix * link.local;
        link.world.rotation = glm::normalize(up.rotation * link.localRotation);
    }
}

}  // namespace engine
