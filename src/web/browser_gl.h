#pragma once

// The seam between the browser's GL calls in C++ (browser_gl.cpp: the fixed-function state, the
// matrices and the strip being recorded) and WebGL 2 in JavaScript (browser_gl.js: one context,
// one lighting program, the upload). Every JavaScript call does nothing while there is no
// context, or while the browser has taken it away.
//
// The layout of what C++ hands over is written once, in the two lists below, as names and
// numbers of floats. The structs are made from them, and at start-up browser_gl.cpp describes
// each field to the JavaScript with its offsetof, so the JavaScript walks the same list and
// never reads at an offset of its own. The JavaScript holds each field to the shader's
// declaration of a_NAME or u_NAME.

// The vertices of one recorded strip, in single precision: doubles are converted when recorded.
#define VORLIN_STRIP_VERTEX_FIELDS(FIELD) \
    FIELD(position, 3)                    \
    FIELD(normal, 3)                      \
    FIELD(colour, 4)

// Everything the lighting shader reads for one strip. Flags are 1 or 0.
#define VORLIN_STRIP_UNIFORM_FIELDS(FIELD)                                                        \
    FIELD(modelview_projection, 16) /* column-major, projection times modelview */                \
    FIELD(normal_matrix, 9)         /* column-major inverse transpose of the modelview's 3 x 3 */ \
    FIELD(light_direction, 3)       /* unit vector towards the directional light, eye space */    \
    FIELD(half_vector, 3)           /* unit half vector for the viewer at (0, 0, 1) */            \
    FIELD(light_ambient, 4)                                                                       \
    FIELD(light_diffuse, 4)                                                                       \
    FIELD(light_specular, 4)                                                                      \
    FIELD(scene_ambient, 4)                                                                       \
    FIELD(material_ambient, 4) /* used when colour material does not replace them */              \
    FIELD(material_diffuse, 4)                                                                    \
    FIELD(material_specular, 4)                                                                   \
    FIELD(material_emission, 4)                                                                   \
    FIELD(shininess, 1)                                                                           \
    FIELD(lighting, 1)        /* 1: lit; 0: the vertex colour is drawn as is */                   \
    FIELD(two_sided, 1)       /* 1: back faces are lit with the reversed normal */                \
    FIELD(normalize, 1)       /* 1: normals are made unit length before lighting */               \
    FIELD(colour_material, 1) /* 1: the current colour is the ambient and diffuse reflectance */

#define VORLIN_DECLARE_FLOATS(name, count) float name[count];
struct RecordedVertex {
    VORLIN_STRIP_VERTEX_FIELDS(VORLIN_DECLARE_FLOATS)
};
struct StripUniforms {
    VORLIN_STRIP_UNIFORM_FIELDS(VORLIN_DECLARE_FLOATS)
};
#undef VORLIN_DECLARE_FLOATS

// The most vertices one strip holds: the fullest ring issues 1022. The JavaScript makes its
// triangle indices for this many.
constexpr int strip_capacity = 4096;

// Describes the two lists to the JavaScript and creates the context and the program; false if the
// browser has no WebGL 2.
bool open_browser_gl();

extern "C" {
// Describes one field of RecordedVertex or StripUniforms to the JavaScript, in the lists' order:
// its name, its offset in floats (offsetof) and its number of floats.
void vorlin_webgl_vertex_field(const char* name, int offset, int count);
void vorlin_webgl_uniform_field(const char* name, int offset, int count);
// Creates the canvas's WebGL 2 context and the lighting program for vertices of `vertex_floats`
// floats and strips of at most `capacity` vertices, once the fields are described; 0 if the
// browser has no WebGL 2. Builds it all again whenever the browser gives a lost context back.
int vorlin_webgl_open(int vertex_floats, int capacity);
// The size of the canvas's drawing buffer in pixels: the canvas's size, or less where the
// browser caps it; the canvas's size while there is no context.
int vorlin_webgl_drawing_width();
int vorlin_webgl_drawing_height();
void vorlin_webgl_clear(unsigned int mask);
void vorlin_webgl_viewport(int x, int y, int width, int height);
void vorlin_webgl_blend(int enabled, unsigned int source_factor, unsigned int destination_factor);
// Draws the `count` vertices (even, at most strip_capacity) of a quad strip, lit per vertex, as
// two triangles per quad with the quad's winding.
void vorlin_webgl_draw_lit_strip(const RecordedVertex* vertices, int count,
                                 const StripUniforms* uniforms);
void vorlin_webgl_flush();
// A call, or a value passed to one, that this layer does not carry out: a console error naming
// both, once per call and value, so that a renderer change this layer does not follow shows.
void vorlin_webgl_unsupported(const char* call, unsigned int value);
}
