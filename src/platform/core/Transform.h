#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent, and the
// ordered list of children. World values are cached and refreshed only after something above changed.
// Carriers move every fixed step, so moving one is kept cheap: the parent's inverse rotation is
// cached, a moved transform whose rotation and scale stand keeps its world values current instead of
// going dirty, and a subtree that is dirty already is not walked again.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace fi {

class GameObject;

// A world position kept outside the transform, in a system's packed array (carriers): the array
// moves it every fixed step without touching the transform, and the transform reads it from there.
// `childrenMayBeCurrent` tells the system that a child has refreshed its world values since the
// last move, so the next move has to mark the children dirty.
struct DrivenPosition {
    Vector3 position;
    bool childrenMayBeCurrent = false;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    Transform* root();
    // Moves this object under `p` (or to the scene root), keeping its world placement when
    // `worldPositionStays`, otherwise keeping its local values. Appends it as the last child.
    void SetParent(Transform* p, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at `index`, or nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The first direct child with this name; "a/b" walks down.
    Transform* Find(const std::string& path) const;

    Vector3 localPosition() const { return driven_ ? DrivenLocalPosition() : localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const {
        if (dirty_) Refresh();
        return driven_ ? driven_->position : worldPosition_;
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const {
        if (dirty_) Refresh();
        return worldRotation_;
    }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Turns +z toward `worldPoint` with world up as up.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target) { LookAt(target->position()); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    // From now on, for the rest of this transform's life, the world position is `slot->position` (set
    // here to the current one) and the local position is worked out from it when read.
    void DrivePosition(DrivenPosition* slot);
    // The same driven position, moved to another address (its array grew or was compacted).
    void RepointDrivenPosition(DrivenPosition* slot) { driven_ = slot; }
    bool positionDriven() const { return driven_ != nullptr; }
    // After a driven position moved: the children's world values are stale.
    void MarkChildrenMoved() { MarkChildrenDirty(); }

private:
    friend class GameObject;
    friend class Scene;
    Transform* FindPath(std::string_view path) const;
    void MarkDirty();
    void MarkChildrenDirty();
    void Invalidate();
    void Refresh() const;
    // The world values after a change of the local position alone: the same sums Refresh() makes.
    void RefreshPositionOnly();
    // The inverse of the world rotation, worked out once per change of the world rotation.
    const Quaternion& worldInverseRotation() const;
    Vector3 WorldToLocal(Vector3 world) const;
    const Vector3& WorldPositionNow() const { return driven_ ? driven_->position : worldPosition_; }
    Vector3 DrivenLocalPosition() const;
    void Detach();

    // In the order they are read, as the transform lies in its object right after the object's
    // flags and components: switching an object on or off reads the parent and the children from the
    // object's first cache line; reading a world position or rotation finds it all on the next one.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Everything below a dirty transform is dirty too (a refresh walks up first), so a dirty
    // transform needs no walk down when it changes again.
    mutable bool dirty_ = true;
    // Every transform below this one is dirty already: a change here need not walk down.
    mutable bool childrenDirty_ = false;
    mutable bool inverseValid_ = false;
    DrivenPosition* driven_ = nullptr;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_{1, 1, 1};

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    mutable Quaternion worldInverseRotation_;
    GameObject* owner_;
};

}  // namespace fi
