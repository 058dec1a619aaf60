#include "trail/sample_geometry.h"

#include <cmath>

#include "core/constants.h"
#include "path/bezier.h"
#include "path/path_segments.h"
#include "trail/trail_ring.h"

namespace {
constexpr double half_width = 16.0;  // world units either side of the path
}  // namespace

void compute_sample() {
    TrailSample& sample = *current_sample;
    const int vertex = 2 * trail_head;

    sample.position_x = bezier_value(x_channel.p0, x_channel.p1, x_channel.p2, x_channel.p3);
    sample.position_y = bezier_value(y_channel.p0, y_channel.p1, y_channel.p2, y_channel.p3);
    sample.position_z = bezier_value(z_channel.p0, z_channel.p1, z_channel.p2, z_channel.p3);

    // Slopes with respect to the curve parameter: only their direction matters.
    sample.tangent_x = bezier_slope(x_channel.p0, x_channel.p1, x_channel.p2, x_channel.p3);
    sample.tangent_y = bezier_slope(y_channel.p0, y_channel.p1, y_channel.p2, y_channel.p3);
    sample.tangent_z = bezier_slope(z_channel.p0, z_channel.p1, z_channel.p2, z_channel.p3);

    // A tangent too short to give a direction is left as it is.
    const double tangent_squared =
        (sample.tangent_x * sample.tangent_x + sample.tangent_y * sample.tangent_y) +
        sample.tangent_z * sample.tangent_z;
    if (tangent_squared > epsilon) {
        const double length = std::sqrt(tangent_squared);
        sample.tangent_x = sample.tangent_x / length;
        sample.tangent_y = sample.tangent_y / length;
        sample.tangent_z = sample.tangent_z / length;
    }

    // Across the tangent and level with the xy plane; along the z axis there is no such
    // direction, and world x stands in.
    const Vector3 across =
        cross_product(sample.tangent_x, sample.tangent_y, sample.tangent_z, 0.0, 0.0, 1.0);
    sample.side_x = 1.0;
    sample.side_y = 0.0;
    sample.side_z = 0.0;
    const double across_squared = (across.x * across.x + across.y * across.y) + across.z * across.z;
    if (across_squared > epsilon) {
        const double length = std::sqrt(across_squared);
        sample.side_x = across.x / length;
        sample.side_y = across.y / length;
        sample.side_z = across.z / length;
    }

    // Turn the side vector about the tangent by the twist angle (Rodrigues). Every component is
    // formed from the side vector before the turn.
    const double axis_x = sample.tangent_x;
    const double axis_y = sample.tangent_y;
    const double axis_z = sample.tangent_z;
    const double theta =
        bezier_value(twist_channel.p0, twist_channel.p1, twist_channel.p2, twist_channel.p3);
    sample.twist_angle = theta;
    const double sine = std::sin(theta);
    const double cosine = std::cos(theta);
    const double versine = 1.0 - cosine;
    const double x0 = sample.side_x;
    const double y0 = sample.side_y;
    const double z0 = sample.side_z;
    sample.side_x = (versine * axis_x * axis_y - sine * axis_z) * y0 +
                    (versine * axis_x * axis_z + sine * axis_y) * z0 +
                    (versine * (axis_x * axis_x) + cosine) * x0;
    sample.side_y = (versine * axis_x * axis_y + sine * axis_z) * x0 +
                    (versine * axis_y * axis_z - sine * axis_x) * z0 +
                    (versine * (axis_y * axis_y) + cosine) * y0;
    sample.side_z = (versine * axis_y * axis_z + sine * axis_x) * y0 +
                    (versine * axis_x * axis_z - sine * axis_y) * x0 +
                    (versine * (axis_z * axis_z) + cosine) * z0;

    // The even vertex on the minus side, the odd one on the plus side.
    ribbon_vertices[vertex][0] = sample.position_x - half_width * sample.side_x;
    ribbon_vertices[vertex][1] = sample.position_y - half_width * sample.side_y;
    ribbon_vertices[vertex][2] = sample.position_z - half_width * sample.side_z;
    ribbon_vertices[vertex + 1][0] = sample.position_x + half_width * sample.side_x;
    ribbon_vertices[vertex + 1][1] = sample.position_y + half_width * sample.side_y;
    ribbon_vertices[vertex + 1][2] = sample.position_z + half_width * sample.side_z;

    // Unit length already for a unit tangent and a perpendicular unit side; the graphics
    // library normalises it in any case.
    const Vector3 normal = cross_product(sample.tangent_x, sample.tangent_y, sample.tangent_z,
                                         sample.side_x, sample.side_y, sample.side_z);
    for (int entry = vertex; entry <= vertex + 1; ++entry) {
        ribbon_normals[entry][0] = normal.x;
        ribbon_normals[entry][1] = normal.y;
        ribbon_normals[entry][2] = normal.z;
    }
}
