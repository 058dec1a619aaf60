/*
 * Both values read as zero until set_constants has run.
 */
#include "core/constants.h"

#include <cmath>

double pi;
double epsilon;

void set_constants() {
    pi = std::atan2(0.0, -1.0);
    epsilon = 1e-6;
}
