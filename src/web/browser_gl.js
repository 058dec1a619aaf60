// The WebGL 2 side of the browser's graphics calls: one context on the page's canvas, one
// program that evaluates the fixed-function lighting of GL 1.1 per vertex, and the strip upload.
// The state and the matrices come finished from browser_gl.cpp, laid out as the field lists of
// browser_gl.h describe them. When the browser takes the context away (too many WebGL pages, a
// driver restart) or gives it back, all of this is built again on it, and the page hears of it
// through its one entry for the graphics (VorlinPage.graphics), which decides what follows.

var VorlinBrowserGL = {
  $VorlinGL: {
    context: null,  // the canvas's WebGL 2 context, once made
    gl: null,       // the same while it can draw: null while it is lost
    vertexFields: [],   // {name, offset, count} in floats, as browser_gl.cpp describes them
    uniformFields: [],
    vertexFloats: 0,
    capacity: 0,
    uploads: [],    // one function per uniform field, made for its type in the shader
    reported: {},
    lostAt: 0,      // performance.now() when the context was last lost
    refusal: '',    // what the browser said when it would not make a context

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

    // A field of browser_gl.h that does not match the shader's declaration is a fault of the
    // program's own: named on the console, and the page cannot draw.
    mismatch: function(text) {
      console.error('Vorlin: ' + text);
      throw new Error(text);
    },

    // Floats in a value of each type the shader declares.
    floatsOf: function(gl, type) {
      var floats = {};
      floats[gl.FLOAT] = 1;
      floats[gl.BOOL] = 1;
      floats[gl.FLOAT_VEC3] = 3;
      floats[gl.FLOAT_VEC4] = 4;
      floats[gl.FLOAT_MAT3] = 9;
      floats[gl.FLOAT_MAT4] = 16;
      return floats[type] || 0;
    },

    // The call that hands a field of `type` at float `offset` of the block to the shader.
    uploadFor: function(gl, type, location, offset) {
      switch (type) {
        case gl.FLOAT_MAT4:
          return function(floats, base) {
            gl.uniformMatrix4fv(location, false, floats.subarray(base + offset, base + offset + 16));
          };
        case gl.FLOAT_MAT3:
          return function(floats, base) {
            gl.uniformMatrix3fv(location, false, floats.subarray(base + offset, base + offset + 9));
          };
        case gl.FLOAT_VEC3:
          return function(floats, base) {
            gl.uniform3fv(location, floats.subarray(base + offset, base + offset + 3));
          };
        case gl.FLOAT_VEC4:
          return function(floats, base) {
            gl.uniform4fv(location, floats.subarray(base + offset, base + offset + 4));
          };
        case gl.FLOAT:
          return function(floats, base) { gl.uniform1f(location, floats[base + offset]); };
        default:  // gl.BOOL: the flags are 1 or 0
          return function(floats, base) { gl.uniform1i(location, floats[base + offset] !== 0 ? 1 : 0); };
      }
    },

    // The program, its inputs walked from the field lists, the buffers and the state, on a new
    // context or on one the browser has given back.
    build: function(gl) {
      var program = gl.createProgram();
      gl.attachShader(program, VorlinGL.compile(gl, gl.VERTEX_SHADER, VorlinGL.vertexShader));
      gl.attachShader(program, VorlinGL.compile(gl, gl.FRAGMENT_SHADER, VorlinGL.fragmentShader));
      var fields = VorlinGL.vertexFields;
      for (var i = 0; i < fields.length; ++i) gl.bindAttribLocation(program, i, 'a_' + fields[i].name);
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
        throw new Error('shader program: ' + gl.getProgramInfoLog(program));
      }
      gl.useProgram(program);

      // Every input of the shader is a field, and every field an input of as many floats.
      function declared(count, active) {
        var found = {};
        for (var k = 0; k < count; ++k) {
          var info = active(k);
          found[info.name] = info;
        }
        return found;
      }
      function check(kind, prefix, fields, found) {
        for (var i = 0; i < fields.length; ++i) {
          var info = found[prefix + fields[i].name];
          if (!info) VorlinGL.mismatch(kind + ' field ' + fields[i].name + ' has no ' + prefix + fields[i].name + ' in the shader');
          var floats = VorlinGL.floatsOf(gl, info.type) * info.size;
          if (floats !== fields[i].count) {
            VorlinGL.mismatch(kind + ' field ' + fields[i].name + ' has ' + fields[i].count +
                              ' floats, the shader\'s ' + info.name + ' ' + floats);
          }
          delete found[prefix + fields[i].name];
        }
        for (var name in found) VorlinGL.mismatch('the shader\'s ' + name + ' is no ' + kind + ' field');
      }
      var attributes = declared(gl.getProgramParameter(program, gl.ACTIVE_ATTRIBUTES),
                                function(k) { return gl.getActiveAttrib(program, k); });
      check('vertex', 'a_', fields, attributes);
      var uniforms = declared(gl.getProgramParameter(program, gl.ACTIVE_UNIFORMS),
                              function(k) { return gl.getActiveUniform(program, k); });
      var types = {};
      for (var name in uniforms) types[name] = uniforms[name].type;
      check('uniform', 'u_', VorlinGL.uniformFields, uniforms);
      VorlinGL.uploads = VorlinGL.uniformFields.map(function(field) {
        var location = gl.getUniformLocation(program, 'u_' + field.name);
        return VorlinGL.uploadFor(gl, types['u_' + field.name], location, field.offset);
      });

      var array = gl.createVertexArray();
      gl.bindVertexArray(array);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      for (var j = 0; j < fields.length; ++j) {
        gl.enableVertexAttribArray(j);
        gl.vertexAttribPointer(j, fields[j].count, gl.FLOAT, false, VorlinGL.vertexFloats * 4,
                               fields[j].offset * 4);
      }
      // Each quad of the strip, (v0, v1, v3, v2), as the triangles (v0, v1, v3) and (v0, v3, v2):
      // split along the diagonal v0 to v3, as Mesa splits it, and with the quad's winding. The
      // same indices serve every strip, so they are made once for the longest.
      var quads = VorlinGL.capacity / 2 - 1;
      var indices = new Uint16Array(quads * 6);
      for (var quad = 0; quad < quads; ++quad) {
        var first = 2 * quad;
        indices.set([first, first + 1, first + 3, first, first + 3, first + 2], quad * 6);
      }
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
      // GL's default state for what the program relies on: no depth test, no culling.
      gl.disable(gl.DEPTH_TEST);
      gl.disable(gl.CULL_FACE);
      gl.clearColor(0, 0, 0, 0);
    },

    // Makes the canvas's context and builds everything on it; false if there is none, and
    // then `refusal` holds what the browser said of it.
    attach: function(canvas) {
      var refusal = '';
      var heard = function(event) { refusal = event.statusMessage || ''; };
      canvas.addEventListener('webglcontextcreationerror', heard);
      // Like the program's window: RGB with no alpha, depth or stencil buffer, no multisampling.
      var gl = canvas.getContext('webgl2', {
        alpha: false,
        depth: false,
        stencil: false,
        antialias: false,
        premultipliedAlpha: false,
        preserveDrawingBuffer: false,
      });
      canvas.removeEventListener('webglcontextcreationerror', heard);
      if (!gl) {
        VorlinGL.refusal = refusal;
        return false;
      }
      VorlinGL.context = gl;
      canvas.addEventListener('webglcontextlost', function(event) {
        if (gl !== VorlinGL.context) return;
        // Without this the browser never gives the context back.
        event.preventDefault();
        VorlinGL.gl = null;
        VorlinGL.lostAt = performance.now();
        VorlinPage.graphics('lost');
      });
      canvas.addEventListener('webglcontextrestored', function() {
        if (gl !== VorlinGL.context) return;
        VorlinGL.build(gl);
        VorlinGL.gl = gl;
        VorlinPage.graphics('restored');
      });
      VorlinGL.build(gl);
      VorlinGL.gl = gl;
      return true;
    },

    // Runs WORK, the program's frames, with nothing drawn: the state and the size are kept as
    // ever, and the calls that draw do nothing, as while the context is lost.
    withoutDrawing: function(work) {
      var gl = VorlinGL.gl;
      VorlinGL.gl = null;
      try {
        work();
      } finally {
        VorlinGL.gl = gl;
      }
    },

    open: function(canvas, vertexFloats, capacity) {
      VorlinGL.vertexFloats = vertexFloats;
      VorlinGL.capacity = capacity;
      return VorlinGL.attach(canvas);
    },
  },

  vorlin_webgl_vertex_field__deps: ['$VorlinGL'],
  vorlin_webgl_vertex_field: function(name, offset, count) {
    VorlinGL.vertexFields.push({name: UTF8ToString(name), offset: offset, count: count});
  },

  vorlin_webgl_uniform_field__deps: ['$VorlinGL'],
  vorlin_webgl_uniform_field: function(name, offset, count) {
    VorlinGL.uniformFields.push({name: UTF8ToString(name), offset: offset, count: count});
  },

  vorlin_webgl_open__deps: ['$VorlinGL', '$VorlinPage'],
  vorlin_webgl_open: function(vertexFloats, capacity) {
    return VorlinGL.open(VorlinPage.canvas(), vertexFloats, capacity) ? 1 : 0;
  },

  // The drawing buffer can be smaller than the canvas: Firefox caps it at 16384 pixels a side.
  vorlin_webgl_drawing_width__deps: ['$VorlinGL', '$VorlinPage'],
  vorlin_webgl_drawing_width: function() {
    return VorlinGL.gl ? VorlinGL.gl.drawingBufferWidth : VorlinPage.canvas().width;
  },

  vorlin_webgl_drawing_height__deps: ['$VorlinGL', '$VorlinPage'],
  vorlin_webgl_drawing_height: function() {
    return VorlinGL.gl ? VorlinGL.gl.drawingBufferHeight : VorlinPage.canvas().height;
  },

  vorlin_webgl_clear__deps: ['$VorlinGL'],
  vorlin_webgl_clear: function(mask) {
    if (VorlinGL.gl) VorlinGL.gl.clear(mask);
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
    var floats = HEAPF32;
    var first = vertices >> 2;
    gl.bufferData(gl.ARRAY_BUFFER, floats.subarray(first, first + count * VorlinGL.vertexFloats),
                  gl.STREAM_DRAW);
    var base = uniforms >> 2;
    for (var i = 0; i < VorlinGL.uploads.length; ++i) VorlinGL.uploads[i](floats, base);
    gl.drawElements(gl.TRIANGLES, (count / 2 - 1) * 6, gl.UNSIGNED_SHORT, 0);
  },

  vorlin_webgl_flush__deps: ['$VorlinGL'],
  vorlin_webgl_flush: function() {
    if (VorlinGL.gl) VorlinGL.gl.flush();
  },

  vorlin_webgl_unsupported__deps: ['$VorlinGL'],
  vorlin_webgl_unsupported: function(call, value) {
    var hex = (value >>> 0).toString(16).toUpperCase();
    var text = 'Vorlin: the browser\'s GL layer does not support ' + UTF8ToString(call) +
               ' with 0x' + '0000'.slice(hex.length) + hex + '; it is ignored';
    if (VorlinGL.reported[text]) return;
    VorlinGL.reported[text] = true;
    console.error(text);
  },
};

mergeInto(LibraryManager.library, VorlinBrowserGL);
