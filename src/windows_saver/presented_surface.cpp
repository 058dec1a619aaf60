/*
 * Hands out a reference to the WGL surface object, not a copy.
 */
#include "windows_saver/presented_surface.h"

#include "windows_saver/wgl_surface.h"

const FrameSurface& presented_surface() {
    return wgl_window_surface;
}
