/*
 * Storage for two globals that read zero until start-up assigns them.
 */
#include "app/constants.h"

double pi;
double epsilon;
