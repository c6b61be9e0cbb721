#pragma once
// Position, rotation and scale relative to the parent, and the hierarchy itself.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform;

// A system that mirrors world poses (the physics world) watches the transforms it cares
// about: the first change of a watched transform's world pose (its own values, any parent's,
// or a new parent) after the watcher took it off `changed` appends it there once. A
// transform that goes away while listed leaves a null there, and tells the watcher.
class PoseWatcher {
public:
    virtual ~PoseWatcher() = default;
    virtual void TransformGone(void* user) = 0;
    std::vector<Transform*> changed;
};

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    // A setter given the value already there changes nothing: no mark, no listing, same count.
    void SetLocalPosition(const Vector3& p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        ValuesChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        // Normalizing the stored (unit) value again may move its last bits: compare both.
        if (q == localRotation_) return;
        const Quaternion n = glm::normalize(q);
        if (n == localRotation_) return;
        localRotation_ = n;
        ValuesChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        ValuesChanged();
        TreeRoot().treeScaleChange_ = changeCount_;
    }
    Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }

    Vector3 position() const { return World().position; }
    void SetPosition(const Vector3& worldPosition);
    Quaternion rotation() const { return World().rotation; }
    void SetRotation(const Quaternion& worldRotation);
    Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    Vector3 lossyScale() const { return World().scale; }

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }

    const Matrix4& localToWorldMatrix() const { return World().matrix; }
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

    // Changes whenever the world pose may have changed (its own values or any parent's, or a
    // new parent): a system that mirrors poses skips a transform whose count it has seen.
    // Reading it brings the world pose up to date.
    std::uint64_t poseVersion() const {
        (void)World();
        return poseVersion_;
    }
    // Changes whenever any transform anywhere gets a new parent.
    static std::uint64_t hierarchyVersion();

    // One watcher at a time; a null watcher stops watching. `user` is the watcher's own note.
    void Watch(PoseWatcher* watcher, void* user);
    void* watchUser() const { return watchUser_; }
    // The watcher takes this transform off its list; its next change, or one above it, lists
    // it again.
    void Unlist() {
        listedAt_ = -1;
        changedBelow_ = nullptr;
        ForgetListedUpwards();
    }
    // A watched transform that stands for its whole subtree: any change of a world pose here
    // or below lists it alone, not the watched transforms below it, so a figure whose limbs
    // all ride one body costs its watcher one listing a change, not a walk of its bones. The
    // outermost such transform of a chain is the one listed. Turned off, it lists every
    // watched transform below, since changes there may have gone unlisted.
    void SetListsForSubtree(bool value);
    bool listsForSubtree() const { return listsForSubtree_; }
    // Moves with every change of a scale in this transform's tree (its own values or a new
    // parent): a watcher of a subtree reads scales again only when it moved.
    std::uint64_t treeScaleVersion() const { return TreeRoot().treeScaleChange_; }
    // On a transform that lists for its subtree: the one transform below it whose own values
    // or parent changed since it was last taken off the list, itself when more than one did,
    // null when none did (only it or a transform above it moved). A watcher that mirrors the
    // poses below then reads again only that one's local values.
    const Transform* changedBelow() const { return changedBelow_; }
    // Translate * rotate * scale of the local values.
    const Matrix4& localMatrix() const {
        if (localMatrixStale_) BuildLocalMatrix();
        return localMatrix_;
    }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default; otherwise the local values stay as they are. A
    // destroyed parent is a MissingReferenceError.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // std::out_of_range for a bad index.
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A child by name, or a path of names separated by '/'; an empty handle if there is none.
    Ref<Transform> Find(std::string_view path) const;
    Transform& root();

    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = kUp);
    void LookAt(const Transform& target, const Vector3& worldUp = kUp) { LookAt(target.position(), worldUp); }
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void Translate(const Vector3& delta, bool relativeToSelf = true);

    bool hasEnabledFlag() const override { return false; }
    std::unique_ptr<Component> CloneComponent() const override;

private:
    friend class GameObject;
    // The world pose, worked out on first use after a change here or above. Changes are not
    // pushed down the tree: a read checks its chain of parents instead, and skips even that
    // while nothing in its tree (under the same root) changed since its last check.
    struct WorldPose {
        Matrix4 matrix{1.f};
        Vector3 position{0, 0, 0};
        Quaternion rotation = IdentityRotation();
        Vector3 scale{1, 1, 1};
    };
    const WorldPose& World() const {
        if (rootFoundAt_ != hierarchyCount_ || checkedAt_ != root_->treeChange_) Refresh();
        return world_;
    }
    void Refresh() const;
    Transform& TreeRoot() const {
        if (rootFoundAt_ != hierarchyCount_) {
            root_ = parent_ ? &parent_->TreeRoot() : const_cast<Transform*>(this);
            rootFoundAt_ = hierarchyCount_;
        }
        return *root_;
    }
    void ComputeWorld() const;
    void BuildLocalMatrix() const;
    // A new cover: every change below must reach it (and its note of what changed).
    void ForgetListedBelow();
    // Its own values or its parent changed.
    void LocalChanged() {
        localChanged_ = true;
        TreeRoot().treeChange_ = ++changeCount_;
        if (watchedBelow_ && !allListedBelow_) {
            Transform* cover = Cover();
            if (!cover) {
                ListWatchedBelow();
            } else {
                if (cover != this)
                    cover->changedBelow_ =
                        cover->changedBelow_ && cover->changedBelow_ != this ? cover : this;
                if (!cover->allListedBelow_) cover->ListWatchedBelow();
            }
        }
    }
    // The outermost transform here or above that lists for its subtree, while watched.
    Transform* Cover() const {
        if (coverFoundAt_ != coverCount_) {
            Transform* above = parent_ ? parent_->Cover() : nullptr;
            cover_ = above ? above : (listsForSubtree_ && watcher_ ? const_cast<Transform*>(this) : nullptr);
            coverFoundAt_ = coverCount_;
        }
        return cover_;
    }
    // Its own values changed: the local matrix too.
    void ValuesChanged() {
        localMatrixStale_ = true;
        LocalChanged();
    }
    // Lists every watched transform here and below that is not listed yet; below a transform
    // that lists for its subtree only that one, unless `throughCovers`.
    void ListWatchedBelow(bool throughCovers = false);
    void ForgetListedUpwards();
    // A watched transform is now here or below.
    void MayHoldWatched();
    // Only while watched: appends this transform to the watcher's list, or leaves a null in
    // its place there.
    void JoinWatcherList();
    void LeaveWatcherList();

    // Moves with every change of any transform's own values or parent; each value marks one
    // change in one tree.
    inline static std::uint64_t changeCount_ = 0;
    inline static std::uint64_t hierarchyCount_ = 1;  // moves with every new parent
    // Moves with every new parent, watcher or subtree listing: the found covers are stale.
    inline static std::uint64_t coverCount_ = 1;

    // What a read checks comes first and together.
    mutable Transform* root_ = nullptr;
    mutable std::uint64_t rootFoundAt_ = 0;  // the hierarchy count root_ was found at
    std::uint64_t treeChange_ = 0;           // on a root: the change count of the last change in its tree
    std::uint64_t treeScaleChange_ = 0;      // on a root: the same for its last change of a scale
    // Its root's treeChange_ when its pose was last found current.
    mutable std::uint64_t checkedAt_ = ~std::uint64_t{0};
    mutable std::uint64_t poseVersion_ = 0;
    mutable std::uint64_t parentPoseSeen_ = 0;  // the parent's pose count its pose was worked from
    Transform* parent_ = nullptr;
    mutable bool localChanged_ = true;
    // Kept while its own values stay: a pose worked out again because a parent moved reuses it.
    mutable bool localMatrixStale_ = true;
    // Telling watchers: the only walk down the tree, through the children that may hold a
    // watched transform, and not at all below a transform whose watched ones are all listed.
    // Set on a transform, "all listed" is set on each of its children in that list too.
    bool watchedBelow_ = false;    // a watched transform may be here or below; in the parent's list
    bool allListedBelow_ = false;  // every watched transform here and below is listed
    std::vector<Transform*> watchedChildren_;  // the children whose watchedBelow_ is set
    std::int64_t listedAt_ = -1;               // its place in the watcher's list, while listed
    PoseWatcher* watcher_ = nullptr;
    bool listsForSubtree_ = false;
    mutable Transform* cover_ = nullptr;
    mutable std::uint64_t coverFoundAt_ = 0;
    const Transform* changedBelow_ = nullptr;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = IdentityRotation();
    Vector3 localScale_{1, 1, 1};
    mutable WorldPose world_;
    mutable Matrix4 localMatrix_{1.f};
    std::vector<Transform*> children_;
    void* watchUser_ = nullptr;
};

}  // namespace engine
