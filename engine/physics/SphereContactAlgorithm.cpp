/*
 * Finds the single contact between a sphere and a box, capsule or other sphere by measuring from
 * the sphere's centre. Each helper gives the nearest surface point of the other shape, the normal
 * there and the signed distance; taking off the sphere's radius turns that into the contact depth.
 * One manifold per pair lives as long as the algorithm and carries the contact from step to step.
 * The sphere is the manifold's first body whichever way round the pair arrives, so points and
 * normals lie on the other shape.
 */
#include "engine/physics/SphereContactAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btMinMax.h>

#include <new>

namespace Snow
{

namespace
{

// The point of `other` nearest to `centre` (world), the unit normal there pointing out towards the centre,
// and how far the centre lies beyond the surface along it (negative inside).
void NearestOnBox(const btCollisionObjectWrapper& other, const btVector3& centre, btVector3& point,
                  btVector3& normal, btScalar& distance)
{
    const auto& box = *static_cast<const btBoxShape*>(other.getCollisionShape());
    const btTransform& frame = other.getWorldTransform();
    // The core is the box less its margin. The nearest point is sought on the core and then pushed
    // out by the margin, which is what rounds the edges and corners.
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    const btScalar margin = box.getMargin();
    const btVector3 local = frame.invXform(centre);
    // Clamping the centre to the core in the box's own frame gives the nearest core point; a
    // centre inside the core comes out unchanged, so the difference is zero.
    btVector3 nearest = local;
    nearest.setMax(-half);
    nearest.setMin(half);
    btVector3 n = local - nearest;
    const btScalar d2 = n.length2();
    btScalar d = 0;
    // Too short a difference has no usable direction to normalise, so such centres take the face
    // search. Outside, with a core half size of 1, a margin of 0.04 and a centre at x = 1.5, d is
    // 0.5 and the distance 0.46.
    if (d2 > SIMD_EPSILON)
    {
        d = btSqrt(d2);
        n /= d;
    }
    else
    {
        // Inside the core: out through the nearest face.
        int axis = 0;
        // Depth below the nearest face so far; a tie keeps the lower axis. With the same box and a
        // centre at (0.9, 0, 0), the x face wins with 0.1, the point lands at x = 1.04 and the
        // distance is -0.14.
        btScalar best = half[0] - btFabs(local[0]);
        for (int i = 1; i < 3; ++i)
            if (half[i] - btFabs(local[i]) < best)
            {
                best = half[i] - btFabs(local[i]);
                axis = i;
            }
        n.setZero();
        n[axis] = local[axis] < 0 ? btScalar(-1) : btScalar(1);
        nearest[axis] = n[axis] * half[axis];
        d = -best;
    }
    point = frame(nearest + n * margin);
    normal = frame.getBasis() * n;
    distance = d - margin;
}

// Gives the same three results as the box version, reducing the capsule to the nearest point of
// its core segment and treating that as a sphere's centre.
void NearestOnCapsule(const btCollisionObjectWrapper& other, const btVector3& centre, btVector3& point,
                      btVector3& normal, btScalar& distance)
{
    const auto& capsule = *static_cast<const btCapsuleShape*>(other.getCollisionShape());
    const btTransform& frame = other.getWorldTransform();
    const int up = capsule.getUpAxis();
    const btVector3 axis = frame.getBasis().getColumn(up);
    // The half height covers the core segment without the caps. Clamping to it makes a centre past
    // either end measure from the end point, which forms the round cap.
    const btScalar along = btClamped((centre - frame.getOrigin()).dot(axis), -capsule.getHalfHeight(),
                                     capsule.getHalfHeight());
    const btVector3 core = frame.getOrigin() + axis * along;
    btVector3 n = centre - core;
    const btScalar d = n.length();
    // On the core line itself any direction square to it will do.
    n = d > SIMD_EPSILON ? n / d : frame.getBasis().getColumn((up + 1) % 3);
    point = core + n * capsule.getRadius();
    normal = n;
    distance = d - capsule.getRadius();
}

// As for the capsule, but the core is one point. For concentric spheres the world x axis stands in
// for the missing direction, and the distance is minus the radius.
void NearestOnSphere(const btCollisionObjectWrapper& other, const btVector3& centre, btVector3& point,
                     btVector3& normal, btScalar& distance)
{
    const auto& sphere = *static_cast<const btSphereShape*>(other.getCollisionShape());
    const btVector3& origin = other.getWorldTransform().getOrigin();
    btVector3 n = centre - origin;
    const btScalar d = n.length();
    n = d > SIMD_EPSILON ? n / d : btVector3(1, 0, 0);
    point = origin + n * sphere.getRadius();
    normal = n;
    distance = d - sphere.getRadius();
}

}  // namespace

SphereContactAlgorithm::SphereContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), m_swapped(swapped)
{
    const btCollisionObjectWrapper* sphere = swapped ? body1 : body0;
    const btCollisionObjectWrapper* other = swapped ? body0 : body1;
    // The sphere goes first even when the pair is swapped. The normals found here point from the
    // other shape to the sphere, as Bullet expects from the second body to the first.
    m_manifold = m_dispatcher->getNewManifold(sphere->getCollisionObject(), other->getCollisionObject());
}

SphereContactAlgorithm::~SphereContactAlgorithm()
{
    if (m_manifold)
        m_dispatcher->releaseManifold(m_manifold);
}

void SphereContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds)
{
    if (m_manifold)
        manifolds.push_back(m_manifold);
}

void SphereContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                              btManifoldResult* result)
{
    if (!m_manifold)
        return;
    const btCollisionObjectWrapper& sphere = *(m_swapped ? body1 : body0);
    const btCollisionObjectWrapper& other = *(m_swapped ? body0 : body1);
    const btVector3& centre = sphere.getWorldTransform().getOrigin();
    btVector3 point;
    btVector3 normal;
    btScalar distance = 0;
    // Anything that is neither a box nor a capsule is cast to a sphere, so this algorithm must be
    // registered for those three shapes alone.
    switch (other.getCollisionShape()->getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE: NearestOnBox(other, centre, point, normal, distance); break;
    case CAPSULE_SHAPE_PROXYTYPE: NearestOnCapsule(other, centre, point, normal, distance); break;
    default: NearestOnSphere(other, centre, point, normal, distance); break;
    }
    // Negative when the surfaces overlap: a centre 0.46 from the surface with a radius of 0.5
    // gives -0.04. A small positive gap below the breaking threshold still makes a contact.
    const btScalar depth = distance - static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
    result->setPersistentManifold(m_manifold);
    if (depth < m_manifold->getContactBreakingThreshold())
        result->addContactPoint(normal, point, depth);
    // One contact: the point just found (added, or merged into the old one it matched) stays alone. It was
    // worked out from this step's frames, so Bullet's refresh of the manifold (which works the points out
    // again from their local copies and drops those that drifted) has nothing left to do.
    for (int i = m_manifold->getNumContacts(); i-- > 0;)
        if (depth >= m_manifold->getContactBreakingThreshold() ||
            m_manifold->getContactPoint(i).m_positionWorldOnB != point)
            m_manifold->removeContactPoint(i);
}

btCollisionAlgorithm* SphereContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1)
{
    // The dispatcher owns this memory, so the object is built in place there and must go back
    // through the dispatcher, not through delete.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereContactAlgorithm));
    return new (memory) SphereContactAlgorithm(ci, body0, body1, m_swapped);
}

}  // namespace Snow
