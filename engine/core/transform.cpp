/*
 * Works out world poses on demand, keeps the parent links and lists changed transforms for
 * watchers. A setter marks its transform stale and stamps the tree's root with a new change count;
 * a read that finds the stamp moved climbs the parents first and recomputes only stale poses. News
 * for watchers travels down instead, through watchedChildren_, and stops where allListedBelow_ is
 * set. Cached roots and covers are trusted only while hierarchyCount_ and coverCount_ stand still,
 * so a change of parent must move both before anything looks them up.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/hierarchy_activation.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
// Every working-out of a world pose takes the next count, so that a child can tell its
// parent's pose from the one it was worked from.
std::uint64_t transformPoseCount = 0;
}  // namespace

std::uint64_t Transform::hierarchyVersion() {
    return hierarchyCount_;
}

void Transform::Refresh() const {
    if (parent_) {
        (void)parent_->World();
        if (parent_->poseVersion_ != parentPoseSeen_) localChanged_ = true;
    }
    if (localChanged_) ComputeWorld();
    // Stamped even when nothing was recomputed, so later reads skip the climb until something in
    // this tree changes.
    checkedAt_ = TreeRoot().treeChange_;
}

void Transform::BuildLocalMatrix() const {
    // translate * rotate * scale, built directly: the same numbers without two 4x4 products.
    localMatrix_ = glm::mat4_cast(localRotation_);
    localMatrix_[0] *= localScale_.x;
    localMatrix_[1] *= localScale_.y;
    localMatrix_[2] *= localScale_.z;
    localMatrix_[3] = Vector4(localPosition_, 1.f);
    localMatrixStale_ = false;
}

void Transform::ComputeWorld() const {
    const Matrix4& local = localMatrix();
    if (parent_) {
        const WorldPose& up = parent_->world_;  // current: Refresh checked it first
        world_.matrix = up.matrix * local;
        // Column 3 of the product is the parent's matrix applied to the local position.
        world_.position = Vector3(world_.matrix[3]);
        world_.rotation = glm::normalize(up.rotation * localRotation_);
        // Multiplied per axis, so under a turned, unevenly scaled parent it only approximates the
        // matrix, which then holds shear.
        world_.scale = up.scale * localScale_;
    } else {
        world_.matrix = local;
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    parentPoseSeen_ = parent_ ? parent_->poseVersion_ : 0;
    // The count is shared by all transforms, so a new parent's version cannot match the one seen
    // at the old parent.
    poseVersion_ = ++transformPoseCount;
    localChanged_ = false;
}

Transform::~Transform() {
    if (!watcher_) return;
    LeaveWatcherList();
    watcher_->TransformGone(watchUser_);
}

void Transform::Watch(PoseWatcher* watcher, void* user) {
    // Must come before watcher_ is replaced: listedAt_ is a place in the old watcher's list.
    if (watcher_) LeaveWatcherList();
    if (listsForSubtree_ && (watcher_ != nullptr) != (watcher != nullptr)) {
        ++coverCount_;
        // Changes below while it listed for them went to it alone.
        if (!watcher)
            for (Transform* child : watchedChildren_) child->ListWatchedBelow(true);
    }
    watcher_ = watcher;
    watchUser_ = watcher ? user : nullptr;
    changedBelow_ = this;  // what changed below before is not known
    if (!watcher_) return;
    // LocalChanged stops early where allListedBelow_ is set, so flags left below would keep
    // changes from reaching this new cover.
    if (listsForSubtree_) ForgetListedBelow();
    // Listed at once: the watcher sees the pose it starts from at its next look.
    JoinWatcherList();
    MayHoldWatched();
}

void Transform::MayHoldWatched() {
    // A walk from any transform above must now reach here; none above may count on all below
    // being listed once one here is taken off.
    for (Transform* t = this; t; t = t->parent_) {
        if (!t->watchedBelow_ && t->parent_) t->parent_->watchedChildren_.push_back(t);
        t->watchedBelow_ = true;
        t->allListedBelow_ = false;
    }
}

void Transform::JoinWatcherList() {
    listedAt_ = static_cast<std::int64_t>(watcher_->changed.size());
    watcher_->changed.push_back(this);
}

void Transform::LeaveWatcherList() {
    // Nulled, not erased: erasing entry 0 would shift the rest and make their listedAt_ wrong.
    // Readers of the list must skip nulls.
    if (listedAt_ >= 0) watcher_->changed[static_cast<std::size_t>(listedAt_)] = nullptr;
    listedAt_ = -1;
}

void Transform::SetListsForSubtree(bool value) {
    if (value == listsForSubtree_) return;
    listsForSubtree_ = value;
    ++coverCount_;
    changedBelow_ = this;
    if (value && watcher_) ForgetListedBelow();
    if (!value && watcher_) {
        allListedBelow_ = false;
        ListWatchedBelow(true);
    }
}

void Transform::ListWatchedBelow(bool throughCovers) {
    if (watcher_ && listedAt_ < 0) JoinWatcherList();
    // Ends at a watched transform that lists for its subtree: if A covers B, a change above A
    // lists A and leaves B off.
    if (throughCovers || !listsForSubtree_ || !watcher_ || Cover() != this) {
        for (Transform* child : watchedChildren_)
            if (throughCovers || !child->allListedBelow_) child->ListWatchedBelow(throughCovers);
    }
    // True too of a subtree whose watched transforms have all stopped watching: it is not
    // walked again until a new one appears there.
    allListedBelow_ = true;
}

void Transform::ForgetListedBelow() {
    // A clear flag does not mean those further down are clear, so the walk never stops early.
    for (Transform* child : watchedChildren_) {
        child->allListedBelow_ = false;
        child->ForgetListedBelow();
    }
}

void Transform::ForgetListedUpwards() {
    // A transform whose "all listed" is clear has it clear on every transform above it.
    for (Transform* t = this; t && t->allListedBelow_; t = t->parent_) t->allListedBelow_ = false;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.f));
}

void Transform::SetPosition(const Vector3& worldPosition) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && !newParent->alive()) ThrowMissingReference("Transform", true);
    // Starts at newParent itself, so parenting to itself is refused too; a cycle would make the
    // climbs to the root endless.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this)
            throw std::invalid_argument("cannot parent " + gameObject().DescribeForLog() + " under itself");
    GameObject& self = gameObject();
    const bool wasActive = self.activeInHierarchy();
    // Read while the old parent is still linked; afterwards the same calls would give the pose
    // under the new one.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
        if (watchedBelow_) std::erase(parent_->watchedChildren_, this);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedBelow_) {
            parent_->watchedChildren_.push_back(this);
            parent_->MayHoldWatched();
        }
    }
    // Moved before LocalChanged, which would otherwise stamp the old root and tell the old cover.
    ++hierarchyCount_;
    ++coverCount_;
    LocalChanged();
    TreeRoot().treeScaleChange_ = changeCount_;
    self.RefreshChainActive();
    if (worldPositionStays) {
        // The position is solved from the parent's matrix alone, so setting rotation and scale
        // afterwards does not move it.
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        // World scale 6 under a parent scale of 2 gives 3; a zero parent scale gives 0 instead of
        // a division by zero.
        SetLocalScale(Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0));
    }
    if (parent_ && parent_->gameObject().scene() != self.scene())
        HierarchyActivation::MoveToScene(self, *parent_->gameObject().scene());
    const bool nowActive = self.activeInHierarchy();
    // Comes last, so activation runs with the new parent, pose and scene in place, and only if the
    // move changed the active state.
    if (wasActive != nowActive && self.scene() && self.scene()->isLoaded()) {
        if (nowActive)
            HierarchyActivation::Activate(self);
        else
            HierarchyActivation::Deactivate(self);
    }
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("child index " + std::to_string(index) + " of " +
                                gameObject().DescribeForLog() + " (it has " + std::to_string(childCount()) +
                                ")");
    return *children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    // Taken out first, so the index counts the list without it: in A, B, C, moving A to 2 gives B,
    // C, A.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Ref<Transform> Transform::Find(std::string_view path) const {
    // An empty path returns this transform itself. The first child with a matching name is taken;
    // a later namesake is not tried if the rest of the path fails.
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return {};
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return Ref<Transform>(const_cast<Transform*>(current));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-9f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = AngleAxis(degrees, axis);
    // Half a turn about y through the origin takes (1, 0, 0) to (-1, 0, 0); the rotation then
    // turns by the same q.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf) {
    const Quaternion q = QuaternionFromEuler(eulerDegrees);
    // Multiplying on the right turns about its own axes, on the left about the world's.
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    // TransformDirection only rotates, so a delta of 3 moves 3 world units whatever the scale.
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

std::unique_ptr<Component> Transform::CloneComponent() const {
    throw std::logic_error("a Transform is copied with its object");
}

}  // namespace engine
