#include "engine/core/Trig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Snow;

namespace
{

void ExpectNear(const Quaternion& got, const Quaternion& want)
{
    EXPECT_NEAR(got.w, want.w, 1e-6f);
    EXPECT_NEAR(got.x, want.x, 1e-6f);
    EXPECT_NEAR(got.y, want.y, 1e-6f);
    EXPECT_NEAR(got.z, want.z, 1e-6f);
}

// The replacements must turn exactly as glm's did, only with other last bits.
TEST(Trig, QuaternionsTurnAsGlmsDo)
{
    const Quaternion a = glm::angleAxis(0.3f, glm::normalize(Vector3(1, 2, 3)));
    const struct
    {
        const char* name;
        Quaternion to;
    } cases[] = {
        {"apart", glm::angleAxis(2.1f, glm::normalize(Vector3(-1, 0, 2)))},
        {"on the far side, so the short way round", -glm::angleAxis(1.0f, Vector3(0, 1, 0))},
        {"nearly equal, where the sine vanishes", a * glm::angleAxis(1e-5f, Vector3(0, 0, 1))},
        {"equal", a},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
            ExpectNear(Mathf::Slerp(a, c.to, t), glm::slerp(a, c.to, t));
    }
    for (float angle : {-3.0f, 0.0f, 0.7f, 6.0f})
        ExpectNear(Mathf::AngleAxis(angle, Vector3(0, 0.6f, 0.8f)),
                   glm::angleAxis(angle, Vector3(0, 0.6f, 0.8f)));
}

}  // namespace
