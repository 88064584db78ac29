#version 300 es
// The sea surface. Its main texture is a tileable ripple map (rg: the surface's
// slope, b: its brightness) that the game scrolls; at LOD 100 and up it shows the
// mirror reflection in _ReflectionTex, looked up through _ProjMatrix (object space
// of the unscaled water mesh to the reflection texture, set by the mirror every time
// a camera draws the water) and pushed about by the ripples' slope. LOD 50, the
// variant drawn from under the surface, leaves the reflection out.
#include "common.glsl"
#pragma sb lod 100 50
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform vec4 _MainTex_ST;
uniform mat4 _ProjMatrix;
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_ref;
out vec3 v_world;
out float v_depth;
void main() {
  vec4 world = sb_Model * vec4(a_position, 1.0);
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  // A second, slower layer of the same ripples at an angle breaks up the tiling.
  v_uv2 = mat2(0.8, -0.6, 0.6, 0.8) * (a_uv * _MainTex_ST.xy * 0.63) - _MainTex_ST.zw * 0.7;
  v_ref = _ProjMatrix * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_depth = (sb_View * world).z;
  gl_Position = sb_Proj * sb_View * world;
}
