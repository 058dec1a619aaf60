#pragma once

#include "render/frame_surface.h"

// The GLUT window as the render stage sees it: its size from glutGet, presented by
// glutSwapBuffers.
extern const FrameSurface glut_window_surface;
