/*
 * Passes the command line to run_vorlin, routing toolkit failures first on Windows.
 */
#include "glut/startup.h"
#ifdef _WIN32
#include "glut/failure_box.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    show_toolkit_failures_in_a_box();
#endif
    return run_vorlin(argc, argv);
}
