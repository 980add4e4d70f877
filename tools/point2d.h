#pragma once
// A point of the point editors: two doubles, chord units for profiles.
#include <vector>

namespace vx::tools {

struct Point2D {
    double X = 0;
    double Y = 0;
    bool operator==(const Point2D&) const = default;
};

using Points = std::vector<Point2D>;

} // namespace vx::tools
