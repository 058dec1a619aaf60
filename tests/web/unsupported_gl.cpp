// The browser's GL layer called, under Node, with what it does not carry out: each such call must
// be reported on the console once, naming the call and the value, and the program's own calls
// not at all. Before each row it prints "expect MESSAGE" or "expect nothing"; the test
// (unsupported_gl_test.sh) holds the console's lines that follow to it.
#include <GL/gl.h>

#include <cstdio>

#include "web/browser_gl.h"

namespace {

// One call to try and the report it should cause. `make` is a plain function pointer, so the
// lambdas in the table cannot capture and take their data from the arrays below.
struct Row {
    const char* call;  // as the message names it; nullptr for calls that are supported
    // The number the message must show: for glClear just the unsupported bit, though the call also
    // passes the colour bit. Unused when `call` is null.
    unsigned int value;
    void (*make)();
};

const GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat directional[4] = {0.0f, 1.0f, -1.0f, 0.0f};
// Differs from `directional` only in w, so a report can be due to nothing but w.
const GLfloat positional[4] = {0.0f, 1.0f, -1.0f, 1.0f};
// Three doubles for each vertex, with one vertex more than a strip may hold, so the overlong strip
// below still reads inside the array.
GLdouble points[3 * (strip_capacity + 1)];

// Order matters: the rows run from top to bottom in one process, and the second glEnable row
// expects silence only because the first has already caused the report.
const Row rows[] = {
    {"glEnable", GL_DEPTH_TEST, [] { glEnable(GL_DEPTH_TEST); }},
    {nullptr, 0, [] { glEnable(GL_DEPTH_TEST); }},  // said once, not at every frame
    {"glDisable", GL_CULL_FACE, [] { glDisable(GL_CULL_FACE); }},
    {"glBlendFunc (source factor)", GL_CONSTANT_COLOR,
     [] { glBlendFunc(GL_CONSTANT_COLOR, GL_ONE); }},
    {"glBlendFunc (destination factor)", GL_SRC_ALPHA_SATURATE,
     [] { glBlendFunc(GL_ONE, GL_SRC_ALPHA_SATURATE); }},
    {"glShadeModel", GL_FLAT, [] { glShadeModel(GL_FLAT); }},
    {"glDrawBuffer", GL_FRONT, [] { glDrawBuffer(GL_FRONT); }},
    {"glClear", GL_ACCUM_BUFFER_BIT, [] { glClear(GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT); }},
    {"glMatrixMode", GL_TEXTURE, [] { glMatrixMode(GL_TEXTURE); }},
    {"glLightfv (light)", GL_LIGHT1, [] { glLightfv(GL_LIGHT1, GL_DIFFUSE, colour); }},
    {"glLightfv", GL_SPOT_CUTOFF, [] { glLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, colour); }},
    {"glLightfv (GL_POSITION with w other than 0)", GL_POSITION,
     [] { glLightfv(GL_LIGHT0, GL_POSITION, positional); }},
    {"glLightModeli", GL_LIGHT_MODEL_LOCAL_VIEWER,
     [] { glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1); }},
    {"glMaterialfv (face)", GL_FRONT, [] { glMaterialfv(GL_FRONT, GL_DIFFUSE, colour); }},
    {"glMaterialfv", GL_COLOR_INDEXES,
     [] { glMaterialfv(GL_FRONT_AND_BACK, GL_COLOR_INDEXES, colour); }},
    {"glMaterialf", GL_AMBIENT, [] { glMaterialf(GL_FRONT_AND_BACK, GL_AMBIENT, 1.0f); }},
    {"glColorMaterial (mode)", GL_EMISSION,
     [] { glColorMaterial(GL_FRONT_AND_BACK, GL_EMISSION); }},
    {"glEnableClientState", GL_COLOR_ARRAY, [] { glEnableClientState(GL_COLOR_ARRAY); }},
    {"glVertexPointer (size)", 4, [] { glVertexPointer(4, GL_DOUBLE, 0, points); }},
    {"glVertexPointer", GL_FLOAT, [] { glVertexPointer(3, GL_FLOAT, 0, points); }},
    {"glNormalPointer", 12, [] { glNormalPointer(GL_DOUBLE, 12, points); }},
    {"glBegin", GL_TRIANGLES, [] { glBegin(GL_TRIANGLES); }},
    {"glArrayElement (a strip longer than strip_capacity)", strip_capacity,
     [] {
         // Sets the array up afresh, since the earlier glVertexPointer rows passed a size and a
         // type that are not supported.
         glEnableClientState(GL_VERTEX_ARRAY);
         glVertexPointer(3, GL_DOUBLE, 0, points);
         glBegin(GL_QUAD_STRIP);
         // The `<=` is deliberate: indexes 0 to strip_capacity make strip_capacity + 1 elements,
         // one too many.
         for (int i = 0; i <= strip_capacity; ++i) {
             glArrayElement(i);
         }
         // Ends the strip so that the next row's glBegin does not fall inside it.
         glEnd();
     }},
    // The program's own calls.
    {nullptr, 0,
     [] {
         // One row for all of these, so a report from any of them breaks its "expect nothing".
         // State is set before glBegin, as GL allows few calls between glBegin and glEnd.
         glEnable(GL_LIGHTING);
         glEnable(GL_LIGHT0);
         glEnable(GL_NORMALIZE);
         glEnable(GL_BLEND);
         glEnable(GL_COLOR_MATERIAL);
         glBlendFunc(GL_SRC_ALPHA, GL_ONE);
         glShadeModel(GL_SMOOTH);
         glDrawBuffer(GL_BACK);
         glClear(GL_COLOR_BUFFER_BIT);
         glMatrixMode(GL_PROJECTION);
         glMatrixMode(GL_MODELVIEW);
         glLightfv(GL_LIGHT0, GL_DIFFUSE, colour);
         glLightfv(GL_LIGHT0, GL_SPECULAR, colour);
         glLightfv(GL_LIGHT0, GL_POSITION, directional);
         glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, directional);
         glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
         glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour);
         glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 4.0f);
         glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
         glEnableClientState(GL_VERTEX_ARRAY);
         glEnableClientState(GL_NORMAL_ARRAY);
         glVertexPointer(3, GL_DOUBLE, 0, points);
         glNormalPointer(GL_DOUBLE, 0, points);
         glBegin(GL_QUAD_STRIP);
         // Eight vertices make three quads; strip_capacity must be at least 8 for this strip to
         // fit.
         for (int i = 0; i < 8; ++i) {
             glArrayElement(i);
         }
         glEnd();
     }},
};

}  // namespace

// Passes no judgement itself: it returns 0 whatever the layer reports.
int main() {
    for (const Row& row : rows) {
        if (row.call == nullptr) {
            std::printf("expect nothing\n");
        } else {
            // With the glVertexPointer size row, for example, the value 4 prints as 0x0004.
            std::printf(
                "expect Vorlin: the browser's GL layer does not support %s with 0x%04X; it is "
                "ignored\n",
                row.call, row.value);
        }
        // Without the flush the expectation could wait in stdout's buffer and come out after the
        // report it announces.
        std::fflush(stdout);
        row.make();
    }
    return 0;
}
