/*
 * Hands the command line to run_vorlin and returns its status.
 */
#include "glut/startup.h"

int main(int argc, char** argv) {
    return run_vorlin(argc, argv);
}
