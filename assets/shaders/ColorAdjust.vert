#version 300 es
// Full-screen colour passes: 0 tints the image by _Color, 1 inverts it,
// 2 fades it towards _Color by _Amount.
#include "common.glsl"
#pragma sb passes 3
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = sb_MVP * vec4(a_position, 1.0);
}
