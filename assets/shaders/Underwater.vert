#version 300 es
// The underwater image effect, one pass used twice: a 5-tap blur along
// "offsets" (x then y, in pixels), faded towards _DepthColor by
// _UnderwaterColorFade.
#include "common.glsl"
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = sb_MVP * vec4(a_position, 1.0);
}
