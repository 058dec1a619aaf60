// The GL 1.1 and GLU calls the program makes, over WebGL 2: the matrix stack tops, light 0, the
// material, colour material, blending and an immediate-mode quad strip read from client arrays
// of doubles. Matrices and the light are worked out here in double precision as GL and GLU
// define them and handed over in single precision; the lighting equation itself runs per vertex
// in the shader of browser_gl.js. Only what the program calls is here, and only for the
// arguments it passes: any other argument is reported as unsupported (a console error naming
// the call and the value) and otherwise ignored.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstddef>

#include "web/browser_gl.h"

namespace {

// Column-major, as GL keeps them: entry (row r, column c) at [c * 4 + r].
using Matrix = double[16];

struct Colour {
    double red, green, blue, alpha;
};

void set_identity(Matrix m) {
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
    }
}

// m <- m * right, the way every GL matrix call composes onto the current matrix.
void multiply_onto(Matrix m, const Matrix right) {
    Matrix product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum = sum + m[k * 4 + row] * right[column * 4 + k];
            }
            product[column * 4 + row] = sum;
        }
    }
    for (int i = 0; i < 16; ++i) {
        m[i] = product[i];
    }
}

// The matrix state: the top of each stack (the program pushes nothing) and the current mode.
Matrix modelview_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
Matrix projection_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
GLenum matrix_mode = GL_MODELVIEW;

double* current_matrix() {
    return matrix_mode == GL_PROJECTION ? projection_matrix : modelview_matrix;
}

// Light 0 with GL's defaults for it, the light model and the material of both faces. The
// position is kept as GL keeps it: in eye coordinates, transformed when it was specified.
float light_ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
float light_diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float light_specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
double light_position_eye[4] = {0.0, 0.0, 1.0, 0.0};
// Kept as GL keeps it, but it changes nothing while the spot cutoff stays at 180 degrees.
double spot_direction_eye[3] = {0.0, 0.0, -1.0};
float scene_ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
bool two_sided_lighting = false;
float material_ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
float material_diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
float material_specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
float material_emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
float material_shininess = 0.0f;

bool lighting_enabled = false;
bool light0_enabled = false;
bool normalize_enabled = false;
bool blend_enabled = false;
bool colour_material_enabled = false;
GLenum blend_source = GL_ONE;
GLenum blend_destination = GL_ZERO;

// Client arrays of three doubles per element, packed or with the given stride in bytes (a
// multiple of a double's size, as the arrays are of doubles).
bool vertex_array_enabled = false;
bool normal_array_enabled = false;
const double* vertex_array = nullptr;
GLsizei vertex_stride = 0;
const double* normal_array = nullptr;
GLsizei normal_stride = 0;

Colour current_colour = {1.0, 1.0, 1.0, 1.0};
double current_normal[3] = {0.0, 0.0, 1.0};

// The strip being recorded between glBegin and glEnd.
RecordedVertex strip[strip_capacity];
int strip_count = 0;
bool recording_quad_strip = false;
StripUniforms strip_uniforms;

const double* element_of(const double* array, GLsizei stride, GLint index) {
    const std::size_t step = stride == 0 ? 3 : static_cast<std::size_t>(stride) / sizeof(double);
    return array + static_cast<std::size_t>(index) * step;
}

int in_floats(std::size_t bytes) {
    return static_cast<int>(bytes / sizeof(float));
}

void unsupported(const char* call, GLenum value) {
    vorlin_webgl_unsupported(call, value);
}

void copy_floats(float* destination, const float* source, int count) {
    for (int i = 0; i < count; ++i) {
        destination[i] = source[i];
    }
}

void normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0) {
        v[0] = v[0] / length;
        v[1] = v[1] / length;
        v[2] = v[2] / length;
    }
}

// The transpose of the inverse of the modelview's upper 3 x 3: GL carries normals into eye
// coordinates with it.
void normal_matrix_of(const Matrix m, float out[9]) {
    const double a = m[0], b = m[4], c = m[8];
    const double d = m[1], e = m[5], f = m[9];
    const double g = m[2], h = m[6], i = m[10];
    const double co_a = e * i - f * h, co_b = f * g - d * i, co_c = d * h - e * g;
    const double co_d = c * h - b * i, co_e = a * i - c * g, co_f = b * g - a * h;
    const double co_g = b * f - c * e, co_h = c * d - a * f, co_i = a * e - b * d;
    const double determinant = a * co_a + b * co_b + c * co_c;
    const double scale = determinant != 0.0 ? 1.0 / determinant : 0.0;
    // Column-major: the inverse's transpose has the cofactors in place.
    const double cofactors[9] = {co_a, co_b, co_c, co_d, co_e, co_f, co_g, co_h, co_i};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            out[column * 3 + row] = static_cast<float>(cofactors[row * 3 + column] * scale);
        }
    }
}

void fill_strip_uniforms() {
    Matrix clip;
    for (int k = 0; k < 16; ++k) {
        clip[k] = projection_matrix[k];
    }
    multiply_onto(clip, modelview_matrix);
    for (int k = 0; k < 16; ++k) {
        strip_uniforms.modelview_projection[k] = static_cast<float>(clip[k]);
    }
    normal_matrix_of(modelview_matrix, strip_uniforms.normal_matrix);

    // A directional light (w = 0): the unit vector towards it, and for the viewer at (0, 0, 1)
    // in eye coordinates (GL's default, not a local viewer) the unit half vector.
    double towards_light[3] = {light_position_eye[0], light_position_eye[1], light_position_eye[2]};
    normalise(towards_light);
    double half_vector[3] = {towards_light[0], towards_light[1], towards_light[2] + 1.0};
    normalise(half_vector);
    for (int k = 0; k < 3; ++k) {
        strip_uniforms.light_direction[k] = static_cast<float>(towards_light[k]);
        strip_uniforms.half_vector[k] = static_cast<float>(half_vector[k]);
    }
    // A disabled light 0 contributes nothing; the scene ambient and emission still do.
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    copy_floats(strip_uniforms.light_ambient, light0_enabled ? light_ambient : zero, 4);
    copy_floats(strip_uniforms.light_diffuse, light0_enabled ? light_diffuse : zero, 4);
    copy_floats(strip_uniforms.light_specular, light0_enabled ? light_specular : zero, 4);
    copy_floats(strip_uniforms.scene_ambient, scene_ambient, 4);
    copy_floats(strip_uniforms.material_ambient, material_ambient, 4);
    copy_floats(strip_uniforms.material_diffuse, material_diffuse, 4);
    copy_floats(strip_uniforms.material_specular, material_specular, 4);
    copy_floats(strip_uniforms.material_emission, material_emission, 4);
    strip_uniforms.shininess[0] = material_shininess;
    strip_uniforms.lighting[0] = lighting_enabled ? 1.0f : 0.0f;
    strip_uniforms.two_sided[0] = two_sided_lighting ? 1.0f : 0.0f;
    strip_uniforms.normalize[0] = normalize_enabled ? 1.0f : 0.0f;
    strip_uniforms.colour_material[0] = colour_material_enabled ? 1.0f : 0.0f;
}

void set_capability(const char* call, GLenum capability, bool enabled) {
    switch (capability) {
        case GL_LIGHTING:
            lighting_enabled = enabled;
            break;
        case GL_LIGHT0:
            light0_enabled = enabled;
            break;
        case GL_NORMALIZE:
            normalize_enabled = enabled;
            break;
        case GL_BLEND:
            blend_enabled = enabled;
            break;
        case GL_COLOR_MATERIAL:
            colour_material_enabled = enabled;
            break;
        default:
            unsupported(call, capability);
            break;
    }
}

// The blend factors of GL 1.1, which WebGL takes as they are; GL_SRC_ALPHA_SATURATE only as
// the source factor.
bool is_blend_factor(GLenum factor, bool source) {
    switch (factor) {
        case GL_ZERO:
        case GL_ONE:
        case GL_SRC_COLOR:
        case GL_ONE_MINUS_SRC_COLOR:
        case GL_DST_COLOR:
        case GL_ONE_MINUS_DST_COLOR:
        case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA:
        case GL_DST_ALPHA:
        case GL_ONE_MINUS_DST_ALPHA:
            return true;
        case GL_SRC_ALPHA_SATURATE:
            return source;
        default:
            return false;
    }
}

// Arrays of doubles, three to an element, with a stride in whole doubles.
bool is_double_array(const char* call, GLenum type, GLsizei stride) {
    if (type != GL_DOUBLE) {
        unsupported(call, type);
        return false;
    }
    if (stride < 0 || static_cast<std::size_t>(stride) % sizeof(double) != 0) {
        unsupported(call, static_cast<GLenum>(stride));
        return false;
    }
    return true;
}

}  // namespace

bool open_browser_gl() {
    // Each field with its offset as the compiler lays the struct out.
#define VORLIN_VERTEX_FIELD(name, count) \
    vorlin_webgl_vertex_field(#name, in_floats(offsetof(RecordedVertex, name)), count);
#define VORLIN_UNIFORM_FIELD(name, count) \
    vorlin_webgl_uniform_field(#name, in_floats(offsetof(StripUniforms, name)), count);
    VORLIN_STRIP_VERTEX_FIELDS(VORLIN_VERTEX_FIELD)
    VORLIN_STRIP_UNIFORM_FIELDS(VORLIN_UNIFORM_FIELD)
#undef VORLIN_VERTEX_FIELD
#undef VORLIN_UNIFORM_FIELD
    return vorlin_webgl_open(in_floats(sizeof(RecordedVertex)), strip_capacity) != 0;
}

extern "C" {

void glEnable(GLenum capability) {
    set_capability("glEnable", capability, true);
}

void glDisable(GLenum capability) {
    set_capability("glDisable", capability, false);
}

void glBlendFunc(GLenum source_factor, GLenum destination_factor) {
    if (!is_blend_factor(source_factor, true)) {
        unsupported("glBlendFunc (source factor)", source_factor);
        return;
    }
    if (!is_blend_factor(destination_factor, false)) {
        unsupported("glBlendFunc (destination factor)", destination_factor);
        return;
    }
    blend_source = source_factor;
    blend_destination = destination_factor;
}

// Smooth shading is the only kind the shader does, and GL's default.
void glShadeModel(GLenum mode) {
    if (mode != GL_SMOOTH) {
        unsupported("glShadeModel", mode);
    }
}

// The browser's canvas has one drawable buffer, the back one, presented after the frame.
void glDrawBuffer(GLenum mode) {
    if (mode != GL_BACK) {
        unsupported("glDrawBuffer", mode);
    }
}

// The canvas, like the program's window, has only a colour buffer: clearing depth or stencil
// has nothing to clear, as in GL.
void glClear(GLbitfield mask) {
    const GLbitfield known = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if ((mask & ~known) != 0) {
        unsupported("glClear", mask & ~known);
    }
    vorlin_webgl_clear(mask & GL_COLOR_BUFFER_BIT);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    vorlin_webgl_viewport(x, y, width, height);
}

void glFlush() {
    vorlin_webgl_flush();
}

void glMatrixMode(GLenum mode) {
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION) {
        matrix_mode = mode;
    } else {
        unsupported("glMatrixMode", mode);
    }
}

void glLoadIdentity() {
    set_identity(current_matrix());
}

void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_value,
               GLdouble far_value) {
    // Column by column, as GL defines the frustum's matrix.
    const Matrix frustum = {
        (2.0 * near_value) / (right - left),
        0.0,
        0.0,
        0.0,
        0.0,
        (2.0 * near_value) / (top - bottom),
        0.0,
        0.0,
        (right + left) / (right - left),
        (top + bottom) / (top - bottom),
        -(far_value + near_value) / (far_value - near_value),
        -1.0,
        0.0,
        0.0,
        -(2.0 * far_value * near_value) / (far_value - near_value),
        0.0,
    };
    multiply_onto(current_matrix(), frustum);
}

void glLightfv(GLenum light, GLenum name, const GLfloat* values) {
    if (light != GL_LIGHT0) {
        unsupported("glLightfv (light)", light);
        return;
    }
    switch (name) {
        case GL_AMBIENT:
            copy_floats(light_ambient, values, 4);
            break;
        case GL_DIFFUSE:
            copy_floats(light_diffuse, values, 4);
            break;
        case GL_SPECULAR:
            copy_floats(light_specular, values, 4);
            break;
        case GL_POSITION: {
            // The shader lights with a directional light only.
            if (values[3] != 0.0f) {
                unsupported("glLightfv (GL_POSITION with w other than 0)", name);
            }
            // Into eye coordinates by the modelview matrix in force now, as GL does.
            const double* m = modelview_matrix;
            for (int row = 0; row < 4; ++row) {
                light_position_eye[row] = m[row] * values[0] + m[4 + row] * values[1] +
                                          m[8 + row] * values[2] + m[12 + row] * values[3];
            }
            break;
        }
        case GL_SPOT_DIRECTION: {
            // By the modelview's upper 3 x 3.
            const double* m = modelview_matrix;
            for (int row = 0; row < 3; ++row) {
                spot_direction_eye[row] =
                    m[row] * values[0] + m[4 + row] * values[1] + m[8 + row] * values[2];
            }
            break;
        }
        default:
            unsupported("glLightfv", name);
            break;
    }
}

void glLightModeli(GLenum name, GLint value) {
    if (name == GL_LIGHT_MODEL_TWO_SIDE) {
        two_sided_lighting = value != 0;
    } else {
        unsupported("glLightModeli", name);
    }
}

// Both faces share one material here: the program sets them together.
void glMaterialfv(GLenum face, GLenum name, const GLfloat* values) {
    if (face != GL_FRONT_AND_BACK) {
        unsupported("glMaterialfv (face)", face);
        return;
    }
    switch (name) {
        case GL_AMBIENT:
            copy_floats(material_ambient, values, 4);
            break;
        case GL_DIFFUSE:
            copy_floats(material_diffuse, values, 4);
            break;
        case GL_AMBIENT_AND_DIFFUSE:
            copy_floats(material_ambient, values, 4);
            copy_floats(material_diffuse, values, 4);
            break;
        case GL_SPECULAR:
            copy_floats(material_specular, values, 4);
            break;
        case GL_EMISSION:
            copy_floats(material_emission, values, 4);
            break;
        case GL_SHININESS:
            material_shininess = values[0];
            break;
        default:
            unsupported("glMaterialfv", name);
            break;
    }
}

void glMaterialf(GLenum face, GLenum name, GLfloat value) {
    if (face != GL_FRONT_AND_BACK) {
        unsupported("glMaterialf (face)", face);
    } else if (name != GL_SHININESS) {
        unsupported("glMaterialf", name);
    } else {
        material_shininess = value;
    }
}

// The current colour becomes the ambient and diffuse reflectance of both faces, GL's default
// choice and the program's; the shader does no other.
void glColorMaterial(GLenum face, GLenum mode) {
    if (face != GL_FRONT_AND_BACK) {
        unsupported("glColorMaterial (face)", face);
    }
    if (mode != GL_AMBIENT_AND_DIFFUSE) {
        unsupported("glColorMaterial (mode)", mode);
    }
}

void glEnableClientState(GLenum array) {
    if (array == GL_VERTEX_ARRAY) {
        vertex_array_enabled = true;
    } else if (array == GL_NORMAL_ARRAY) {
        normal_array_enabled = true;
    } else {
        unsupported("glEnableClientState", array);
    }
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (size != 3) {
        unsupported("glVertexPointer (size)", static_cast<GLenum>(size));
        return;
    }
    if (!is_double_array("glVertexPointer", type, stride)) {
        return;
    }
    vertex_array = static_cast<const double*>(pointer);
    vertex_stride = stride;
}

void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
    if (!is_double_array("glNormalPointer", type, stride)) {
        return;
    }
    normal_array = static_cast<const double*>(pointer);
    normal_stride = stride;
}

void glBegin(GLenum mode) {
    recording_quad_strip = mode == GL_QUAD_STRIP;
    if (!recording_quad_strip) {
        unsupported("glBegin", mode);
    }
    strip_count = 0;
}

void glColor4d(GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha) {
    current_colour = Colour{red, green, blue, alpha};
}

// The element's normal becomes the current normal, then its vertex is issued with the current
// colour and normal.
void glArrayElement(GLint index) {
    if (normal_array_enabled && normal_array != nullptr) {
        const double* normal = element_of(normal_array, normal_stride, index);
        current_normal[0] = normal[0];
        current_normal[1] = normal[1];
        current_normal[2] = normal[2];
    }
    if (!vertex_array_enabled || vertex_array == nullptr || !recording_quad_strip) {
        return;
    }
    if (strip_count == strip_capacity) {
        unsupported("glArrayElement (a strip longer than strip_capacity)",
                    static_cast<GLenum>(strip_capacity));
        return;
    }
    const double* position = element_of(vertex_array, vertex_stride, index);
    RecordedVertex& vertex = strip[strip_count];
    for (int k = 0; k < 3; ++k) {
        vertex.position[k] = static_cast<float>(position[k]);
        vertex.normal[k] = static_cast<float>(current_normal[k]);
    }
    vertex.colour[0] = static_cast<float>(current_colour.red);
    vertex.colour[1] = static_cast<float>(current_colour.green);
    vertex.colour[2] = static_cast<float>(current_colour.blue);
    vertex.colour[3] = static_cast<float>(current_colour.alpha);
    ++strip_count;
}

// A quad strip of 2n vertices is n - 1 quads; an odd last vertex draws nothing.
void glEnd() {
    const int count = strip_count & ~1;
    if (recording_quad_strip && count >= 4) {
        fill_strip_uniforms();
        vorlin_webgl_blend(blend_enabled ? 1 : 0, blend_source, blend_destination);
        vorlin_webgl_draw_lit_strip(strip, count, &strip_uniforms);
    }
    recording_quad_strip = false;
    strip_count = 0;
}

// As GLU defines it: f the unit vector from eye to centre, s = f x up' made unit, u = s x f;
// the rotation with rows s, u and -f, then the eye moved to the origin.
void gluLookAt(GLdouble eye_x, GLdouble eye_y, GLdouble eye_z, GLdouble centre_x, GLdouble centre_y,
               GLdouble centre_z, GLdouble up_x, GLdouble up_y, GLdouble up_z) {
    double f[3] = {centre_x - eye_x, centre_y - eye_y, centre_z - eye_z};
    normalise(f);
    double up[3] = {up_x, up_y, up_z};
    normalise(up);
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2],
                   f[0] * up[1] - f[1] * up[0]};
    normalise(s);
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                         s[0] * f[1] - s[1] * f[0]};
    const Matrix rotation = {s[0], u[0], -f[0], 0.0, s[1], u[1], -f[1], 0.0,
                             s[2], u[2], -f[2], 0.0, 0.0,  0.0,  0.0,   1.0};
    multiply_onto(current_matrix(), rotation);
    const Matrix translation = {1.0, 0.0, 0.0, 0.0, 0.0,    1.0,    0.0,    0.0,
                                0.0, 0.0, 1.0, 0.0, -eye_x, -eye_y, -eye_z, 1.0};
    multiply_onto(current_matrix(), translation);
}

}  // extern "C"
