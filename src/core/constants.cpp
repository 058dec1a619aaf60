#include "core/constants.h"

double pi;
double epsilon;
