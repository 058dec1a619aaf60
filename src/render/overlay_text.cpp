/*
 * Draws text in window pixels from display lists, between a begin and an end that must pair up
 * because they push and pop OpenGL's stacks.
 */
#include "render/overlay_text.h"

#include <GL/gl.h>

void begin_overlay_text(int width, int height) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIST_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
}

void end_overlay_text() {
    // Undoes the pushes in reverse: the modelview matrix is still selected, so it goes first, and
    // the attribute pop brings back the matrix mode last.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void draw_overlay_lists(int width, int height, unsigned list_base, int ascent, const char* text,
                        int length) {
    begin_overlay_text(width, height);
    // The baseline, measured from the bottom: height 600 and ascent 12 give 600 - 8 - 12 = 580.
    glRasterPos2i(overlay_text_margin, height - overlay_text_margin - ascent);
    glListBase(list_base);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    end_overlay_text();
}

void make_space_glyph(unsigned list, float advance) {
    static const GLubyte blank_row[4] = {0, 0, 0, 0};  // one row, padded to 4 bytes
    glNewList(list, GL_COMPILE);
    glBitmap(1, 1, 0.0f, 0.0f, advance, 0.0f, blank_row);
    glEndList();
}
