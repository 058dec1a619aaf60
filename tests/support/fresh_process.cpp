/*
 * Zeroes each variable on the shared simulation list byte by byte and nulls its slot pointers, so
 * a variable added there is reset too.
 */
#include "support/fresh_process.h"

#include <cstring>

#include "core/constants.h"
#include "frame/simulation_variables.h"

void reset_to_fresh_process() {
#define VORLIN_ZERO_VARIABLE(name) std::memset(&name, 0, sizeof name);
#define VORLIN_ZERO_SLOT(name, member) name = nullptr;
    VORLIN_SIMULATION_VARIABLES(VORLIN_ZERO_VARIABLE, VORLIN_ZERO_SLOT)
#undef VORLIN_ZERO_VARIABLE
#undef VORLIN_ZERO_SLOT
    random_state = 1;  // the random source's initial value, before any seed
    pi = 0.0;
    epsilon = 0.0;
}
