// The WebGL 2 side of the browser's graphics calls: one context on the page's canvas, one
// program that evaluates the fixed-function lighting of GL 1.1 per vertex, and the strip upload.
// The state and the matrices come finished from browser_gl.cpp.

var VorlinWebGLDrawing = {
  $VorlinGL: {
    gl: null,
    program: null,
    buffer: null,
    uniforms: {},
    strip_capacity: 4096,  // vertices, as browser_gl.cpp records at most

    // GL 1.1 lighting for one directional light, colour material, a viewer at (0, 0, 1) in eye
    // coordinates and two-sided lighting. Both faces' colours are lit per vertex, clamped to
    // [0, 1] and interpolated; the fragment takes the one of the face it belongs to.
    vertexShader: [
      '#version 300 es',
      'in vec3 a_position;',
      'in vec3 a_normal;',
      'in vec4 a_colour;',
      'uniform mat4 u_modelview_projection;',
      'uniform mat3 u_normal_matrix;',
      'uniform vec3 u_light_direction;',
      'uniform vec3 u_half_vector;',
      'uniform vec4 u_light_ambient;',
      'uniform vec4 u_light_diffuse;',
      'uniform vec4 u_light_specular;',
      'uniform vec4 u_scene_ambient;',
      'uniform vec4 u_material_ambient;',
      'uniform vec4 u_material_diffuse;',
      'uniform vec4 u_material_specular;',
      'uniform vec4 u_material_emission;',
      'uniform float u_shininess;',
      'uniform bool u_lighting;',
      'uniform bool u_two_sided;',
      'uniform bool u_normalize;',
      'uniform bool u_colour_material;',
      'out vec4 v_front_colour;',
      'out vec4 v_back_colour;',
      '',
      // emission + ambient of the scene and of the light + diffuse + specular. The specular term
      // counts only where the diffuse one does (n . L > 0); both dot products are clamped at 0.
      'vec4 lit_colour(vec3 n, vec4 ambient, vec4 diffuse) {',
      '  vec3 colour = u_material_emission.rgb + ambient.rgb * u_scene_ambient.rgb',
      '             + ambient.rgb * u_light_ambient.rgb;',
      '  float n_dot_l = dot(n, u_light_direction);',
      '  if (n_dot_l > 0.0) {',
      '    colour += n_dot_l * diffuse.rgb * u_light_diffuse.rgb;',
      '    float n_dot_h = max(dot(n, u_half_vector), 0.0);',
      '    float highlight = u_shininess == 0.0 ? 1.0 : pow(n_dot_h, u_shininess);',
      '    colour += highlight * u_material_specular.rgb * u_light_specular.rgb;',
      '  }',
      '  return clamp(vec4(colour, diffuse.a), 0.0, 1.0);',
      '}',
      '',
      'void main() {',
      '  gl_Position = u_modelview_projection * vec4(a_position, 1.0);',
      '  if (!u_lighting) {',
      '    v_front_colour = clamp(a_colour, 0.0, 1.0);',
      '    v_back_colour = v_front_colour;',
      '    return;',
      '  }',
      '  vec3 n = u_normal_matrix * a_normal;',
      // A zero normal stays zero rather than becoming not-a-number.
      '  float length_n = length(n);',
      '  if (u_normalize && length_n > 0.0) n = n / length_n;',
      '  vec4 ambient = u_colour_material ? a_colour : u_material_ambient;',
      '  vec4 diffuse = u_colour_material ? a_colour : u_material_diffuse;',
      '  v_front_colour = lit_colour(n, ambient, diffuse);',
      '  v_back_colour = u_two_sided ? lit_colour(-n, ambient, diffuse) : v_front_colour;',
      '}',
    ].join('\n'),

    fragmentShader: [
      '#version 300 es',
      'precision highp float;',
      'in vec4 v_front_colour;',
      'in vec4 v_back_colour;',
      'out vec4 fragment_colour;',
      'void main() {',
      '  fragment_colour = gl_FrontFacing ? v_front_colour : v_back_colour;',
      '}',
    ].join('\n'),

    compile: function(gl, type, source) {
      var shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
        throw new Error('shader: ' + gl.getShaderInfoLog(shader));
      }
      return shader;
    },

    open: function(canvas) {
      // Like the program's window: RGB with no alpha, depth or stencil buffer, no multisampling.
      var gl = canvas.getContext('webgl2', {
        alpha: false,
        depth: false,
        stencil: false,
        antialias: false,
        premultipliedAlpha: false,
        preserveDrawingBuffer: false,
      });
      if (!gl) return false;
      var program = gl.createProgram();
      gl.attachShader(program, VorlinGL.compile(gl, gl.VERTEX_SHADER, VorlinGL.vertexShader));
      gl.attachShader(program, VorlinGL.compile(gl, gl.FRAGMENT_SHADER, VorlinGL.fragmentShader));
      gl.bindAttribLocation(program, 0, 'a_position');
      gl.bindAttribLocation(program, 1, 'a_normal');
      gl.bindAttribLocation(program, 2, 'a_colour');
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        throw new Error('shader program: ' + gl.getProgramInfoLog(program));
      }
      var names = ['modelview_projection', 'normal_matrix', 'light_direction', 'half_vector',
                   'light_ambient', 'light_diffuse', 'light_specular', 'scene_ambient',
                   'material_ambient', 'material_diffuse', 'material_specular',
                   'material_emission', 'shininess', 'lighting', 'two_sided', 'normalize',
                   'colour_material'];
      for (var i = 0; i < names.length; ++i) {
        VorlinGL.uniforms[names[i]] = gl.getUniformLocation(program, 'u_' + names[i]);
      }
      var array = gl.createVertexArray();
      gl.bindVertexArray(array);
      var buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
      // Ten floats per vertex: position, normal, colour.
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 40, 0);
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 40, 12);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 40, 24);
      // Each quad of the strip, (v0, v1, v3, v2), as the triangles (v0, v1, v3) and (v0, v3, v2):
      // split along the diagonal v0 to v3, as Mesa splits it, and with the quad's winding. The
      // same indices serve every strip, so they are made once for the longest.
      var quads = VorlinGL.strip_capacity / 2 - 1;
      var indices = new Uint16Array(quads * 6);
      for (var quad = 0; quad < quads; ++quad) {
        var first = 2 * quad;
        indices.set([first, first + 1, first + 3, first, first + 3, first + 2], quad * 6);
      }
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
      gl.useProgram(program);
      // GL's default state for what the program relies on: no depth test, no culling.
      gl.disable(gl.DEPTH_TEST);
      gl.disable(gl.CULL_FACE);
      gl.clearColor(0, 0, 0, 0);
      VorlinGL.gl = gl;
      VorlinGL.program = program;
      VorlinGL.buffer = buffer;
      return true;
    },
  },

  vorlin_webgl_open__deps: ['$VorlinGL', '$VorlinPage'],
  vorlin_webgl_open: function() {
    return VorlinGL.open(VorlinPage.canvas()) ? 1 : 0;
  },

  vorlin_webgl_clear__deps: ['$VorlinGL'],
  vorlin_webgl_clear: function(mask) {
    if (VorlinGL.gl) VorlinGL.gl.clear(mask & 0x4000);  // the colour buffer is the only one
  },

  vorlin_webgl_viewport__deps: ['$VorlinGL'],
  vorlin_webgl_viewport: function(x, y, width, height) {
    if (VorlinGL.gl) VorlinGL.gl.viewport(x, y, width, height);
  },

  vorlin_webgl_blend__deps: ['$VorlinGL'],
  vorlin_webgl_blend: function(enabled, source, destination) {
    var gl = VorlinGL.gl;
    if (!gl) return;
    if (enabled) gl.enable(gl.BLEND); else gl.disable(gl.BLEND);
    gl.blendFunc(source, destination);
  },

  vorlin_webgl_draw_lit_strip__deps: ['$VorlinGL'],
  vorlin_webgl_draw_lit_strip: function(vertices, count, uniforms) {
    var gl = VorlinGL.gl;
    if (!gl) return;
    var u = VorlinGL.uniforms;
    var f = uniforms >> 2;
    var floats = HEAPF32;
    gl.bufferData(gl.ARRAY_BUFFER, floats.subarray(vertices >> 2, (vertices >> 2) + count * 10),
                  gl.STREAM_DRAW);
    // In the order of StripUniforms in browser_gl.h.
    gl.uniformMatrix4fv(u.modelview_projection, false, floats.subarray(f, f + 16));
    gl.uniformMatrix3fv(u.normal_matrix, false, floats.subarray(f + 16, f + 25));
    gl.uniform3fv(u.light_direction, floats.subarray(f + 25, f + 28));
    gl.uniform3fv(u.half_vector, floats.subarray(f + 28, f + 31));
    gl.uniform4fv(u.light_ambient, floats.subarray(f + 31, f + 35));
    gl.uniform4fv(u.light_diffuse, floats.subarray(f + 35, f + 39));
    gl.uniform4fv(u.light_specular, floats.subarray(f + 39, f + 43));
    gl.uniform4fv(u.scene_ambient, floats.subarray(f + 43, f + 47));
    gl.uniform4fv(u.material_ambient, floats.subarray(f + 47, f + 51));
    gl.uniform4fv(u.material_diffuse, floats.subarray(f + 51, f + 55));
    gl.uniform4fv(u.material_specular, floats.subarray(f + 55, f + 59));
    gl.uniform4fv(u.material_emission, floats.subarray(f + 59, f + 63));
    gl.uniform1f(u.shininess, floats[f + 63]);
    gl.uniform1i(u.lighting, floats[f + 64] !== 0 ? 1 : 0);
    gl.uniform1i(u.two_sided, floats[f + 65] !== 0 ? 1 : 0);
    gl.uniform1i(u.normalize, floats[f + 66] !== 0 ? 1 : 0);
    gl.uniform1i(u.colour_material, floats[f + 67] !== 0 ? 1 : 0);
    gl.drawElements(gl.TRIANGLES, (count / 2 - 1) * 6, gl.UNSIGNED_SHORT, 0);
  },

  vorlin_webgl_flush__deps: ['$VorlinGL'],
  vorlin_webgl_flush: function() {
    if (VorlinGL.gl) VorlinGL.gl.flush();
  },
};

mergeInto(LibraryManager.library, VorlinWebGLDrawing);
