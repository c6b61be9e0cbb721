#include "engine/render_gl/gl_visibility.h"

namespace engine::gl {

bool OutsideView(const Bounds& local, const Matrix4& localToClip, float margin) {
    // Bits of the planes each corner lies outside; a box is out when all corners share one.
    unsigned common = 0x3F;
    const float grow = 1.f + margin;
    for (int i = 0; i < 8; ++i) {
        const Vector3 p((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                        (i & 4) ? local.max.z : local.min.z);
        const Vector4 c = localToClip * Vector4(p, 1.f);
        const float w = c.w * grow;
        unsigned out = 0;
        out |= (c.x < -w) << 0;
        out |= (c.x > w) << 1;
        out |= (c.y < -w) << 2;
        out |= (c.y > w) << 3;
        out |= (c.z < -c.w) << 4;
        out |= (c.z > c.w) << 5;
        common &= out;
        if (!common) return false;
    }
    return common != 0;
}

}  // namespace engine::gl
