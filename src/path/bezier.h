#pragma once

// Evaluation of one channel of the current cubic segment at this frame's curve parameter,
// `segment_t`, which the path stage sets before any evaluation of the frame.

// The channel's value at `segment_t`, by de Casteljau's construction.
double bezier_value(double p0, double p1, double p2, double p3);

// The derivative with respect to the curve parameter (not to time) at `segment_t`.
double bezier_slope(double p0, double p1, double p2, double p3);

struct Vector3 {
    double x;
    double y;
    double z;
};

// The right-handed vector product a x b.
Vector3 cross_product(double ax, double ay, double az, double bx, double by, double bz);
