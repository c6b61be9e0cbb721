// Entries and pose records kept for colliders and bodies joining the world again.
#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

// Spares of what is gone, beyond which they go back to the heap: enough for a level's
// comings and goings without holding on to a whole crowd's worth after it is gone.
constexpr std::size_t kMaxSpares = 512;

// As new, but for the storage of its one-child list.
void ClearForReuse(ColliderEntry& e) {
    // Taken out first, because assigning a fresh entry would drop the list's storage; clear() then
    // empties it but keeps its capacity.
    std::vector<ColliderEntry*> children = std::move(e.ownSlot.children);
    e = ColliderEntry{};
    children.clear();
    e.ownSlot.children = std::move(children);
}

// Binary search in a list sorted by collider address. The result is the first item not below the
// wanted address, so callers must still compare for equality; when it differs, inserting there
// keeps the order.
template <typename Parked>
auto ParkedPlace(Parked& parked, const Collider* collider) {
    return std::lower_bound(parked.begin(), parked.end(), collider,
                            [](const auto& item, const Collider* wanted) { return item.collider < wanted; });
}

}  // namespace

// Looks first for the entry parked under this collider's address, then for a spare, and goes to
// the heap only when both fail.
std::unique_ptr<ColliderEntry> PhysicsWorldImpl::NewColliderEntry(const Collider& collider) {
    auto it = ParkedPlace(parkedColliders, &collider);
    if (it != parkedColliders.end() && it->collider == &collider) {
        std::unique_ptr<ColliderEntry> e = std::move(it->entry);
        // Next in line for the record the entry's transform may need (room kept at load).
        if (it->record) spareRecords.push_back(std::move(it->record));
        parkedColliders.erase(it);
        return e;
    }
    if (spareColliders.empty()) {
        auto e = std::make_unique<ColliderEntry>();
        // PlaceOwnObject lists just the entry itself here, so room for one is enough.
        e->ownSlot.children.reserve(1);
        return e;
    }
    std::unique_ptr<ColliderEntry> e = std::move(spareColliders.back());
    spareColliders.pop_back();
    return e;
}

std::unique_ptr<BodyEntry> PhysicsWorldImpl::NewBodyEntry() {
    if (spareBodies.empty()) return std::make_unique<BodyEntry>();
    std::unique_ptr<BodyEntry> b = std::move(spareBodies.back());
    spareBodies.pop_back();
    return b;
}

// The caller owns the record; RecordFor releases it to the transform's watch, and ReleaseRecord
// brings it back through Recycle.
std::unique_ptr<PoseRecord> PhysicsWorldImpl::NewRecord() {
    if (spareRecords.empty()) {
        auto record = std::make_unique<PoseRecord>();
        record->colliders.reserve(1);
        return record;
    }
    std::unique_ptr<PoseRecord> record = std::move(spareRecords.back());
    spareRecords.pop_back();
    return record;
}

// Sets a leaving collider's entry aside under its address, with a pose record if one is spare. The
// address serves only as a search key here and is not followed; the item stays until
// NewColliderEntry or Unpark takes it out.
void PhysicsWorldImpl::Park(const Collider& collider, std::unique_ptr<ColliderEntry> entry) {
    if (!entry) return;
    ClearForReuse(*entry);
    std::unique_ptr<PoseRecord> record;
    if (!spareRecords.empty()) {
        record = std::move(spareRecords.back());
        spareRecords.pop_back();
    }
    auto it = ParkedPlace(parkedColliders, &collider);
    if (it != parkedColliders.end() && it->collider == &collider) {
        // An entry parked earlier for the same collider is freed by this assignment; a record
        // already there stays.
        it->entry = std::move(entry);
        if (!it->record) it->record = std::move(record);
    } else {
        parkedColliders.insert(it, Parked{&collider, std::move(entry), std::move(record)});
    }
}

// Ends a collider's parking and turns what was kept for it into spares for others.
void PhysicsWorldImpl::Unpark(const Collider& collider) {
    auto it = ParkedPlace(parkedColliders, &collider);
    if (it == parkedColliders.end() || it->collider != &collider) return;
    // Moved out whole before the erase, which shifts later items into its place.
    Parked parked = std::move(*it);
    parkedColliders.erase(it);
    // Needs no clearing: Park cleared it, or ReserveFor made it new. Beyond the limit it is freed
    // on return.
    if (spareColliders.size() < kMaxSpares) spareColliders.push_back(std::move(parked.entry));
    Recycle(std::move(parked.record));
}

void PhysicsWorldImpl::ReserveFor(const Scene& scene) {
    std::vector<const GameObject*> roots;
    for (const Ref<GameObject>& root : scene.GetRootGameObjects())
        if (root) roots.push_back(root.TryGet());
    ReserveFor(roots);
}

void PhysicsWorldImpl::ReserveFor(const GameObject& root) {
    const GameObject* roots[] = {&root};
    ReserveFor(roots);
}

// Does the allocating ahead of time. With three colliders below the roots, one of them in the
// world, two new entries are parked and the parked list gets room for three more, so the third can
// leave later without the list growing.
void PhysicsWorldImpl::ReserveFor(std::span<const GameObject* const> roots) {
    std::vector<const Collider*> waiting;
    std::size_t all = 0, bodiesWaiting = 0;
    for (const GameObject* root : roots) {
        root->VisitSubtree(true, [&](const GameObject& object) {
            object.ForEachComponent<Collider>([&](const Collider& c) {
                ++all;
                if (!c.inWorld()) waiting.push_back(&c);
            });
            object.ForEachComponent<Rigidbody>([&](const Rigidbody& b) {
                if (!b.inWorld()) ++bodiesWaiting;
            });
            return true;
        });
    }
    // Bodies take any spare entry, and each its own pose record.
    for (std::size_t i = 0; i < bodiesWaiting && spareBodies.size() < kMaxSpares; ++i)
        spareBodies.push_back(std::make_unique<BodyEntry>());
    // Adds to the spares already there, up to the limit: with 510 spares and 5 bodies waiting, two
    // records are made.
    for (std::size_t i = 0; i < bodiesWaiting && spareRecords.size() < kMaxSpares; ++i) {
        auto record = std::make_unique<PoseRecord>();
        record->colliders.reserve(1);
        spareRecords.push_back(std::move(record));
    }
    // In address order each insertion below lands after the one before it, so few parked items
    // have to shift.
    std::sort(waiting.begin(), waiting.end());
    // Any of them may leave the world and keep its entry here, and hand its record on.
    parkedColliders.reserve(parkedColliders.size() + all);
    // NewColliderEntry hands records on without checking kMaxSpares, so the room is counted by
    // colliders, not by that limit.
    spareRecords.reserve(spareRecords.size() + all);
    std::size_t added = 0;
    for (const Collider* c : waiting) {
        auto it = ParkedPlace(parkedColliders, c);
        // A collider parked earlier keeps its entry, so reserving twice for the same objects does
        // not park a second one.
        if (it != parkedColliders.end() && it->collider == c) continue;
        auto e = std::make_unique<ColliderEntry>();
        e->ownSlot.children.reserve(1);
        auto record = std::make_unique<PoseRecord>();
        record->colliders.reserve(1);
        parkedColliders.insert(it, Parked{c, std::move(e), std::move(record)});
        ++added;
    }
    // Room in the id-ordered list for those joining for the first time.
    colliders.reserve(added);
}

void PhysicsWorldImpl::Recycle(std::unique_ptr<ColliderEntry> entry) {
    if (!entry || spareColliders.size() >= kMaxSpares) return;
    ClearForReuse(*entry);
    spareColliders.push_back(std::move(entry));
}

void PhysicsWorldImpl::Recycle(std::unique_ptr<BodyEntry> entry) {
    if (!entry || spareBodies.size() >= kMaxSpares) return;
    // Both lists are saved around the reset, so a reused body takes on colliders without growing
    // them from nothing.
    std::vector<ColliderEntry*> children = std::move(entry->slot.children);
    std::vector<ColliderEntry*> riders = std::move(entry->riders);
    *entry = BodyEntry{};
    children.clear();
    riders.clear();
    entry->slot.children = std::move(children);
    entry->riders = std::move(riders);
    spareBodies.push_back(std::move(entry));
}

void PhysicsWorldImpl::Recycle(std::unique_ptr<PoseRecord> record) {
    // Unpark may pass null, as Park stores no record when none was spare.
    if (!record || spareRecords.size() >= kMaxSpares) return;
    record->transform = nullptr;
    record->colliders.clear();
    record->body = nullptr;
    spareRecords.push_back(std::move(record));
}

}  // namespace engine
