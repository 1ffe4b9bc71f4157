#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Snow
{

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->m_children)
        {
            if (c->m_owner.GetName() == name)
            {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::SetAsLastSibling()
{
    if (!m_parent)
        return;
    auto& s = m_parent->m_children;
    std::stable_partition(s.begin(), s.end(), [this](Transform* t) { return t != this; });
}

void Transform::SetAsFirstSibling()
{
    if (!m_parent)
        return;
    auto& s = m_parent->m_children;
    std::stable_partition(s.begin(), s.end(), [this](Transform* t) { return t == this; });
}

int Transform::GetSiblingIndex() const
{
    if (!m_parent)
        return 0;
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &other)
            return true;
    return false;
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

void Transform::DetachFromParent()
{
    if (!m_parent)
        return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_parent)
        return;
    // A transform cannot become a child of its own subtree.
    if (parent && parent->IsChildOf(*this))
        return;
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    DetachFromParent();
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);

    if (worldPositionStays)
    {
        if (parent)
        {
            const Quaternion invRot = glm::inverse(parent->Rotation());
            const Vector3 ps = parent->LossyScale();
            const Vector3 safe(ps.x == 0 ? 1 : ps.x, ps.y == 0 ? 1 : ps.y, ps.z == 0 ? 1 : ps.z);
            m_localPosition = (invRot * (worldPos - parent->Position())) / safe;
            m_localRotation = glm::normalize(invRot * worldRot);
            m_localScale = worldScale / safe;
        }
        else
        {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    MarkWorldDirty();
    m_owner.OnParentChanged();
}

namespace
{
// Whether `q` is (1, +0, +0, +0) bit for bit.
bool IsUnrotated(const Quaternion& q)
{
    return std::bit_cast<std::uint32_t>(q.w) == std::bit_cast<std::uint32_t>(1.0f) &&
           (std::bit_cast<std::uint32_t>(q.x) | std::bit_cast<std::uint32_t>(q.y) |
            std::bit_cast<std::uint32_t>(q.z)) == 0;
}

bool IsUnitScale(const Vector3& s)
{
    const auto one = std::bit_cast<std::uint32_t>(1.0f);
    return std::bit_cast<std::uint32_t>(s.x) == one && std::bit_cast<std::uint32_t>(s.y) == one &&
           std::bit_cast<std::uint32_t>(s.z) == one;
}

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// WorldRotationUnder(the identity, local), kept for the last local rotation asked about: the crowd's skiers
// all sit under one unturned holder and are all turned alike in a frame. The product depends on nothing
// else, so the kept answer is the one the product would give.
struct LastUnderUnturned
{
    Quaternion local{1, 0, 0, 0};
    Quaternion world{1, 0, 0, 0};
    bool valid = false;
};
LastUnderUnturned g_lastUnderUnturned;

// The last product and the last turn of a vector UpdateWorld and TransformPoint worked out, kept for the
// crowd: its thousands of skiers share one heading in a frame and their parts the same local placement, so
// a skier's model and ground point are turned as the last skier's were. An answer is kept only with the
// exact bits it was worked out from, so it is the one working it out again would give.
struct LastProduct
{
    Quaternion parent{1, 0, 0, 0};
    Quaternion local{1, 0, 0, 0};
    Quaternion world{1, 0, 0, 0};
    bool valid = false;

    const Quaternion& Get(const Quaternion& p, const Quaternion& l)
    {
        if (!valid || std::memcmp(&p, &parent, sizeof(p)) != 0 || std::memcmp(&l, &local, sizeof(l)) != 0)
        {
            parent = p;
            local = l;
            world = Transform::WorldRotationUnder(p, l);
            valid = true;
        }
        return world;
    }
};

struct LastTurn
{
    Quaternion rotation{1, 0, 0, 0};
    Vector3 in{0.0f};
    Vector3 out{0.0f};
    bool valid = false;

    const Vector3& Get(const Quaternion& r, const Vector3& v)
    {
        if (!valid || std::memcmp(&r, &rotation, sizeof(r)) != 0 || std::memcmp(&v, &in, sizeof(v)) != 0)
        {
            rotation = r;
            in = v;
            out = r * v;
            valid = true;
        }
        return out;
    }
};

LastProduct g_worldRotation;
LastTurn g_worldOffset;
LastTurn g_pointOffset;

Quaternion UnderUnturned(const Quaternion& local)
{
    LastUnderUnturned& last = g_lastUnderUnturned;
    if (!last.valid || std::memcmp(&local, &last.local, sizeof(local)) != 0)
    {
        last.local = local;
        last.world = Transform::WorldRotationUnder(Quaternion(1, 0, 0, 0), local);
        last.valid = true;
    }
    return last.world;
}
}  // namespace

// Writing the value a transform already has marks nothing: the crowd's steering and the physics write-back
// set every frame what often did not move, and the world placement below stays valid.
//
// A clean transform (whose parents are then clean too) that has no parent or an unturned one works the part
// of its world placement that changed out at once, with the very expression UpdateWorld would use on the
// same inputs, so the bits are the same and the later read finds it done: every skier is turned and moved
// each frame and read back at once.
void Transform::SetLocalPosition(const Vector3& p)
{
    if (p == m_localPosition)
        return;
    m_localPosition = p;
    if (!m_worldDirty)
    {
        if (!m_parent)
        {
            RootMovedAtOnce();
            return;
        }
        const Vector3 scaled = m_parent->m_worldScale * m_localPosition;
        if (IsUnrotated(m_parent->m_worldRotation) && IsFinite(scaled))
        {
            BumpVersion();
            m_worldPosition = m_parent->m_worldPosition + TurnedByIdentity(scaled);
            MarkChildrenDirty();
            return;
        }
    }
    MarkWorldDirty();
}

void Transform::RootMovedAtOnce()
{
    // A root's world placement is its local one; all of it is copied, as UpdateWorld does, since a
    // destroyed object's root is cut loose without being marked.
    BumpVersion();
    m_worldPosition = m_localPosition;
    m_worldRotation = m_localRotation;
    m_worldScale = m_localScale;
    MarkChildrenDirty();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    if (q == m_localRotation)
        return;
    m_localRotation = q;
    if (!m_worldDirty && !m_parent)
    {
        RootMovedAtOnce();
        return;
    }
    if (!m_worldDirty && IsUnrotated(m_parent->m_worldRotation))
    {
        BumpVersion();
        m_worldRotation = UnderUnturned(m_localRotation);
        MarkChildrenDirty();
        return;
    }
    MarkWorldDirty();
}

void Transform::SetLocalRotationAndPosition(const Quaternion& q, const Vector3& p)
{
    // The short way is for a clean transform under an unturned parent of unit scale, where SetPosition's
    // division by the scale is by 1 (exact) and its inverse turn is adding +0 (see TurnedByIdentity).
    const Transform* parent = m_parent;
    if (m_worldDirty || !parent || !IsUnrotated(parent->m_worldRotation) || !IsUnitScale(parent->m_worldScale))
    {
        SetLocalRotation(q);
        SetPosition(p);
        return;
    }
    const Vector3 offset = p - parent->m_worldPosition;
    if (!IsFinite(offset))
    {
        SetLocalRotation(q);
        SetPosition(p);
        return;
    }
    const Vector3 local = TurnedByIdentity(offset);
    const bool turned = !(q == m_localRotation);
    const bool moved = !(local == m_localPosition);
    if (turned)
    {
        m_localRotation = q;
        m_worldRotation = UnderUnturned(q);
        BumpVersion();
    }
    if (moved)
    {
        m_localPosition = local;
        // As SetLocalPosition works it out: the parent's unit scale leaves the local position as it is.
        m_worldPosition = parent->m_worldPosition + TurnedByIdentity(local);
        BumpVersion();
    }
    // The two calls would walk the children twice; the second walk finds them dirty already.
    if (turned || moved)
        MarkChildrenDirty();
}

void Transform::SetLocalScale(const Vector3& s)
{
    if (s == m_localScale)
        return;
    m_localScale = s;
    MarkWorldDirty();
}

void Transform::Wake()
{
    std::vector<std::uint32_t>* woken = m_watchList;
    m_watchList = nullptr;
    woken->push_back(m_watchId);
}

void Transform::MarkWorldDirty()
{
    BumpVersion();
    // Invariant: below a dirty transform everything is dirty, so the walk stops early.
    if (m_worldDirty)
        return;
    m_worldDirty = true;
    MarkChildrenDirty();
}

void Transform::MarkChildrenDirty()
{
    // A dirty child needs no telling: below it everything is dirty, and its version already differs from
    // any taken when it was last read (see WorldVersion).
    if (m_childrenDirty)
        return;
    m_childrenDirty = true;
    for (Transform* c : m_children)
        if (!c->m_worldDirty)
        {
            c->BumpVersion();
            c->m_worldDirty = true;
            c->MarkChildrenDirty();
        }
}

Vector3 Transform::TurnedByIdentity(const Vector3& v)
{
    // Turning a finite vector by the identity (1, +0, +0, +0), or by its inverse (1, -0, -0, -0), leaves
    // every non-zero component as it is, and every cross product term is a zero: what is left to tell is
    // the sign of a zero component, and the rotation's formula (v + 2 (w uv + uuv)) can only give -0 where
    // v has -0 and both cross products have -0 there, which the signs the cross products take rule out.
    // So the turn is adding +0 (which makes -0 into +0 and changes nothing else); tested over every sign.
    return v + Vector3(0.0f);
}

void Transform::UpdateWorld() const
{
    if (!m_worldDirty)
        return;
    if (m_parent)
    {
        m_parent->UpdateWorld();
        m_worldRotation = g_worldRotation.Get(m_parent->m_worldRotation, m_localRotation);
        m_worldScale = m_parent->m_worldScale * m_localScale;
        const Vector3 scaled = m_parent->m_worldScale * m_localPosition;
        // Under an unturned parent (a pool's holder, which holds the crowd) the turn is skipped: same bits.
        if (IsUnrotated(m_parent->m_worldRotation) && IsFinite(scaled))
            m_worldPosition = m_parent->m_worldPosition + TurnedByIdentity(scaled);
        else
            m_worldPosition = m_parent->m_worldPosition + g_worldOffset.Get(m_parent->m_worldRotation, scaled);
    }
    else
    {
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
        m_worldPosition = m_localPosition;
    }
    m_worldDirty = false;
    if (m_parent)
        m_parent->m_childrenDirty = false;
}

Vector3 Transform::Position() const
{
    UpdateWorld();
    return m_worldPosition;
}

Quaternion Transform::Rotation() const
{
    UpdateWorld();
    return m_worldRotation;
}

Vector3 Transform::LossyScale() const
{
    UpdateWorld();
    return m_worldScale;
}

void Transform::SetPosition(const Vector3& p)
{
    if (!m_parent)
    {
        SetLocalPosition(p);
        return;
    }
    m_parent->UpdateWorld();
    const Vector3 ps = m_parent->m_worldScale;
    const Vector3 safe(ps.x == 0 ? 1 : ps.x, ps.y == 0 ? 1 : ps.y, ps.z == 0 ? 1 : ps.z);
    const Vector3 offset = p - m_parent->m_worldPosition;
    // Under an unturned parent the inverse turn is skipped: the same bits (see TurnedByIdentity).
    if (IsUnrotated(m_parent->m_worldRotation) && IsFinite(offset))
        SetLocalPosition(TurnedByIdentity(offset) / safe);
    else
        SetLocalPosition((glm::inverse(m_parent->m_worldRotation) * offset) / safe);
}

void Transform::SetRotation(const Quaternion& q)
{
    if (!m_parent)
    {
        SetLocalRotation(q);
        return;
    }
    SetLocalRotation(LocalRotationUnder(m_parent->Rotation(), q));
}

Matrix4 Transform::LocalToWorldMatrix() const
{
    UpdateWorld();
    Matrix4 m = glm::mat4_cast(m_worldRotation);
    m[0] *= m_worldScale.x;
    m[1] *= m_worldScale.y;
    m[2] *= m_worldScale.z;
    m[3] = Vector4(m_worldPosition, 1.0f);
    return m;
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    UpdateWorld();
    return m_worldPosition + g_pointOffset.Get(m_worldRotation, m_worldScale * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    UpdateWorld();
    const Vector3 s = m_worldScale;
    const Vector3 safe(s.x == 0 ? 1 : s.x, s.y == 0 ? 1 : s.y, s.z == 0 ? 1 : s.z);
    return (glm::inverse(m_worldRotation) * (world - m_worldPosition)) / safe;
}

}  // namespace Snow
