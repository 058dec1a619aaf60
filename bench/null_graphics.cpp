// Graphics entry points that do nothing, so a benchmark can time the render stage's
// own work (the loop, the arithmetic, the argument passing) without the graphics library's.
#include <GL/glu.h>

extern "C" {
void glDrawBuffer(GLenum) {}
void glClear(GLbitfield) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}
void glMatrixMode(GLenum) {}
void glLoadIdentity() {}
void glFrustum(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void glLightfv(GLenum, GLenum, const GLfloat*) {}
void glLightModeli(GLenum, GLint) {}
void glMaterialfv(GLenum, GLenum, const GLfloat*) {}
void glMaterialf(GLenum, GLenum, GLfloat) {}
void glEnable(GLenum) {}
void glColorMaterial(GLenum, GLenum) {}
void glEnableClientState(GLenum) {}
void glVertexPointer(GLint, GLenum, GLsizei, const GLvoid*) {}
void glNormalPointer(GLenum, GLsizei, const GLvoid*) {}
void glBegin(GLenum) {}
void glColor4d(GLdouble, GLdouble, GLdouble, GLdouble) {}
void glArrayElement(GLint) {}
void glEnd() {}
void glFlush() {}
void gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
               GLdouble) {}
}
