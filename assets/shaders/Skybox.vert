#version 300 es
// A sky gradient behind everything: drawn over the whole view, the direction of
// each pixel from the camera's rotation and projection.
#include "common.glsl"
layout(location = 0) in vec3 a_position;
out vec3 v_dir;
void main() {
  mat4 rot = mat4(mat3(sb_View));
  vec4 w = inverse(sb_Proj * rot) * vec4(a_position.xy, 1.0, 1.0);
  v_dir = w.xyz / w.w;
  gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
