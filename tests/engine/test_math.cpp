// Rotation arithmetic: the turning step agrees with its definition to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "engine/Math.h"

using namespace engine;

namespace {

bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The turn step is the slerp by the step's share of the angle between, or the goal itself when
// the angle reads 0; the step is a shortcut of that and must not move a single bit from it.
TEST(QuaternionTest, RotateTowardsIsTheSlerpByItsShareOfTheAngle) {
    for (float from : {0.f, 17.3f, 90.f, 181.f, 359.9f})
        for (float gap : {0.01f, 0.1f, 0.17f, 1.f, 3.f, 3.6f, 3.7f, 5.f, 8.99f, 9.f, 9.01f, 45.f, 179.f, 180.f, 270.f})
            for (float sign : {1.f, -1.f})
                for (float step : {0.5f, 2.f, 3.2f, 3.99f, 4.f, 9.f, 30.f, 400.f, -1.f}) {
                    const Quaternion a = Quaternion::AngleZ(from);
                    Quaternion b = Quaternion::AngleZ(from + sign * gap);
                    if (sign < 0.f) b = {-b.x, -b.y, -b.z, -b.w}; // the same turn from the far side
                    const float angle = Quaternion::Angle(a, b);
                    const Quaternion want = angle == 0.f ? b : Quaternion::Slerp(a, b, std::min(1.f, step / angle));
                    const Quaternion got = Quaternion::RotateTowards(a, b, step);
                    EXPECT_TRUE(SameBits(got, want))
                        << "from " << from << " gap " << sign * gap << " step " << step << ": " << got.z << " " << got.w
                        << " vs " << want.z << " " << want.w;
                }
}

} // namespace
