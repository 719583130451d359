/*
 * Keeps a tree of placements whose world values are worked out lazily. Setting a rotation or scale
 * stores the local value and marks the transform and everything below it dirty; reading a world
 * value goes through Refresh(), which brings the ancestors up to date first and combines theirs
 * with the local ones. Walks down stop where the flags show a subtree is stale already, so each
 * change has to leave those flags true. With a DrivenPosition slot, the world position lives in
 * the slot and the local one is derived from it. Changes of links or order are reported to the
 * owner's scene, which holds the roots.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fi {

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform itself, so a transform counts as its own child; SetParent()
// relies on that to refuse parenting to itself. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->scene() ? owner_->scene()->RootIndexOf(owner_) : 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (owner_->scene()) owner_->scene()->MoveRoot(owner_, index);
        return;
    }
    if (owner_->scene()) owner_->scene()->HierarchyChanged();
    auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    sib.erase(it);
    // The index counts places after the removal: moving A to 2 in A, B, C, D leaves B, C, D and
    // gives B, C, A, D. Clamping to the shortened size also lets SetAsLastSibling() pass the full
    // child count.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 1 << 30); }

Transform* Transform::Find(const std::string& path) const { return FindPath(path); }

// Works on views of the path, so a lookup every frame (an animator track) does not allocate.
Transform* Transform::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name == head) {
            if (slash == std::string_view::npos) return c;
            // A dead end goes on to the next child of the same name: for "a/b", a first "a"
            // without a "b" does not hide a second one that has it.
            if (Transform* deeper = c->FindPath(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

void Transform::MarkDirty() {
    if (dirty_) return;  // everything below a dirty transform is dirty already
    dirty_ = true;
    MarkChildrenDirty();
}

void Transform::MarkChildrenDirty() {
    // The flag is cleared when a direct child refreshes, so a parent moved many times between
    // reads walks its children once.
    if (childrenDirty_) return;
    for (Transform* c : children_) c->MarkDirty();
    childrenDirty_ = true;
}

void Transform::Refresh() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent's cached fields are read directly below, so they have to be current first.
        // The climb ends at the first clean ancestor, above which all is clean too.
        parent_->Refresh();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        // A driven position is the truth already; only rotation and scale follow the parent.
        if (!driven_)
            worldPosition_ = parent_->WorldPositionNow() +
                             parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
        parent_->childrenDirty_ = false;  // this child is current again
        if (parent_->driven_) parent_->driven_->childrenMayBeCurrent = true;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        if (!driven_) worldPosition_ = localPosition_;
    }
    inverseValid_ = false;
    dirty_ = false;
}

void Transform::RefreshPositionOnly() {
    if (dirty_) return;  // refreshed in full when next read
    if (parent_) {
        // No refresh of the parent is needed: a clean transform cannot have a dirty parent.
        worldPosition_ = parent_->WorldPositionNow() +
                         parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldPosition_ = localPosition_;
    }
    MarkChildrenDirty();
}

const Quaternion& Transform::worldInverseRotation() const {
    // Has to precede the flag test, because a refresh clears inverseValid_.
    Refresh();
    if (!inverseValid_) {
        worldInverseRotation_ = worldRotation_.Inverse();
        inverseValid_ = true;
    }
    return worldInverseRotation_;
}

void Transform::Invalidate() {
    if (dirty_) return;  // everything below is dirty already
    dirty_ = true;
    MarkChildrenDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    if (driven_) {
        // The transform itself stays clean, since its position is read from the slot; only the
        // children go stale.
        driven_->position = parent_ ? parent_->TransformPoint(p) : p;
        MarkChildrenDirty();
        return;
    }
    localPosition_ = p;
    Invalidate();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Invalidate();
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

static Vector3 SafeDivide(Vector3 v, Vector3 s) {
    // An axis scaled to zero yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// Dividing by a unit scale changes no bit, so it is skipped.
static Vector3 DivideByScale(Vector3 v, Vector3 s) { return s == Vector3::one() ? v : SafeDivide(v, s); }

// `world` in the local space of this transform (where its children's local positions live).
Vector3 Transform::WorldToLocal(Vector3 world) const {
    // Also refreshes this transform, which the position and scale read next depend on. With the
    // origin at x = 10, no rotation and scale 2, world x = 14 becomes (14 - 10) / 2 = 2.
    const Quaternion& inverse = worldInverseRotation();
    return DivideByScale(inverse * (world - WorldPositionNow()), worldScale_);
}

Vector3 Transform::DrivenLocalPosition() const { return parent_ ? parent_->WorldToLocal(driven_->position) : driven_->position; }

void Transform::DrivePosition(DrivenPosition* slot) {
    // Read before driven_ is set; afterwards position() would return the slot's own content.
    slot->position = position();
    slot->childrenMayBeCurrent = !childrenDirty_;
    driven_ = slot;
}

void Transform::SetPosition(Vector3 p) {
    if (driven_) {
        driven_->position = p;
        MarkChildrenDirty();
        return;
    }
    localPosition_ = parent_ ? parent_->WorldToLocal(p) : p;
    // The rotation and scale stand, so a current transform stays current.
    RefreshPositionOnly();
}

void Transform::SetRotation(Quaternion q) {
    // Refresh() multiplies the parent's rotation by the local one, so the parent's inverse on the
    // left cancels it.
    localRotation_ = parent_ ? parent_->worldInverseRotation() * q : q;
    Invalidate();
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Refresh();
    return WorldPositionNow() + worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return WorldToLocal(world); }

void Transform::Detach() {
    if (!parent_) return;
    if (owner_->scene()) owner_->scene()->HierarchyChanged();
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;  // same parent (or already a root): keeps its place among its siblings
    if (p && p->IsChildOf(this)) return;  // would make a loop
    // The placement is captured while the old parent is still linked, as both world values and a
    // driven local position depend on it.
    Vector3 wp = position();
    const Vector3 lp = localPosition();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasRoot = parent_ == nullptr;
    Detach();
    Scene* scene = owner_->scene();
    if (wasRoot && scene) scene->RemoveRoot(owner_);
    parent_ = p;
    if (scene) scene->HierarchyChanged();
    if (p) p->children_.push_back(this);
    else if (scene) scene->AddRoot(owner_);
    if (worldPositionStays) {
        if (p) {
            p->Refresh();
            localRotation_ = p->worldInverseRotation() * wr;
            localScale_ = SafeDivide(ws, p->worldScale_);
            localPosition_ = p->WorldToLocal(wp);
        } else {
            localRotation_ = wr;
            localScale_ = ws;
            localPosition_ = wp;
        }
    } else if (driven_) {
        driven_->position = p ? p->TransformPoint(lp) : lp;  // the local position stays
    }
    Invalidate();
    // Comes last, when links and placement already describe the new position in the tree.
    owner_->RefreshActiveInHierarchy();
}

}  // namespace fi
