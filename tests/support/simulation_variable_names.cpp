// Prints the name of every variable in the simulation's list, one a line, for the check that
// the list holds every static variable of the layers below the frame.
#include <cstdio>

#include "frame/simulation_variables.h"

int main() {
#define VORLIN_PRINT_VARIABLE(name) std::puts(#name);
#define VORLIN_PRINT_SLOT(name, member) std::puts(#name);
    VORLIN_SIMULATION_VARIABLES(VORLIN_PRINT_VARIABLE, VORLIN_PRINT_SLOT)
#undef VORLIN_PRINT_VARIABLE
#undef VORLIN_PRINT_SLOT
    return 0;
}
