#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Snow
{

class SceneObject;

/// Placement of a scene object: parent, ordered children, local position, rotation and scale.
/// World values are cached and recomputed lazily after a change anywhere above (a clean transform under an
/// unturned parent works a change of its own out at once, as cheaply as marking it).
class Transform
{
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetSceneObject() const { return m_owner; }

    Transform* GetParent() const { return m_parent; }
    /// Reparents; with `worldPositionStays` the world placement is kept, otherwise the local one.
    /// A null parent makes the object a root. Changes the active-in-hierarchy flag as the new parent dictates.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    /// Child by name, or by a path of names separated by '/' ("Model/Body"); null when absent.
    Transform* Find(std::string_view path) const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    int GetSiblingIndex() const;
    /// Whether this transform is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);
    /// Local Euler angles in degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const { return QuaternionToEuler(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    /// As SetLocalRotation(localRotation) then SetPosition(position), to the bit, in one pass: the crowd
    /// turns and moves every skier each frame.
    void SetLocalRotationAndPosition(const Quaternion& localRotation, const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return QuaternionToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
    /// World scale, ignoring skew from rotated non-uniform parents.
    Vector3 LossyScale() const;

    /// The local rotation that gives world rotation `world` under a parent turned `parentWorld` (what
    /// `SetRotation` writes), and the world rotation that a local one gives there (what `Rotation` reads):
    /// for callers that turn many siblings alike and work the pair out once for all of them.
    static Quaternion LocalRotationUnder(const Quaternion& parentWorld, const Quaternion& world)
    {
        return glm::normalize(glm::inverse(parentWorld) * world);
    }
    static Quaternion WorldRotationUnder(const Quaternion& parentWorld, const Quaternion& local)
    {
        return parentWorld * local;
    }

    Vector3 Forward() const { return Snow::Forward(Rotation()); }
    Vector3 Right() const { return Snow::Right(Rotation()); }
    Vector3 Up() const { return Snow::Up(Rotation()); }

    Matrix4 LocalToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }

    /// Grows when the world placement changes after it was last worked out; systems compare it to skip work.
    /// Take it with the placement read (`Position()` and the like, before or after: reading does not change
    /// it): then it differs from every later version once the placement moved, here or anywhere above. A
    /// version taken while the placement is stale may miss moves made until it is next read.
    std::uint32_t WorldVersion() const { return m_worldVersion; }

    /// Asks to be told, once, the first time the version grows from now on or the object's layer changes:
    /// `id` is pushed onto `woken` then and the watch ends. For a system that stops polling what lies still
    /// (thousands of resting colliders). One watch a transform; take it with the placement read, as the
    /// version (see WorldVersion). `woken` must outlive the watch or end it first with `EndWatch`.
    void Watch(std::vector<std::uint32_t>* woken, std::uint32_t id)
    {
        m_watchList = woken;
        m_watchId = id;
    }
    void EndWatch() { m_watchList = nullptr; }
    bool Watched() const { return m_watchList != nullptr; }

    /// `v` turned by the identity rotation or its inverse, bit for bit (a -0 becomes +0): what the world
    /// placement under an unturned parent works out without the turn. [Limits: v finite]
    static Vector3 TurnedByIdentity(const Vector3& v);

private:
    friend class SceneObject;
    friend class Scene;
    friend class SceneObjects;
    void MarkWorldDirty();
    void MarkChildrenDirty();
    void BumpVersion()
    {
        ++m_worldVersion;
        if (m_watchList) [[unlikely]]
            Wake();
    }
    void Wake();
    // A clean root's local placement changed: its world one is worked out at once.
    void RootMovedAtOnce();
    void UpdateWorld() const;
    void DetachFromParent();

    SceneObject& m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    Vector3 m_localPosition{0.0f};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1.0f};

    mutable bool m_worldDirty = true;
    // Whether every child is dirty (none read since this transform last marked them): a mark stops here.
    // A crowd skier moves every frame while the parts of its model, out of sight, are read by no one, and
    // walking to each of them (a cache miss apiece) was a quarter of a 3000-skier frame.
    mutable bool m_childrenDirty = true;
    mutable Vector3 m_worldPosition{0.0f};
    mutable Quaternion m_worldRotation{1, 0, 0, 0};
    mutable Vector3 m_worldScale{1.0f};
    std::uint32_t m_worldVersion = 0;
    std::uint32_t m_watchId = 0;
    std::vector<std::uint32_t>* m_watchList = nullptr;
};

}  // namespace Snow
