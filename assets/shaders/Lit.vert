#version 300 es
// Lit surfaces: colour times texture, lit by the forward lights, fogged.
#include "common.glsl"
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform vec4 _MainTex_ST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out float v_depth;
void main() {
  vec4 world = sb_Model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = (sb_NormalMatrix * vec4(a_normal, 0.0)).xyz;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_depth = (sb_View * world).z;
  gl_Position = sb_Proj * sb_View * world;
}
