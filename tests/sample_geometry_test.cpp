#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "core/constants.h"
#include "path/bezier.h"
#include "path/path_segments.h"
#include "trail/sample_geometry.h"
#include "trail/trail_ring.h"

namespace {

struct Triple {
    double x, y, z;
};

constexpr int head = 300;
constexpr double leftover = std::numeric_limits<double>::quiet_NaN();

class SampleGeometry : public ::testing::Test {
  protected:
    void SetUp() override {
        pi = std::atan2(0.0, -1.0);
        epsilon = 1e-6;
        std::memset(ribbon_vertices, 0, sizeof ribbon_vertices);
        std::memset(ribbon_normals, 0, sizeof ribbon_normals);
        trail_head = head;
        current_sample = &trail[head];
        // Values of the slot's previous use must not matter; its time is not this stage's.
        trail[head] = TrailSample{leftover, 77.5,     leftover, leftover, leftover, leftover,
                                  leftover, leftover, leftover, leftover, leftover};
        for (int entry : {2 * head, 2 * head + 1}) {
            for (int axis = 0; axis < 3; ++axis) {
                ribbon_vertices[entry][axis] = leftover;
                ribbon_normals[entry][axis] = leftover;
            }
        }
    }

    // At parameter 0 a channel's value is its P0 and its slope 3 (P1 - P0): the sample's
    // position and raw tangent are chosen exactly. P2 and P3 must not matter there.
    static void set_path_start(Triple position, Triple raw_tangent_third, double twist) {
        segment_t = 0.0;
        x_channel = {position.x, position.x + raw_tangent_third.x, 1234.5, -77.0};
        y_channel = {position.y, position.y + raw_tangent_third.y, -3.25, 19.0};
        z_channel = {position.z, position.z + raw_tangent_third.z, 0.5, 64.0};
        twist_channel = {twist, twist, -2.0, 1.0};
    }
};

void expect_triple(const char* what, double x, double y, double z, Triple expected,
                   double tolerance) {
    SCOPED_TRACE(what);
    if (tolerance == 0.0) {
        EXPECT_EQ(x, expected.x);
        EXPECT_EQ(y, expected.y);
        EXPECT_EQ(z, expected.z);
    } else {
        EXPECT_NEAR(x, expected.x, tolerance);
        EXPECT_NEAR(y, expected.y, tolerance);
        EXPECT_NEAR(z, expected.z, tolerance);
    }
}

struct GeometryCase {
    const char* name;
    Triple position;
    Triple raw_tangent_third;  // a third of the raw tangent, P1 - P0 per channel
    double twist;
    Triple tangent;
    Triple side;
    Triple minus_vertex;  // entry 2i
    Triple plus_vertex;   // entry 2i + 1
    Triple normal;
    double tolerance;  // 0: bit for bit
};

TEST_F(SampleGeometry, HandComputedSamples) {
    const double half_pi = std::atan2(0.0, -1.0) / 2;
    const double cos_one = std::cos(1.0);
    const GeometryCase cases[] = {
        {"along +x, no twist",
         {5, -7, 11},
         {1, 0, 0},
         0.0,
         {1, 0, 0},
         {0, -1, 0},
         {5, 9, 11},
         {5, -23, 11},
         {0, 0, -1},
         0.0},
        // Catches a rotation that reads its own freshly rotated components: side_z from the
        // rotated side_y would come out near 0.
        {"along +x, quarter turn",
         {5, -7, 11},
         {1, 0, 0},
         half_pi,
         {1, 0, 0},
         {0, 0, -1},
         {5, -7, 27},
         {5, -7, -5},
         {0, 1, 0},
         1e-15},
        {"along +y, no twist",
         {5, -7, 11},
         {0, 4, 0},
         0.0,
         {0, 1, 0},
         {1, 0, 0},
         {-11, -7, 11},
         {21, -7, 11},
         {0, 0, -1},
         0.0},
        {"along +z: world x stands in for the side",
         {5, -7, 11},
         {0, 0, 1},
         0.0,
         {0, 0, 1},
         {1, 0, 0},
         {-11, -7, 11},
         {21, -7, 11},
         {0, 1, 0},
         0.0},
        // A positive twist turns counter-clockwise seen from the tip of the tangent.
        {"along +z, quarter turn",
         {5, -7, 11},
         {0, 0, 1},
         half_pi,
         {0, 0, 1},
         {0, 1, 0},
         {5, -23, 11},
         {5, 9, 11},
         {-1, 0, 0},
         1e-15},
        {"along -z",
         {5, -7, 11},
         {0, 0, -2},
         0.0,
         {0, 0, -1},
         {1, 0, 0},
         {-11, -7, 11},
         {21, -7, 11},
         {0, -1, 0},
         0.0},
        // Squared length 1e-6, equal to epsilon: not normalised, side preset, normal zero.
        {"tangent of squared length epsilon",
         {0, -7, 11},
         {0.001 / 3, 0, 0},
         0.0,
         {0.001, 0, 0},
         {1, 0, 0},
         {-16, -7, 11},
         {16, -7, 11},
         {0, 0, 0},
         0.0},
        {"tangent just longer than that",
         {0, -7, 11},
         {0.0011 / 3, 0, 0},
         0.0,
         {1, 0, 0},
         {0, -1, 0},
         {0, 9, 11},
         {0, -23, 11},
         {0, 0, -1},
         0.0},
        // The side is scaled by cos(theta) about a zero axis, not turned.
        {"zero tangent, twist 1",
         {5, -7, 11},
         {0, 0, 0},
         1.0,
         {0, 0, 0},
         {cos_one, 0, 0},
         {5 - 16 * cos_one, -7, 11},
         {5 + 16 * cos_one, -7, 11},
         {0, 0, 0},
         0.0},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_path_start(c.position, c.raw_tangent_third, c.twist);
        compute_sample();

        const TrailSample& s = trail[head];
        expect_triple("position", s.position_x, s.position_y, s.position_z, c.position, 0.0);
        expect_triple("tangent", s.tangent_x, s.tangent_y, s.tangent_z, c.tangent, c.tolerance);
        expect_triple("side", s.side_x, s.side_y, s.side_z, c.side, c.tolerance);
        EXPECT_EQ(s.twist_angle, c.twist);
        EXPECT_EQ(s.time, 77.5);
        const double* v0 = ribbon_vertices[2 * head];
        const double* v1 = ribbon_vertices[2 * head + 1];
        expect_triple("vertex 2i", v0[0], v0[1], v0[2], c.minus_vertex, 16 * c.tolerance);
        expect_triple("vertex 2i + 1", v1[0], v1[1], v1[2], c.plus_vertex, 16 * c.tolerance);
        for (int entry : {2 * head, 2 * head + 1}) {
            const double* n = ribbon_normals[entry];
            expect_triple("normal", n[0], n[1], n[2], c.normal, c.tolerance);
        }
    }
}

TEST_F(SampleGeometry, PresetSideOnlyForTangentsWithinAThousandthOfARadianOfZ) {
    // The unit tangent's squared xy part against 1e-6: about 0.0003 rad keeps the preset,
    // about 0.00103 rad gives the perpendicular in the xy plane.
    set_path_start({0, 0, 0}, {0.0003, 0, 1}, 0.0);
    compute_sample();
    EXPECT_EQ(trail[head].side_x, 1.0);
    EXPECT_EQ(trail[head].side_y, 0.0);

    set_path_start({0, 0, 0}, {0.00103, 0, 1}, 0.0);
    compute_sample();
    EXPECT_EQ(trail[head].side_x, 0.0);
    EXPECT_EQ(trail[head].side_y, -1.0);
}

TEST_F(SampleGeometry, GenericSampleBitForBit) {
    // A point inside a segment with every channel curved and a twist of about 1.56 rad. The
    // expected bits come from the same steps done independently. Summing the squares in
    // another order, normalising by a reciprocal, C u_x u_x or C (u_x u_y) in place of
    // C u_x^2 and (C u_x) u_y, the rotation in vector form, or one that reads rotated
    // components each change at least one vertex or normal component.
    x_channel = {127.3196, 120.1801, -62.416, -2.5855};
    y_channel = {-53.2068, 62.3353, 7.1621, 75.2341};
    z_channel = {22.3406, 62.5705, -45.1014, 60.3013};
    twist_channel = {-0.3163, 2.8748, 1.4723, -0.2193};
    segment_t = 0.5021;
    compute_sample();

    const TrailSample& s = trail[head];
    expect_triple("position", s.position_x, s.position_y, s.position_z,
                  {36.76155748656632, 28.93002283515669, 16.771789321074444}, 0.0);
    expect_triple("tangent", s.tangent_x, s.tangent_y, s.tangent_z,
                  {-0.9518486405133957, 0.22237317063309467, -0.21103160553667058}, 0.0);
    expect_triple("side", s.side_x, s.side_y, s.side_z,
                  {0.20768887770138522, -0.03858823556687514, -0.9774335159769049}, 0.0);
    EXPECT_EQ(s.twist_angle, 1.5611240783034743);
    const double* v0 = ribbon_vertices[2 * head];
    const double* v1 = ribbon_vertices[2 * head + 1];
    expect_triple("vertex 2i", v0[0], v0[1], v0[2],
                  {33.43853544334415, 29.547434604226694, 32.41072557670492}, 0.0);
    expect_triple("vertex 2i + 1", v1[0], v1[1], v1[2],
                  {40.084579529788485, 28.31261106608669, 1.1328530654439657}, 0.0);
    const Triple normal{-0.22549832733734285, -0.9741976806882778, -0.009454274675545299};
    for (int entry : {2 * head, 2 * head + 1}) {
        expect_triple("normal", ribbon_normals[entry][0], ribbon_normals[entry][1],
                      ribbon_normals[entry][2], normal, 0.0);
    }
}

TEST_F(SampleGeometry, TwistTurnsTheSideAboutTheTangent) {
    // Against the rotation in vector form, v cos + (u x v) sin + u (u . v)(1 - cos), for
    // tangents away from the z axis and twists all round.
    std::mt19937 generator(20240611);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    std::uniform_real_distribution<double> angle(-7.0, 7.0);
    for (int trial = 0; trial < 2000; ++trial) {
        const Triple third{coordinate(generator), coordinate(generator), coordinate(generator)};
        if (third.x * third.x + third.y * third.y < 1e-2 * (third.z * third.z)) {
            continue;  // within a tenth of a radian of the z axis
        }
        const double theta = angle(generator);
        set_path_start({1, 2, 3}, third, theta);
        compute_sample();
        const TrailSample& s = trail[head];

        const double length = std::sqrt(third.x * third.x + third.y * third.y + third.z * third.z);
        const Triple u{third.x / length, third.y / length, third.z / length};
        const double flat = std::sqrt(u.x * u.x + u.y * u.y);
        const Triple v{u.y / flat, -u.x / flat, 0.0};
        const Triple u_cross_v{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const double u_dot_v = u.x * v.x + u.y * v.y + u.z * v.z;
        const double c = std::cos(theta);
        const double sn = std::sin(theta);
        const Triple turned{v.x * c + u_cross_v.x * sn + u.x * u_dot_v * (1 - c),
                            v.y * c + u_cross_v.y * sn + u.y * u_dot_v * (1 - c),
                            v.z * c + u_cross_v.z * sn + u.z * u_dot_v * (1 - c)};
        SCOPED_TRACE(trial);
        expect_triple("side", s.side_x, s.side_y, s.side_z, turned, 1e-12);
        EXPECT_NEAR(s.side_x * s.side_x + s.side_y * s.side_y + s.side_z * s.side_z, 1.0, 1e-12);
        EXPECT_NEAR(s.side_x * s.tangent_x + s.side_y * s.tangent_y + s.side_z * s.tangent_z, 0.0,
                    1e-12);
        const double* n = ribbon_normals[2 * head];
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-12);
        // The ribbon is 32 units wide and centred on the path.
        const double* v0 = ribbon_vertices[2 * head];
        const double* v1 = ribbon_vertices[2 * head + 1];
        EXPECT_NEAR(std::hypot(v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]), 32.0, 1e-12);
        EXPECT_NEAR((v0[1] + v1[1]) / 2, s.position_y, 1e-12);
        if (HasFailure()) {
            break;
        }
    }
}

TEST_F(SampleGeometry, WritesOnlyTheHeadAndItsFourEntries) {
    std::memset(trail, 0, sizeof trail);
    trail_head = 511;
    current_sample = &trail[511];
    set_path_start({5, -7, 11}, {1, 0, 0}, 0.0);
    compute_sample();

    EXPECT_EQ(trail[511].position_x, 5.0);
    EXPECT_EQ(ribbon_vertices[1022][1], 9.0);
    EXPECT_EQ(ribbon_vertices[1023][1], -23.0);
    EXPECT_EQ(ribbon_normals[1023][2], -1.0);
    // Every other slot and entry is untouched; those of slot 300 still hold their leftovers.
    EXPECT_EQ(trail[510].position_x, 0.0);
    EXPECT_EQ(trail[0].position_x, 0.0);
    EXPECT_EQ(ribbon_vertices[1021][1], 0.0);
    EXPECT_EQ(ribbon_vertices[0][1], 0.0);
    EXPECT_TRUE(std::isnan(ribbon_vertices[2 * head][0]));
}

}  // namespace
