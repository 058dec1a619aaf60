#pragma once

// The WebGL 2 side of the browser's graphics calls, written in JavaScript (browser_gl.js).
// The fixed-function state lives in browser_gl.cpp; these calls only hand finished values
// to the canvas's context. Every call does nothing while there is no context.

// One vertex of a recorded strip, in single precision: doubles are converted when recorded.
struct RecordedVertex {
    float position[3];
    float normal[3];
    float colour[4];
};
static_assert(sizeof(RecordedVertex) == 10 * sizeof(float), "the drawing side reads ten floats");

// Everything the lighting shader reads for one strip, in the order browser_gl.js reads it.
struct StripUniforms {
    float modelview_projection[16];  // column-major, projection times modelview
    float normal_matrix[9];          // column-major inverse transpose of the modelview's 3 x 3
    float light_direction[3];        // unit vector towards the directional light, eye coordinates
    float half_vector[3];            // unit half vector for the viewer at (0, 0, 1)
    float light_ambient[4];
    float light_diffuse[4];
    float light_specular[4];
    float scene_ambient[4];
    float material_ambient[4];  // used when colour material does not replace them
    float material_diffuse[4];
    float material_specular[4];
    float material_emission[4];
    float shininess;
    float lighting;         // 1 when lighting is enabled, else the vertex colour is drawn as is
    float two_sided;        // 1 when back faces are lit with the reversed normal
    float normalize;        // 1 when normals are made unit length before lighting
    float colour_material;  // 1 when the current colour is the ambient and diffuse reflectance
};
static_assert(sizeof(StripUniforms) == 68 * sizeof(float), "the drawing side reads 68 floats");

extern "C" {
// Creates the canvas's WebGL 2 context and the lighting program; 0 if the browser has none.
int vorlin_webgl_open();
void vorlin_webgl_clear(unsigned int mask);
void vorlin_webgl_viewport(int x, int y, int width, int height);
void vorlin_webgl_blend(int enabled, unsigned int source_factor, unsigned int destination_factor);
// Draws the `count` vertices (even, at most 4096) of a quad strip, lit per vertex, as two
// triangles per quad with the quad's winding.
void vorlin_webgl_draw_lit_strip(const RecordedVertex* vertices, int count,
                                 const StripUniforms* uniforms);
void vorlin_webgl_flush();
}
