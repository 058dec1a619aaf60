#pragma once

#include "render/frame_surface.h"

// The surface the saver presents its frames on: the WGL window's (wgl_surface.h). Its own file,
// so that a test build of the saver can link one of its own in its place, one that reads each
// picture back before the swap, while every other part of the saver stays as it ships.
const FrameSurface& presented_surface();
