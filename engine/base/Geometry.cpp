/*
 * Inverts affine transforms and finds the upright bounds of transformed rectangles.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

Transform Transform::inverse() const {
    const float determinant = a * d - b * c;
    // A transform that flattens the plane has no inverse; the all-zero result sends every point to
    // the origin and avoids dividing by zero.
    if (determinant == 0) return {0, 0, 0, 0, 0, 0};
    const float inv = 1 / determinant;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect Transform::apply(const Rect& rect) const {
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    const Point corners[] = {apply(rect.origin), apply(Point{rect.maxX(), rect.minY()}),
                             apply(Point{rect.minX(), rect.maxY()}), apply(Point{rect.maxX(), rect.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
