#version 300 es
// Rising bubbles: additive billboards, twice the texture times the particle colour
// times _TintColor (dim above the water, bright below), fading into the fog.
#include "common.glsl"
#pragma sb blend additive
#pragma sb queue 3000
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
out float v_depth;
void main() {
  vec4 world = sb_Model * vec4(a_position, 1.0);
  v_uv = a_uv;
  v_color = a_color;
  v_depth = (sb_View * world).z;
  gl_Position = sb_Proj * sb_View * world;
}
