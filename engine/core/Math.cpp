#include "engine/core/Math.h"
#include "engine/core/Trig.h"

namespace Snow
{

Quaternion EulerToQuaternion(const Vector3& degrees)
{
    const Vector3 r = degrees * Mathf::Deg2Rad;
    const Quaternion qx = Mathf::AngleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = Mathf::AngleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = Mathf::AngleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& q)
{
    // R = Ry * Rx * Rz; element (row 1, column 2) is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float m12 = m[2][1];
    const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float x = Mathf::Asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sx) < 0.99999f)
    {
        y = Mathf::Atan2(m[2][0], m[2][2]);
        z = Mathf::Atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Gimbal lock: z folds into y.
        y = Mathf::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Mathf::WrapDegrees(x * Mathf::Rad2Deg), Mathf::WrapDegrees(y * Mathf::Rad2Deg),
            Mathf::WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    const float len = glm::length(forward);
    if (len < 1e-6f)
        return Quaternion(1, 0, 0, 0);
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f)
        r = glm::cross(Vector3(0, 0, 1), f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace Snow
