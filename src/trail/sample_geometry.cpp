#include "trail/sample_geometry.h"

void compute_sample() {}
