#version 300 es
// The water surface: its main texture, and at LOD 100 and up the mirror
// reflection in _ReflectionTex (drawn from the mirrored camera with the same
// projection, so it is sampled at the pixel's own screen position). LOD 50
// leaves the reflection out.
#include "common.glsl"
#pragma sb lod 100 50
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_clip;
out float v_depth;
void main() {
  vec4 world = sb_Model * vec4(a_position, 1.0);
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_depth = (sb_View * world).z;
  v_clip = sb_Proj * sb_View * world;
  gl_Position = v_clip;
}
