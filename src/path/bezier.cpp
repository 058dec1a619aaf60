#include "path/bezier.h"

#include "path/path_segments.h"

double bezier_value(double p0, double p1, double p2, double p3) {
    const double t = segment_t;
    // de Casteljau: each interpolation is p + (q - p) * t, in that grouping.
    const double a = p0 + (p1 - p0) * t;
    const double b = p1 + (p2 - p1) * t;
    const double c = p2 + (p3 - p2) * t;
    const double d = a + (b - a) * t;
    const double e = b + (c - b) * t;
    return d + (e - d) * t;
}

double bezier_slope(double p0, double p1, double p2, double p3) {
    const double t = segment_t;
    // The derivative of the cubic in Bernstein form, 3 ((u^2 - 2ut) P1 + (2ut - t^2) P2
    // - u^2 P0 + t^2 P3) with u = 1 - t, summed in this order.
    const double tt = t * t;
    const double u = 1.0 - t;
    const double uu = u * u;
    const double w = u * t + u * t;
    double s = (uu - w) * p1 + (w - tt) * p2;
    s = s - uu * p0;
    s = s + tt * p3;
    return s * 3.0;
}

Vector3 cross_product(double ax, double ay, double az, double bx, double by, double bz) {
    return Vector3{ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
}
