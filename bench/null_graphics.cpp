// Graphics entry points that do nothing, so a benchmark can time the render stage's
// own work (the loop, the arithmetic, the argument passing) without the graphics library's.
#include <GL/gl.h>
#include <GL/glu.h>

#include "support/graphics_calls.h"

// The list names every parameter; these stand-ins read none of them.
#pragma GCC diagnostic ignored "-Wunused-parameter"

extern "C" {
#define NULL_ENTRY_POINT(result, name, parameters, recorded) \
    result name parameters {                                 \
        return result();                                     \
    }
VORLIN_RENDER_STAGE_CALLS(NULL_ENTRY_POINT)
#undef NULL_ENTRY_POINT
}
