#version 300 es
// The 2D overlay: vertex colour times texture, in screen pixels.
#include "common.glsl"
#pragma sb blend alpha
#pragma sb queue 4000
#pragma sb cull off
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = sb_Proj * vec4(a_position, 1.0);
}
